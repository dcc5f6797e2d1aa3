/*
 * Each frame probes the water layer at one point relative to the player, chosen by PlayerState and
 * PlayerFlip. In state 1 a down-current tile adds to PushY; in state 0 a left or right tile adds
 * to PushX. Draw marks the probe point.
 */
#include "events/WaterPushTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <iterator>

namespace {

// The filler -1 must never match, whatever the layer answers outside its cells.
bool InList(const int32_t (&list)[8], int tile) {
    return tile >= 0 && std::find(std::begin(list), std::end(list), tile) != std::end(list);
}

} // namespace

WaterPushTask::WaterPushTask() : Character(MapObjectTypeId(65), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void WaterPushTask::Update() {
    if (PlayerState == 1) {
        // In state 1 the probe sits 8 px left or right of the player's centre depending on
        // PlayerFlip, 32 px down; every other state uses (24, 56).
        ProbeDX = PlayerFlip == 0 ? PlayerWidth / 2 - 8 : PlayerWidth / 2 + 8;
        ProbeDY = 32;
    } else {
        ProbeDX = 24;
        ProbeDY = 56;
    }
    if (const LayerData* water = Current().LayerOrNull(3)) {
        int tile = water->GetTile(int(PlayerX) + ProbeDX - ScrollX, int(PlayerY) + ProbeDY - ScrollY, false, false);
        if (PlayerState == 1) {
            if (InList(DownCurrentTiles, tile))
                PushY += 0.5;
        } else if (PlayerState == 0) {
            if (InList(LeftCurrentTiles, tile))
                PushX -= 0.8;
            else if (InList(RightCurrentTiles, tile))
                PushX += 0.8;
        }
    }
    DrawRegist();
}

// Marks the probe point; layer 0 is never drawn.
void WaterPushTask::Draw() {
    DrawCircleShape(int(PlayerX) + ProbeDX - ScrollX, int(PlayerY) + ProbeDY - ScrollY, 2, MakeColor(255, 255, 255), 1);
}
