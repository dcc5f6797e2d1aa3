/*
 * While Bounding, the player's x picks a scroll lock and a ScrollMaxY every frame from five
 * stretches, tested from the far end back, so walking back restores an earlier stretch's settings.
 * Past x 6224 it locks the view and scrolls right until the camera reaches 6144, then spawns the
 * Urobone once.
 */
#include "events/Event2_1Task.h"

#include "bosses/UroboneTask.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "events/EventScroll.h"

void BuildEvent2_1Task(const MapObjectData&) {
    new Event2_1Task();
}

Event2_1Task::Event2_1Task() : Character(MapObjectTypeId(57), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event2_1Task::Update() {
    MapData& map = Current();
    // The map's height in pixels, with 16-px tiles, used as the loosest ScrollMaxY.
    int mapBottom = map.Height * 16;
    switch (State) {
    case Bounding:
        if (PlayerX > 6224) {
            map.ScrollLock = LockLeft | LockDown;
            State = Scrolling;
        } else if (PlayerX > 5888) {
            map.ScrollLock = LockDown;
            ScrollMaxY = mapBottom;
        } else if (PlayerX > 4384) {
            map.ScrollLock = 0;
            ScrollMaxY = 400;
        } else if (PlayerX > 2352) {
            map.ScrollLock = 0;
            ScrollMaxY = mapBottom;
        } else {
            map.ScrollLock = LockDown;
            ScrollMaxY = mapBottom;
        }
        break;
    case Scrolling:
        AutoScrollRight();
        if (map.CameraX >= 6144) {
            // The Urobone starts at the view's x plus 512, the right edge of the 512-px screen.
            new UroboneTask(ScrollX + 512);
            State = Done;
        }
        break;
    case Done:
        break;
    }
}
