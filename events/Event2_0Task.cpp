#include "events/Event2_0Task.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"
#include "events/EventScroll.h"

void BuildEvent2_0Task(const MapObjectData&) {
    new Event2_0Task();
}

Event2_0Task::Event2_0Task() : Character(MapObjectTypeId(56), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event2_0Task::Update() {
    MapData& map = Current();
    switch (State) {
    case Waiting:
        if (PlayerX > 7040) {
            map.ScrollLock = LockLeft | LockDown;
            State = Scrolling;
        }
        break;
    case Scrolling:
        AutoScrollRight();
        if (map.CameraX >= 6912) {
            // The winged warrior comes in here once it exists, at x 6968 when the player's centre is more than
            // 256 px right of the camera, else at 7304.
            State = Done;
        }
        break;
    case Done:
        break;
    }
}
