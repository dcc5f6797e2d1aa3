// The stage-3 rail arena for the RaiwallGear tests: a map 540 tiles wide with a floor at y 256, the view held at
// x 8064 (the arena) and a stand-in player whose published state the tests set themselves.
#pragma once

#include "bosses/RaiwallGearTask.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Every pixel of the fixture "raiwall" sheet names its source point and is never black.
inline uint32_t RaiwallColour(int x, int y) {
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40u;
}

// The arena with the boss's sheet in the map's graphics list; meant for the arena's beforeStart.
inline void AddRaiwallSheet(Harness& h) {
    std::string map = h.ReadDataFile("map/test.txt");
    size_t at = map.find("1\netc\n");
    ASSERT_NE(at, std::string::npos);
    map.replace(at, 6, "2\netc\nraiwall\n");
    h.WriteDataFile("map/test.txt", map);
    std::vector<uint32_t> pixels(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels[size_t(y) * 256 + x] = RaiwallColour(x, y);
    WritePng(h.DataPath("graphics/raiwall.png").string(), 256, 256, pixels.data());
}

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
