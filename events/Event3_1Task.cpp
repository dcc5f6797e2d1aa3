/*
 * Steers the camera through Entrance, Shaft and Tunnel using the player's centre x and y. Each
 * state rewrites bounds, lock and camera mode every frame and only ever advances. In Tunnel, past
 * x 6000, it locks everything but rightward movement and scrolls until the camera reaches 5952.
 * The first frame spawns the two gates.
 */
#include "events/Event3_1Task.h"

#include "bosses/RollingHeadGateTask.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "events/EventScroll.h"

void BuildEvent3_1Task(const MapObjectData&) {
    new Event3_1Task();
}

Event3_1Task::Event3_1Task() : Character(MapObjectTypeId(75), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event3_1Task::Update() {
    MapData& map = Current();
    int mapRight = map.Width * 16;
    double cx = PlayerX + PlayerWidth / 2;
    switch (State) {
    case Entrance:
        CameraMode = -2;
        if (Frame == 0) {
            new RollingHeadGateTask(224, 0);
            new RollingHeadGateTask(240, 1);
        }
        // On the upper route past x 688 the right bound opens to the map's edge. Below y 272 the
        // view is capped at 944 and held from going left.
        if (PlayerY < 224 && cx > 688) {
            ScrollMinX = 432;
            ScrollMaxX = mapRight;
            map.ScrollLock = LockDown;
            if (cx > 1840)
                State = Shaft;
        } else if (PlayerY > 272) {
            ScrollMaxX = 944;
            map.ScrollLock = LockLeft;
        } else if (ScrollMaxX == mapRight) {
            // Between the two heights, the lock is cleared only once the upper route has already
            // opened the right bound.
            map.ScrollLock = 0;
        }
        break;
    case Shaft:
        CameraMode = 0;
        ScrollMinX = 1536;
        ScrollMaxY = 864;
        if (PlayerY > 576) {
            map.ScrollLock = LockUp;
            if (cx > 3952)
                State = Tunnel;
        } else {
            map.ScrollLock = 0;
        }
        break;
    case Tunnel:
        ScrollMinY = 224;
        ScrollMinX = 3616;
        map.ScrollLock = 0;
        if (cx > 4352) {
            CameraMode = 0;
            ScrollMaxY = 512;
            if (PlayerX > 6000) {
                map.ScrollLock = LockLeft | LockUp | LockDown;
                State = Scrolling;
            }
        } else {
            CameraMode = -2;
            ScrollMaxY = 864;
        }
        break;
    case Scrolling:
        AutoScrollRight();
        if (map.CameraX >= 5952)
            State = Done;
        break;
    case Done:
        break;
    }
    ++Frame;
}
