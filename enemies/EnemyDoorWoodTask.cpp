/*
 * Runs a 48 x 48 door that animates by stepping SrcX across two sprite rows. Opening moves SrcX 48
 * per frame: at 144 on ShutRow it jumps to 0 on OpenRow, and at 144 on OpenRow the beetle is
 * released. From shut that takes six frames. After DoorOpenFrames, closing steps back every other
 * frame through the same cells until IsShut holds. Timing comes from DoorRhythm::ClosedStep.
 */
#include "enemies/EnemyDoorWoodTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/BugbotFlyerTask.h"
#include "platform/Platform.h"

namespace {
constexpr int DoorSize = 48;
constexpr int32_t LastFrameX = 144;
} // namespace

EnemyDoorWoodTask::EnemyDoorWoodTask(int x, int y, int phase) : Character(MapObjectTypeId(51), x, y) {
    Graphic = Current().GetGraphic("door");
    Width = DoorSize;
    Height = DoorSize;
    Phase = phase;
    // Sets SrcX 0 on ShutRow, the cell IsShut tests for, so the door starts in the closed state's
    // picture.
    Shut();
    CharRegist(TableGeneral);
    DrawLayer = 19;
}

EnemyDoorWoodTask::~EnemyDoorWoodTask() {
    DetachReleasedEnemies<BugbotFlyerTask>(&LiveCount);
}

void EnemyDoorWoodTask::Shut() {
    SrcX = 0;
    SrcY = ShutRow;
}

void EnemyDoorWoodTask::Update() {
    switch (State) {
    case DoorClosed:
        // The beetle crawls out through the rock: nothing can stand in this doorway.
        Rhythm().ClosedStep([] { return true; });
        break;
    case DoorOpening:
        if (Frame == 1 && DoorNearScreen(*this))
            PlaySE(SeSwing);
        SrcX += DoorSize;
        if (SrcX == LastFrameX && SrcY == ShutRow) {
            SrcX = 0;
            SrcY = OpenRow;
        }
        if (SrcX == LastFrameX && SrcY == OpenRow) {
            // Unlike the other doors, this release has no view or doorway test: every completed
            // opening lets out a beetle.
            new BugbotFlyerTask(TruncatePosition(PosX), TruncatePosition(PosY), &LiveCount);
            Spawned = 1;
            Frame = 0;
            State = DoorOpen;
        }
        break;
    case DoorOpen:
        // Closing steps once every two frames. From 144 on OpenRow it goes 96, 48, then jumps to
        // 144 on ShutRow, then 96, 48 and 0, so the door is shut after six steps.
        if (Frame > DoorOpenFrames && Frame % 2 == 0) {
            SrcX -= DoorSize;
            if (SrcX <= 0 && SrcY == OpenRow) {
                SrcX = LastFrameX;
                SrcY = ShutRow;
            }
            if (IsShut()) {
                Frame = 0;
                State = DoorClosed;
            }
        }
        break;
    default:
        break;
    }
    FinishDoorUpdate(*this, Tick);
}

void EnemyDoorWoodTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    DrawImageRect(sx, sy, SrcX, SrcY, DoorSize, DoorSize, Graphic, 1, 0);
    // The four lights blink 3 frames on and 3 off while SpotClear is set, and stay on while the
    // door is not shut.
    if (!((SpotClear && Tick % 6 < 3) || !IsShut()))
        return;
    DrawImageRect(sx + 2, sy + 19, 64, 112, 4, 10, Graphic, 1, 0);
    DrawImageRect(sx + 42, sy + 19, 64, 112, 4, 10, Graphic, 1, 1);
    DrawImageRect(sx + 19, sy - 3, 70, 112, 10, 4, Graphic, 1, 0);
    DrawImageRect(sx + 19, sy + 47, 70, 112, 10, 4, Graphic, 1, 0, 1);
}

void BuildEnemyDoorWoodTask(const MapObjectData& record) {
    // Only the record's P2 is used, as the phase.
    new EnemyDoorWoodTask(record.X, record.Y, record.P2);
}
