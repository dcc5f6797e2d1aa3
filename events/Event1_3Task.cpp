/*
 * In stage 13 only, clears the scroll lock after 60 frames. While the lock stays clear it then
 * uses camera mode 3 when the player is below y 288 and between x 1024 and 4960, and mode 2
 * otherwise.
 */
#include "events/Event1_3Task.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"

void BuildEvent1_3Task(const MapObjectData&) {
    new Event1_3Task();
}

Event1_3Task::Event1_3Task() : Character(MapObjectTypeId(44), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event1_3Task::Update() {
    MapData& map = Current();
    if (map.StageValue != 13)
        return;
    switch (State) {
    case Starting:
        if (Frame >= 60) {
            map.ScrollLock = 0;
            State = Framing;
        }
        break;
    case Framing:
        if (map.ScrollLock == 0)
            CameraMode = PlayerY > 288 && PlayerX > 1024 && PlayerX < 4960 ? 3 : 2;
        break;
    }
    ++Frame;
}
