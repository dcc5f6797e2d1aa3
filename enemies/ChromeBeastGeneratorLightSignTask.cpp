#include "enemies/ChromeBeastGeneratorLightSignTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {
constexpr int LightStep = 16;
constexpr int FallSpeed = 6;
constexpr int SolidTile = 16;
constexpr int DarkRow = 200, LitRow = 232; // first codes of the darkest and the brightest row
} // namespace

ChromeBeastGeneratorLightSignTask::ChromeBeastGeneratorLightSignTask(int x, int y, int lightOn, int, int delay)
    : Character(-1, x, y) {
    Delay = delay;
    LightOn = lightOn ? 1 : 0;
    CharRegist(TableEffect);
    DrawLayer = 0;
}

void ChromeBeastGeneratorLightSignTask::EnterCell() {
    MapData& map = Current();
    LayerData* pipe = map.LayerOrNull(LayerIndex);
    // A map without a pipe layer, or with one of no cells, has nothing to light; on the latter the cell number
    // would never change and the sign would fall for ever.
    if (!pipe || !pipe->HasCells()) {
        DeadFlag = 1;
        return;
    }
    const int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    const int64_t column = (int64_t(pipe->ScrollX) - map.CameraX + x) / 16;
    const int64_t row = (int64_t(pipe->ScrollY) - map.CameraY + y) / 16;
    const bool inLayer = column >= 0 && column < pipe->Width && row >= 0 && row < pipe->Height;
    Cell = int32_t(std::clamp<int64_t>(row * pipe->Width + column, INT32_MIN, INT32_MAX));
    // Past the map's bottom it is gone whether or not it entered a new cell: a cell number that stops changing
    // must not keep it alive.
    if (PosY > map.Height * 16) {
        DeadFlag = 1;
        return;
    }
    if (Cell == PrevCell)
        return;
    PrevCell = Cell;
    const LayerData* ground = map.LayerOrNull(0);
    bool onSolid = ground && ground->HasCells() && Cell >= 0 && Cell < ground->Width * ground->Height &&
                   ground->Tiles[Cell] == SolidTile;
    if (onSolid) {
        DeadFlag = 1;
        return;
    }
    Changed = 0;
    TileCode = pipe->GetTile(x - map.CameraX, y - map.CameraY, false, false);
    if (!std::count(std::begin(PipeCodes), std::end(PipeCodes), TileCode) || !inLayer)
        return;
    // A point beside the layer reads its edge cell, which is not the cell under it: only a cell of the layer
    // itself is changed.
    bool lit = TileCode >= LitRow && TileCode < LitRow + 4;
    bool dark = TileCode >= DarkRow && TileCode < DarkRow + 4;
    if (LightOn && !lit) {
        pipe->Tiles[Cell] = uint8_t(TileCode + LightStep);
        Changed = 1;
    } else if (!LightOn && !dark) {
        pipe->Tiles[Cell] = uint8_t(TileCode - LightStep);
        Changed = 1;
    }
}

void ChromeBeastGeneratorLightSignTask::Update() {
    if (State == 0) {
        if (Frame >= Delay) {
            Frame = 0;
            State = 1;
        }
    } else {
        EnterCell();
        if (DeadFlag)
            return;
        PosY += FallSpeed;
    }
    ++Frame;
    DrawRegist();
}

void ChromeBeastGeneratorLightSignTask::Draw() {
    if (DeadFlag)
        return;
    DrawCircleShape(TruncatePosition(PosX) - ScrollX, TruncatePosition(PosY) - ScrollY, 2, MakeColor(255, 255, 255), 1);
}
