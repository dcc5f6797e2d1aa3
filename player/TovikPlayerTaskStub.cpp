// Placeholder until the player lands: stands at the start position and publishes it.
#include "player/TovikPlayerTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"

// Scripted comes from inputWord alone, and the bounds and swing speeds stay 0.
TovikPlayerTask::TovikPlayerTask(int32_t* inputWord, int32_t* prevInputWord)
    : Character(0, 0, 0), SwingSpeed(0.0), DragonSwingSpeed(0.0), BoundLeft(0), BoundRight(0), BoundTop(0),
      BoundBottom(0), InputWord(inputWord), PrevInputWord(prevInputWord), Scripted(inputWord != nullptr) {
    const MapData& map = Current();
    if (map.SubMaps && map.SubMapCount > 0) {
        PosX = map.SubMaps[0].CameraX + map.SubMaps[0].PlayerDX;
        PosY = map.SubMaps[0].CameraY + map.SubMaps[0].PlayerDY;
    }
    CharRegist(TablePlayer);
    DrawLayer = 11;
}

// Only the position is published for others to read; no input, state or collision step runs, and
// Draw shows nothing.
void TovikPlayerTask::Update() {
    PlayerX = PosX;
    PlayerY = PosY;
    ++Frame;
    DrawRegist();
}

void TovikPlayerTask::Draw() {}
