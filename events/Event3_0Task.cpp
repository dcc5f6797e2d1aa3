/*
 * Each frame shows background layers 3 to 5, or layer 6 instead, depending on whether the camera
 * is past x 2719. The first Update spawns the RaiwallGear and the fog once. Past x 8224 it locks
 * left and scrolls right until the camera passes 8063.
 */
#include "events/Event3_0Task.h"

#include "bosses/RaiwallGearTask.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/TaskTables.h"
#include "events/EventScroll.h"
#include "events/FogTask.h"

#include <initializer_list>

void BuildEvent3_0Task(const MapObjectData&) {
    new Event3_0Task();
}

Event3_0Task::Event3_0Task() : Character(MapObjectTypeId(70), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event3_0Task::Update() {
    MapData& map = Current();
    // Layers the map lacks are skipped.
    bool farSide = map.CameraX > 2719;
    for (int n : {3, 4, 5})
        if (LayerData* layer = map.LayerOrNull(n))
            layer->Alpha = farSide ? 0 : 255;
    if (LayerData* layer = map.LayerOrNull(6))
        layer->Alpha = farSide ? 255 : 0;

    switch (State) {
    case Building:
        // It places itself above the arena and waits there for the player.
        new RaiwallGearTask();
        new FogTask();
        State = Waiting;
        break;
    case Waiting:
        if (PlayerX > 8224) {
            map.ScrollLock = LockLeft;
            State = Scrolling;
        }
        break;
    case Scrolling:
        AutoScrollRight();
        if (map.CameraX > 8063)
            State = Done;
        break;
    case Done:
        break;
    }
}
