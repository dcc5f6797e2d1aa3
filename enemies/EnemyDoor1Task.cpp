/*
 * Runs a door that releases light sword men. The door has three states. Closed is handed to the
 * shared rhythm, which checks that the doorway is free. Opening parts four shutters until fully
 * apart, then Release spawns a LightSwordManTask holding a pointer to LiveCount, when allowed.
 * Open waits DoorOpenFrames and closes the shutters 3 pixels a frame. FinishDoorUpdate runs last
 * every frame with Tick. Draw shows the closed picture, or the open frame with its clipped
 * shutters.
 */
#include "enemies/EnemyDoor1Task.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/LightSwordManTask.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int32_t LightSwordManTag = 32;
constexpr int DoorW = 48, DoorH = 64;
} // namespace

EnemyDoor1Task::EnemyDoor1Task(int x, int y, int spawnType, int phase) : Character(MapObjectTypeId(31), x, y) {
    Graphic = Current().GetGraphic("door");
    SrcX = 0;
    SrcY = 0;
    Width = DoorW;
    Height = DoorH;
    SpawnType = spawnType;
    Phase = phase;
    CharRegist(TableGeneral);
    DrawLayer = 21;
}

bool EnemyDoor1Task::Doorway() const {
    int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    // The 14 by 49 opening 17 pixels in and 12 down from the door's corner.
    return DoorwayFree(x + 17, y + 12, 14, 49);
}

EnemyDoor1Task::~EnemyDoor1Task() {
    DetachReleasedEnemies<LightSwordManTask>(&LiveCount);
}

// The closed shutter offsets, which Opening moves apart from.
void EnemyDoor1Task::Shut() {
    ShutterLeft = 0;
    ShutterRight = 24;
    ShutterTop = 0;
    ShutterBottom = 32;
}

void EnemyDoor1Task::Release() {
    // Only spawn type 32 releases anything. It also needs the door not below the screen and the
    // doorway free.
    if (DoorBelowScreen(*this) || !Doorway() || SpawnType != LightSwordManTag)
        return;
    new LightSwordManTask(TruncatePosition(PosX), TruncatePosition(PosY), &LiveCount);
    Spawned = 1;
}

void EnemyDoor1Task::Update() {
    switch (State) {
    case DoorClosed:
        Rhythm().ClosedStep([this] { return Doorway(); });
        break;
    case DoorOpening:
        if (Frame == 1 && DoorNearScreen(*this))
            PlaySE(SeSwing);
        // The top and bottom shutters part first; the side ones follow four frames later.
        ShutterTop -= 4;
        ShutterBottom += 4;
        if (Frame >= 5) {
            ShutterLeft -= 4;
            ShutterRight += 4;
        }
        // The shutters are fully apart once the sides have moved 24 and the top 32.
        if (ShutterLeft <= -24 && ShutterTop <= -32) {
            Release();
            Frame = 0;
            // With nothing released and the door far from view, it snaps shut and skips the open
            // wait.
            if (!Spawned && DoorFarFromScreen(*this, DoorW, DoorH)) {
                Shut();
                State = DoorClosed;
            } else {
                State = DoorOpen;
            }
        }
        break;
    case DoorOpen:
        if (Frame > DoorOpenFrames) {
            // Each shutter closes 3 pixels a frame, clamped at its shut offset. The top needs the
            // longest (32 pixels), so it decides when the door is closed.
            ShutterLeft = std::min(ShutterLeft + 3, 0);
            ShutterRight = std::max(ShutterRight - 3, 24);
            ShutterTop = std::min(ShutterTop + 3, 0);
            ShutterBottom = std::max(ShutterBottom - 3, 32);
            if (ShutterLeft == 0 && ShutterTop == 0) {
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

void EnemyDoor1Task::Draw() {
    // This door is placed against the map's camera rather than the scroll position.
    const MapData& map = Current();
    int sx = TruncatePosition(PosX) - map.CameraX;
    int sy = TruncatePosition(PosY) - map.CameraY;
    if (State == DoorClosed) {
        DrawImageRect(sx, sy, 0, 0, 48, 64, Graphic, 1, 0);
        // While SpotClear, three marks blink on for 2 of every 4 ticks.
        if (SpotClear && Tick % 4 < 2) {
            DrawImageRect(sx + 22, sy + 1, 240, 0, 12, 4, Graphic, 1, 0);
            DrawImageRect(sx, sy + 23, 240, 4, 4, 12, Graphic, 1, 0);
            DrawImageRect(sx + 44, sy + 35, 240, 4, 4, 12, Graphic, 1, 0);
        }
        return;
    }
    DrawImageRect(sx, sy, 48, 0, 48, 64, Graphic, 1, 0);
    // The side shutters are clipped to the inner frame, the top and bottom ones to a narrower,
    // taller window. The clip is then reset to the 512 by 288 view before the front of the frame
    // goes over them.
    SetClipRect(sx + 5, sy + 10, sx + 43, sy + 60);
    DrawImageRect(sx + ShutterLeft, sy, 144, 0, 24, 64, Graphic, 1, 0);
    DrawImageRect(sx + ShutterRight, sy, 168, 0, 24, 64, Graphic, 1, 0);
    SetClipRect(sx + 9, sy + 6, sx + 39, sy + 64);
    DrawImageRect(sx, sy + ShutterTop, 192, 0, 48, 32, Graphic, 1, 0);
    DrawImageRect(sx, sy + ShutterBottom, 192, 32, 48, 32, Graphic, 1, 0);
    SetClipRect(0, 0, 512, 288);
    DrawImageRect(sx, sy, 96, 0, 48, 64, Graphic, 1, 0);
}

void BuildEnemyDoor1Task(const MapObjectData& record) {
    // The record's first parameter is the spawn type and the second the phase.
    new EnemyDoor1Task(record.X, record.Y, record.P1, record.P2);
}
