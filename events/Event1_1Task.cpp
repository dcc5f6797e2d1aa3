/*
 * Locks the view's left side once the player passes x 6208, and scrolls it right until the camera
 * reaches 6144. It then switches to camera mode 3 and brings SiliusBlader in once, at the view's
 * right edge.
 */
#include "events/Event1_1Task.h"

#include "bosses/SiliusBladerTask.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "events/EventScroll.h"

void BuildEvent1_1Task(const MapObjectData&) {
    new Event1_1Task();
}

Event1_1Task::Event1_1Task() : Character(MapObjectTypeId(40), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event1_1Task::Update() {
    switch (State) {
    case Waiting:
        if (PlayerX > 6208) {
            Current().ScrollLock = LockLeft;
            State = Scrolling;
        }
        break;
    case Scrolling:
        AutoScrollRight();
        if (Current().CameraX >= 6144) {
            CameraMode = 3;
            SpawnSiliusBlader(ScrollX + 512, 0);
            State = Done;
        }
        break;
    case Done:
        break;
    }
}
