/*
 * Runs one pit bar through its close, open and shut states, keeping its eight collision tiles in
 * step with its drawn length. While closed it waits for the view to reach the arena, then loses
 * one cell every second frame, and the upper bar builds the RollingHead once it is fully open. An
 * open bar closes again after 60 frames once the player is below y 240, and once shut it does
 * nothing more.
 */
#include "bosses/RollingHeadGateTask.h"

#include "bosses/RollingHeadTask.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
constexpr int ArenaScrollX = 5952; // the view has reached the arena
constexpr int GateSound = 46;
} // namespace

RollingHeadGateTask::RollingHeadGateTask(int y, int kind) : Character(-1, 6144, y) {
    GateKind = kind;
    Graphic = Current().GetGraphic("head");
    Width = 128;
    Height = 16;
    ClosedCells = 16;
    RewriteTiles = 0;
    CharRegist(TableGeneral);
    DrawLayer = 19;
}

void RollingHeadGateTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void RollingHeadGateTask::Update() {
    switch (State) {
    case Closed:
        // Frame counts from construction, so cells fall only on even frames: 16 cells take 32
        // frames, with the sound on every second cell.
        if (Frame % 2 == 0 && ScrollX >= ArenaScrollX) {
            --ClosedCells;
            RewriteTiles = 1;
            if (Frame % 4 == 0)
                PlaySE(GateSound);
            if (ClosedCells <= 0) {
                if (GateKind == 0)
                    new RollingHeadTask();
                EnterState(Open);
            }
        }
        break;
    case Open:
        // Frame was reset on opening, so the bar stays open for at least 61 frames.
        if (Frame > 60 && PlayerY > 240)
            EnterState(Closing);
        break;
    case Closing:
        if (Frame % 2 == 0) {
            ++ClosedCells;
            RewriteTiles = 1;
            if (Frame % 4 == 0)
                PlaySE(GateSound);
            if (ClosedCells >= 16)
                EnterState(Shut);
        }
        break;
    default:
        break;
    }
    if (RewriteTiles)
        WriteTiles();
    ++Frame;
    DrawRegist();
}

// The bar covers eight tiles of the collision layer; every other cell of the bar decides one tile, so the
// upper bar opens from its right end and the lower bar from its left end.
void RollingHeadGateTask::WriteTiles() {
    if (LayerData* ground = Current().LayerOrNull(0)) {
        for (int c = 0; c < 8; ++c) {
            const int i = 2 * c;
            const int x = GateKind == 0 ? int(PosX) + 8 + 16 * c : int(PosX) + 120 - 16 * c;
            const int y = int(PosY) + 8;
            // SetTile takes view coordinates, which is why the scroll is subtracted. With
            // ClosedCells 5, cells 0, 2 and 4 are below it, so tiles 0 to 2 keep value 16 and
            // tiles 3 to 7 are set to 0.
            ground->SetTile(x - ScrollX, y - ScrollY, i < ClosedCells ? 16 : 0);
        }
    }
    // Tiles are rewritten every frame while the bar moves, and the write made at 0 or 16 cells is
    // the last one.
    if (ClosedCells == 0 || ClosedCells == 16)
        RewriteTiles = 0;
}

void RollingHeadGateTask::Draw() {
    if (DeadFlag)
        return;
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    if (GateKind == 0) {
        DrawImageRect(x, y, 448, 96, 8, 32, Graphic, 1, 0);
        DrawImageRect(x + 120, y, 456, 96, 8, 32, Graphic, 1, 0);
        for (int i = 0; i < ClosedCells; ++i) {
            // Only the first ClosedCells cells are drawn from the left, so the upper bar shrinks
            // from its right end just as its tiles do. The cap at cell 15 disappears as soon as
            // one cell opens.
            const int srcX = i == 15 ? 472 : 464;
            const int srcY = i == 0 || i == 15 ? 112 : 96;
            DrawImageRect(x + 8 * i, y, srcX, srcY, 8, 16, Graphic, 1, 0);
        }
    } else {
        for (int i = 0; i < ClosedCells; ++i) {
            const int srcX = i == 0 ? 472 : 464;
            const int srcY = i == 0 || i == 15 ? 112 : 96;
            // The lower bar is drawn leftward from its right end with cell 0 as its cap, so it
            // shrinks from its left end.
            DrawImageRect(x + 120 - 8 * i, y, srcX, srcY, 8, 16, Graphic, 1, 0);
        }
    }
}
