#include "events/Event2_2Task.h"

#include "bosses/DredgerTask.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/SplashHorizontalTask.h"
#include "events/EventScroll.h"
#include "events/WaterPushTask.h"

void BuildEvent2_2Task(const MapObjectData&) {
    new Event2_2Task(PlayerY);
}

Event2_2Task::Event2_2Task(double playerY) : Character(MapObjectTypeId(63), 0, 0) {
    // Frame 0 does not update this value, so the spawn-time y is what the first splash check, on
    // frame 1, compares against.
    PrevPlayerY = playerY;
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event2_2Task::LockByPosition() {
    uint8_t& lock = Current().ScrollLock;
    if (PlayerX < 1312)
        lock = PlayerY <= 240 ? LockDown : 0;
    else if (PlayerX < 1696)
        lock = 0;
    else if (PlayerX < 2624)
        lock = LockUp;
    else if (PlayerX < 4576)
        lock = 0;
    else if (PlayerX < 6256)
        lock = LockUp;
    else {
        lock = 0;
        if (PlayerX > 7344) {
            lock = LockLeft;
            // Silence over 180 frames.
            MusicFadeStep = MusicFadeLevel / -180.0;
            State = Scrolling;
        }
    }
}

void Event2_2Task::Update() {
    MapData& map = Current();
    CameraMode = 4;
    if (LayerData* water = map.LayerOrNull(3))
        water->Alpha = 136;

    switch (State) {
    case Locking:
        LockByPosition();
        break;
    case Scrolling:
        AutoScrollRight();
        if (map.CameraX >= 7296) {
            new DredgerTask(0, 0); // it places itself
            State = Done;
        }
        break;
    case Done:
        break;
    }

    if (Frame == 0) {
        new WaterPushTask();
    } else {
        if (FeetCrossedLine(PrevPlayerY, PlayerY, 404))
            new SplashHorizontalTask(int(PlayerX), 388, 0, 3);
        PrevPlayerY = PlayerY;
    }
    ++Frame;
}
