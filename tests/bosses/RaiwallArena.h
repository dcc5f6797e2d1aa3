// The stage-3 rail arena for the RaiwallGear tests: a map 540 tiles wide with a floor at y 256, the view held at
// x 8064 (the arena) and a stand-in player whose published state the tests set themselves.
#pragma once

#include "bosses/RaiwallGearTask.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "tests/player/ScoreAttackScene.h"

#include <functional>

struct RaiwallArena {
    static constexpr int ViewX = 8064;

    explicit RaiwallArena(const std::function<void(Harness&)>& beforeStart = nullptr) : Scene(MapOf(), beforeStart) {
        Maps[CurrentMap].CameraX = ViewX;
        ScrollX = ViewX;
        // The arena's bounds hold the view on it whatever the player does.
        ScrollMinX = ViewX;
        ScrollMaxX = ViewX + 512;
        PutPlayer(8300, 200);
        PlayerState = 0;
    }

    static SceneMap MapOf() {
        SceneMap map;
        map.Width = 540;
        map.Height = 18;
        map.Stage = 31;
        for (int column = 0; column < map.Width; ++column) {
            map.SetGround(column, 16);
            map.SetGround(column, 17);
        }
        return map;
    }

    // A 32 x 48 player with its top-left corner at (x, y).
    static void PutPlayer(double x, double y) {
        PlayerX = x;
        PlayerY = y;
        PlayerWidth = 32;
        PlayerHeight = 48;
    }

    // The scroll lock the arena's event sets: the view may no longer move left.
    static void Lock() { Maps[CurrentMap].ScrollLock = LockLeft; }

    // A boss that has entered and stretched its rail: the first frame of its attack loop.
    RaiwallGearTask* FightingBoss() {
        auto* boss = new RaiwallGearTask();
        Step();
        Lock();
        H().RunUntil([&] { return boss->State == 2; }, 200);
        return boss;
    }

    bool Step(int n = 1) { return Scene.Step(n); }
    Harness& H() { return Scene.H; }

    ScoreAttackScene Scene;
};
