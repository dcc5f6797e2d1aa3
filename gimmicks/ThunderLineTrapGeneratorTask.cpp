/*
 * Waits until the player's centre passes TriggerX, then spawns a ThunderLineTrapTask when Frame
 * reaches 20 and every 160 frames after that. Each trap runs from one inner end of the rectangle
 * to the other.
 */
#include "gimmicks/ThunderLineTrapGeneratorTask.h"

#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"
#include "gimmicks/ThunderLineTrapTask.h"

void BuildThunderLineTrapGeneratorTask(const MapObjectData& record) {
    // P1 == 0 makes the traps move left.
    new ThunderLineTrapGeneratorTask(record.X, record.Y, record.W, record.H, record.P1 == 0, record.P2);
}

ThunderLineTrapGeneratorTask::ThunderLineTrapGeneratorTask(int x, int y, int w, int h, uint8_t movingLeft, int triggerX)
    : Character(MapObjectTypeId(73), x, y) {
    Width = w;
    Height = h;
    Period = 160;
    Phase = 20;
    TriggerX = triggerX;
    MovingLeft = movingLeft;
    // The beam leaves one cell above and one below for the emitters: h = 96 gives 4 cells.
    Cells = h / 16 - 2;
    // Both ends of the run sit 8 px inside the rectangle.
    StartX = MovingLeft ? x + w - 8 : x + 8;
    TargetX = MovingLeft ? x + 8 : x + w - 8;
    StartY = y + 8;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void ThunderLineTrapGeneratorTask::Update() {
    switch (State) {
    case Waiting:
        if (PlayerX + PlayerWidth / 2 > TriggerX) {
            State = Launching;
            Frame = 0;
        }
        break;
    case Launching:
        if (Frame % Period == Phase)
            new ThunderLineTrapTask(StartX, StartY, TargetX, Cells, MovingLeft);
        break;
    }
    ++Frame;
}
