/*
 * Brightens the background layers with height and, once, shuts the pit and starts the climbing
 * view.
 */
#include "events/Event1_0Task.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "events/EventScroll.h"
#include "events/ShutBlockTask.h"

#include <initializer_list>

void BuildEvent1_0Task(const MapObjectData&) {
    new Event1_0Task();
}

Event1_0Task::Event1_0Task() : Character(MapObjectTypeId(37), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event1_0Task::Update() {
    MapData& map = Current();
    // The backgrounds brighten as the view rises.
    uint8_t bright = uint8_t(~(ScrollY / 16));
    for (int n : {1, 2})
        if (LayerData* layer = map.LayerOrNull(n)) {
            layer->BrightR = bright;
            layer->BrightG = bright;
            layer->BrightB = bright;
        }

    switch (State) {
    case Waiting:
        // Starts only when the scroll is unlocked. Eight blocks then close x 56 to 168 at y 232,
        // and from then on the camera rises 3 px each step without end.
        if (PlayerY < 160 && map.ScrollLock == 0) {
            map.ScrollLock = LockDown;
            for (int i = 0; i < 8; ++i)
                new ShutBlockTask(56 + 16 * i, 232, i);
            State = Climbing;
        }
        break;
    case Climbing:
        ScrollMapCameraTo(0, map.CameraY - 3);
        break;
    }
}
