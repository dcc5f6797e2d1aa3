// The HammerLord's arena for its tests: a map of stage 31 (which starts no score attack) wide enough for the fight, the
// camera held on the arena (x 2112 to 2624, so map point (2112 + sx, sy) is screen point (sx, sy)), a "hammer" sheet
// whose every pixel names its source point (CommonSheetColour), and a next map (stage 32, camera at (160, 96)) named by
// the second sub-map entry, for the switch that follows the boss's defeat.
#pragma once

#include "core/FrameState.h"
#include "tests/harness/Harness.h"

#include <cstdint>

class HammerLordTask;

struct HammerArena {
    static constexpr int CameraX = 2112;
    static constexpr int NextCameraX = 160, NextCameraY = 96;

    HammerArena();

    bool Step(int n = 1) { return H.RunFrames(n) == n; }
    // Runs frames until the world is no longer frozen by a hit-stop.
    bool Thaw() {
        return H.RunUntil([] { return Frozen == 0 && HitStopRequest == 0; }, 200);
    }
    // Publishes a player body of 32 x 64 with its top-left at (x, y), on the ground or not.
    static void PlacePlayer(double x, double y, bool onGround = false);
    // A boss standing on the floor at x, facing as asked, in the given state from its next update on; its fight has
    // begun (no life gauge is built).
    static HammerLordTask* StandingBoss(double x, uint8_t flip, int state);
    // A player attack with the given attack id, seen by the boss's next update.
    static void FeedAttackId(Character* task, int32_t id, int power = 1);

    Harness H;
};

// The pixel colour of point (x, y) of the fixture "hammer" sheet.
uint32_t HammerSheetColour(int x, int y);
