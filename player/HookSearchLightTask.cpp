#include "player/HookSearchLightTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int HookTileA = 0x22;
constexpr int HookTileB = 0x23;

// The first step i >= 0 whose cell centre 8 + 16 i lies beyond the given screen coordinate.
int64_t FirstStepBeyond(double coordinate) {
    const double step = std::floor((coordinate - 8) / 16) + 1;
    return int64_t(std::clamp(step, 0.0, double(INT32_MAX)));
}

// Farther in the facing direction: a larger x facing right, a smaller x facing left; equal x is not farther.
bool FartherAhead(int x, int than) {
    return PlayerFlip == 0 ? x > than : x < than;
}

} // namespace

HookSearchLightTask::HookSearchLightTask(int x, int y, uint8_t* searchFlag)
    : Character(-1, x, y), SearchFlag(searchFlag) {
    Graphic = CommonSheet;
    Width = 96;
    Height = 96;
    HitShape = ShapeBox;
    HitX = 0;
    HitY = 0;
    HitW = 96;
    HitH = 96;
    HurtX = 0;
    HurtY = 0;
    HurtW = 96;
    HurtH = 96;
    Hp = 1;
    Power = 0;
    ResetChoices();
    CharRegist(TablePlayerAttack);
    DrawLayer = 18;
}

void HookSearchLightTask::ResetChoices() {
    for (int i = 0; i < TileCandidates; ++i)
        TileCandX[i] = TileCandY[i] = None;
    for (int i = 0; i < EnemyCandidates; ++i)
        EnemyCandX[i] = EnemyCandY[i] = EnemyCandType[i] = None;
    BestEnemyType = BestTileX = BestTileY = LastTile = BestEnemyX = BestEnemyY = None;
}

// The upper half of the area is a rectangle; the lower half a half disc that ends at the player's head.
bool HookSearchLightTask::InCone(double areaX, double areaY, int x, int y) {
    if (!(areaX < x && x < areaX + 96 && areaY < y && y < areaY + 96))
        return false;
    return y <= areaY + 48 || Distance(x, y, areaX + 48, areaY + 48) < 48;
}

void HookSearchLightTask::Update() {
    if (Health <= 0) {
        DeadFlag = 1;
        return;
    }
    PosX = PlayerX + 16 - 48;
    PosY = PlayerY - 96;
    ResetChoices();

    if (*SearchFlag == 1) {
        CollectTiles();
        CollectEnemies();
    }
    for (auto& hit : Hits)
        hit = HitRecord{};
    Publish();

    if (*SearchFlag == 1)
        Alpha = Alpha + 12 < 48 ? Alpha + 12 : 48;
    else
        Alpha = Alpha - 12 > 0 ? Alpha - 12 : 0;
    ++Frame;
    DrawRegist();
}

void HookSearchLightTask::CollectTiles() {
    // Hook tiles are looked for in the map's second layer. A map with a single layer has none: the layer after
    // it is a stone layer, whose codes mean frames, not hooks.
    const LayerData* layer = Current().LayerOrNull(1);
    if (layer == nullptr)
        return;
    // Screen columns x = 8 + 16 i (up to 504) and rows y = 8 + 16 j above the player's screen y, in that order; only
    // those inside the area can be lit. Reading the others as well cost a row of reads for every 16 pixels
    // between the camera and the player, which a map may set millions of pixels apart.
    const double left = PosX - ScrollX, top = PosY - ScrollY;
    const double playerScreenY = PlayerY - ScrollY;
    const int64_t firstColumn = FirstStepBeyond(left), lastColumn = std::min<int64_t>(31, FirstStepBeyond(left + 96));
    const int64_t firstY = 8 + 16 * FirstStepBeyond(top);
    int count = 0;
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
        const int x = int(8 + 16 * column);
        for (int64_t row = firstY; row < playerScreenY && row < top + 96 && row <= INT32_MAX; row += 16) {
            const int y = int(row);
            int tile = layer->GetTile(x, y, false, true);
            LastTile = tile;
            if (tile != HookTileA && tile != HookTileB)
                continue;
            int px = ScrollX + x, py = ScrollY + y;
            // More hook cells than the list holds: the first ones in scan order are kept.
            if (!InCone(PosX, PosY, px, py) || count >= TileCandidates)
                continue;
            TileCandX[count] = px - px % 16 + 8;
            TileCandY[count] = py - py % 16 + 8;
            ++count;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (i == 0 || FartherAhead(TileCandX[i], BestTileX)) {
            BestTileX = TileCandX[i];
            BestTileY = TileCandY[i];
        }
    }
}

// The collision pass writes an enemy contact of a player attack into its first record only, so there is at most
// one enemy candidate a frame: the hook point of the touching enemy the pass tested last.
void HookSearchLightTask::CollectEnemies() {
    int count = 0;
    for (const HitRecord& hit : Hits) {
        if (hit.Kind != HitKindEnemy || count >= EnemyCandidates)
            continue;
        int px = int(hit.PointX), py = int(hit.PointY);
        if (!InCone(PosX, PosY, px, py))
            continue;
        EnemyCandX[count] = px;
        EnemyCandY[count] = py;
        EnemyCandType[count] = hit.OtherType;
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        if (i == 0 || FartherAhead(EnemyCandX[i], BestEnemyX)) {
            BestEnemyX = EnemyCandX[i];
            BestEnemyY = EnemyCandY[i];
            BestEnemyType = EnemyCandType[i];
        }
    }
}

void HookSearchLightTask::Publish() {
    bool haveTile = BestTileX != None, haveEnemy = BestEnemyX != None;
    bool enemyChosen = haveEnemy;
    if (haveTile && haveEnemy) {
        // On equal x a tile wins facing right and the enemy wins facing left.
        if (PlayerFlip != 0)
            enemyChosen = !(BestTileX < BestEnemyX);
        else
            enemyChosen = BestTileX < BestEnemyX;
    }
    if (enemyChosen) {
        HookTargetX = BestEnemyX;
        HookTargetY = BestEnemyY;
        HookTargetType = BestEnemyType;
    } else if (haveTile) {
        HookTargetX = BestTileX;
        HookTargetY = BestTileY;
        HookTargetType = None;
    } else {
        HookTargetX = HookTargetY = HookTargetType = None;
    }
}

void HookSearchLightTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    SetBlendMode(BlendAdd, Alpha);
    DrawImageRect(x, y, 192, 64, 48, 96, Graphic, 1, 0);
    DrawImageRect(x + 48, y, 192, 64, 48, 96, Graphic, 1, 1);
    SetBlendMode(BlendNone, 0);
}
