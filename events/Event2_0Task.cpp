/*
 * Waits until the player passes x 7040, then locks the view against moving left or down and
 * scrolls it right 4 px a frame. When the camera reaches 6912 it spawns the warrior once and goes
 * idle.
 */
#include "events/Event2_0Task.h"

#include "bosses/WingedWarriorTask.h"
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
            // Always on the side of the arena away from the player.
            bool playerRight = PlayerX + PlayerWidth / 2 - map.CameraX > 256;
            // A centre more than 256 px right of the camera counts as the right half. For example,
            // a centre 300 px into the view places the warrior at x 6968.
            new WingedWarriorTask(playerRight ? 6968 : 7304, 0);
            State = Done;
        }
        break;
    case Done:
        break;
    }
}
