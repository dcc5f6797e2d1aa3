/*
 * Runs stage 12's tower events as one state machine. Waiting starts the climb, and Climbing and
 * CarriersGone bound the view by the player's position on each step. EnteringArena places the
 * HammerLord once, and InArena keeps the view scrolling right.
 */
#include "events/Event1_2Task.h"

#include "bosses/HammerLordTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "events/CarrierTakeOffTask.h"
#include "events/EventScroll.h"

#include <initializer_list>

void BuildEvent1_2Task(const MapObjectData&) {
    new Event1_2Task();
    // Layers 3 and 4, where present, get a vertical parallax divisor of 2.
    for (int n : {3, 4})
        if (LayerData* layer = Current().LayerOrNull(n))
            layer->ParallaxDivY = 2;
}

Event1_2Task::Event1_2Task() : Character(MapObjectTypeId(41), 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}

void Event1_2Task::BoundByPosition() {
    MapData& map = Current();
    // Low in the tower the right bound is 1040, and LockLeft is added once the camera is left of
    // 528. Near the top, passing x 2176 also locks left and starts the arena, while passing 2016
    // locks only downward. Elsewhere all locks clear and the bounds open from 528 to the map's
    // width in pixels.
    if (PlayerY > 1344) {
        ScrollMaxX = 1040;
        if (map.CameraX < 528 && map.ScrollLock < LockLeft)
            map.ScrollLock += LockLeft;
    } else if (PlayerY < 272 && PlayerX > 2176) {
        map.ScrollLock = LockLeft | LockDown;
        State = EnteringArena;
    } else if (PlayerY < 272 && PlayerX > 2016) {
        map.ScrollLock = LockDown;
    } else {
        map.ScrollLock = 0;
        ScrollMinX = 528;
        ScrollMaxX = map.Width * 16;
    }
}

void Event1_2Task::Update() {
    MapData& map = Current();
    if (map.StageValue != 12)
        return;
    switch (State) {
    case Waiting:
        // The climb starts only after generators are enabled and the player is below 2880, and not
        // when the lock is already exactly LockLeft.
        if (GeneratorsEnabled && PlayerY > 2880 && map.ScrollLock != LockLeft) {
            map.ScrollLock = LockLeft;
            State = Climbing;
        }
        break;
    case Climbing:
    case CarriersGone:
        BoundByPosition();
        if (State == Climbing && PlayerY < 1664) {
            // The nine carriers form three rows of three, 56 px apart, with the middle row shifted
            // 32 px right. State changes at once, so they are made only once.
            static constexpr int RowY[3] = {1792, 1864, 1936};
            for (int i = 0; i < 9; ++i) {
                int row = i / 3;
                new CarrierTakeOffTask((row == 1 ? 636 : 604) + 56 * (i % 3), RowY[row], i);
            }
            State = CarriersGone;
        }
        break;
    case EnteringArena:
    case InArena:
        AutoScrollRight();
        if (State == EnteringArena) {
            new HammerLordTask();
            State = InArena;
        }
        break;
    }
}
