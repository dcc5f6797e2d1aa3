#include "core/Input.h"
#include "core/PlayerState.h"
#include "tests/player/PlayerScene.h"

#include <gtest/gtest.h>

namespace {

// Standing on a floor at row 12 (y 192): the 24-pixel body box starts 8 below the sprite's top, so the sprite's
// top rests at 160.
PlayerMap FlatFloor() {
    PlayerMap map;
    map.Floor(12);
    map.StartX = 64;
    map.StartY = 160;
    return map;
}

} // namespace

TEST(TovikPlayerMovement, StandsOnTheFloorItStartsOn) {
    PlayerScene scene(FlatFloor());
    for (int i = 0; i < 10; ++i) {
        TovikPlayerTask& p = scene.Step(0);
        EXPECT_EQ(p.State, 0);
        EXPECT_EQ(p.OnGround, 1);
        EXPECT_DOUBLE_EQ(PlayerX, 64.0);
        EXPECT_DOUBLE_EQ(PlayerY, 160.0);
    }
    EXPECT_EQ(PlayerWidth, 32);
    EXPECT_EQ(PlayerHeight, 32);
    EXPECT_EQ(PlayerBodyX, 8);
    EXPECT_EQ(PlayerBodyY, 8);
    EXPECT_EQ(PlayerBodyW, 16);
    EXPECT_EQ(PlayerBodyH, 24);
    EXPECT_EQ(PlayerState, 0);
    EXPECT_EQ(PlayerPrevState, 0);
    EXPECT_EQ(PlayerSrcX, 256);
    EXPECT_EQ(PlayerSrcY, 176);
}

// A held jump rises 3 pixels a frame for 14 frames, then gravity of 0.25 a frame takes over: 42 + 16.5 = 58.5
// pixels up. The fall reaches 5 pixels a frame and lands 47 frames after the take-off frame.
TEST(TovikPlayerMovement, AHeldJumpRisesFiftyEightAndAHalfPixelsAndLandsAfterFortySevenFrames) {
    PlayerScene scene(FlatFloor());
    scene.Step(0);

    std::vector<double> expected;
    double y = 160.0, vy = -3.0;
    for (int frame = 0; frame < 14; ++frame)
        expected.push_back(y += vy);
    while (y < 160.0) {
        vy = std::min(vy + 0.25, 5.0);
        y += vy;
        expected.push_back(y < 160.0 ? y : 160.0);
    }
    ASSERT_EQ(expected.size(), 48u);

    double apex = 160.0;
    int airFrames = 0;
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        TovikPlayerTask& p = scene.Step(InputAction);
        EXPECT_DOUBLE_EQ(PlayerY, expected[frame]) << "frame " << frame;
        apex = std::min(apex, PlayerY);
        if (!p.OnGround)
            ++airFrames;
    }
    EXPECT_DOUBLE_EQ(160.0 - apex, 58.5);
    EXPECT_EQ(airFrames, 47);
    EXPECT_EQ(scene.Player->OnGround, 1);
    scene.Step(InputAction);
    EXPECT_DOUBLE_EQ(PlayerY, 160.0);
    EXPECT_DOUBLE_EQ(scene.Player->VelY, 0.0);
}

TEST(TovikPlayerMovement, ATappedJumpEndsItsHoldAtOnce) {
    PlayerScene scene(FlatFloor());
    scene.Step(0);
    scene.Step(InputAction);
    EXPECT_DOUBLE_EQ(PlayerY, 157.0);
    EXPECT_EQ(scene.Player->JumpEnded, 0);
    scene.Step(0);
    EXPECT_EQ(scene.Player->JumpEnded, 1);
    EXPECT_DOUBLE_EQ(PlayerY, 154.0);
    scene.Step(0);
    EXPECT_DOUBLE_EQ(PlayerY, 151.25);
}

TEST(TovikPlayerMovement, WalkingIntoAWallStopsAtItsFace) {
    struct Case {
        const char* Name;
        int32_t Word;
        int WallColumn;
        double StopX;
        uint8_t Flip;
    };
    // Right: the body box (x + 8, 16 wide) stays one pixel short of the wall at 160. Left: it rests on the
    // right edge of the wall cell ending at 16.
    const Case cases[] = {
        {"right", InputRight, 10, 160 - 1 - 16 - 8, 0},
        {"left", InputLeft, 0, 16 - 8, 1},
    };
    for (const Case& c : cases) {
        PlayerMap map = FlatFloor();
        for (int row = 0; row < 12; ++row)
            map.SetGround(c.WallColumn, row);
        PlayerScene scene(map);
        double x = 64.0;
        for (int frame = 0; frame < 60; ++frame) {
            TovikPlayerTask& p = scene.Step(c.Word);
            double step = c.Word == InputRight ? 2.0 : -2.0;
            x = c.Word == InputRight ? std::min(x + step, c.StopX) : std::max(x + step, c.StopX);
            ASSERT_DOUBLE_EQ(PlayerX, x) << c.Name << " frame " << frame;
            EXPECT_DOUBLE_EQ(PlayerY, 160.0) << c.Name;
            EXPECT_EQ(p.OnGround, 1) << c.Name;
        }
        EXPECT_DOUBLE_EQ(PlayerX, c.StopX) << c.Name;
        EXPECT_DOUBLE_EQ(PlayerVelX, 0.0) << c.Name;
        EXPECT_EQ(PlayerFlip, c.Flip) << c.Name;
    }
}

TEST(TovikPlayerMovement, WalkingOffAnEdgeFalls) {
    PlayerMap map;
    for (int column = 0; column < 8; ++column)
        map.SetGround(column, 12);
    map.Floor(16);
    PlayerScene scene(map);
    // The body box's probes are at its left edge and 16 to the right of it; both must leave the ledge (x < 128).
    ASSERT_TRUE(scene.StepUntil(
        InputRight, [&] { return scene.Player->OnGround == 0; }, 60));
    EXPECT_EQ(scene.Player->JumpEnded, 1);
    EXPECT_GE(PlayerX + 8, 128.0);
    ASSERT_TRUE(scene.StepUntil(
        0, [&] { return scene.Player->OnGround == 1; }, 60));
    EXPECT_DOUBLE_EQ(PlayerY, 256.0 - 32.0);
}

TEST(TovikPlayerMovement, AFlingPassesThroughAWallUntilTheBodyBoxIsClear) {
    PlayerMap map;
    map.Floor(16);
    for (int column = 10; column <= 12; ++column)
        for (int row = 0; row < 16; ++row)
            map.SetGround(column, row);
    PlayerScene scene(map);
    TovikPlayerTask& p = scene.Step(0);
    // Flung right into the wall (x 160..208) from inside it, as a release from the rope may leave it.
    p.PosX = 150;
    p.PosY = 100;
    p.VelX = 6;
    p.VelY = 0;
    p.OnGround = 0;
    p.JumpEnded = 1;
    p.CollisionOn = 0;
    double x = 150, vx = 6;
    for (int frame = 0; frame < 12; ++frame) {
        bool wasPassing = p.CollisionOn == 0;
        scene.Step(0);
        vx *= 0.975;
        if (wasPassing) {
            double from = x;
            x += vx;
            EXPECT_NEAR(p.PosX, x, 1e-9) << frame;
            // Clear of the wall once the body box has left it: the floor probes of a falling box look along the
            // row below where the box was before the move, so that position must be clear too.
            EXPECT_EQ(p.CollisionOn, int(from + 8) >= 208 ? 1 : 0) << frame;
        }
    }
    EXPECT_EQ(p.CollisionOn, 1);
    EXPECT_GT(p.PosX + 8, 208.0);
    // Colliding again, it lands on the floor.
    ASSERT_TRUE(scene.StepUntil(
        0, [&] { return p.OnGround == 1; }, 60));
    EXPECT_DOUBLE_EQ(PlayerY, 256.0 - 32);
}

TEST(TovikPlayerMovement, PassingThroughStopsAtTheMapBoundsAndStandsOnTheRockAboveWhereThereIsRoom) {
    struct Case {
        const char* Name;
        double X, Y, VelX, VelY;
        double StopX, StopY; // the sprite position the bound leaves
        uint8_t CollisionOn;
        double NextY;   // a frame later
        int StandFrame; // frames after that until it collides again (-1: still passing through after 200)
        double StandY;
    };
    // Rock everywhere but a room in rows 2 and 3 near the left and right edges. The bounds lie 32 pixels inside
    // the map's edges; the body box is placed one pixel inside them. Held there in rock under the room, it is
    // lifted onto the room's floor (y 64), collides again and stands. Still rising, it keeps its rise through the
    // rock; at the top bound no room lies above it inside the bounds. Either goes on passing through: the rising
    // box falls back to the bottom bound and is lifted from there into the room above it, while under the top
    // bound's rock it never finds room. The rise is off the quarter-pixel grid of gravity, as a release's always
    // is: on it, the box would come to rest inside the rock for a frame, and a move of nothing meets nothing.
    const Case cases[] = {
        {"left", 30, 100, -6, 0, 32 + 1 - 8, 64 - 24 - 8, 1, 64 - 24 - 8, 0, 64 - 24 - 8},
        {"right", 440, 100, 6, 0, 480 - 1 - 16 - 8, 64 - 24 - 8, 1, 64 - 24 - 8, 0, 64 - 24 - 8},
        {"right, rising", 440, 100, 6, -3.1, 480 - 1 - 16 - 8, 100 - 2.85 - 2.6 - 2.35, 0, 92.2 - 2.1, 47, 64 - 24 - 8},
        {"top", 200, 30, 0, -6, 200, 32 + 1 - 8, 0, 32 + 1 - 8 + 0.25, -1, 0},
    };
    for (const Case& c : cases) {
        PlayerMap map;
        for (int row = 0; row < PlayerMap::Height; ++row)
            for (int column = 0; column < PlayerMap::Width; ++column)
                if (row < 2 || row > 3 || (column >= 8 && column < 24))
                    map.SetGround(column, row);
        map.StartY = 100;
        PlayerScene scene(map);
        TovikPlayerTask& p = scene.Step(0);
        p.PosX = c.X;
        p.PosY = c.Y;
        p.VelX = c.VelX;
        p.VelY = c.VelY;
        p.OnGround = 0;
        p.JumpEnded = 1;
        p.CollisionOn = 0;
        auto atBound = [&] { return c.VelX != 0 ? p.PosX == c.StopX : p.PosY == c.StopY; };
        ASSERT_TRUE(scene.StepUntil(0, atBound, 10)) << c.Name;
        EXPECT_DOUBLE_EQ(p.PosX, c.StopX) << c.Name;
        EXPECT_DOUBLE_EQ(p.PosY, c.StopY) << c.Name;
        EXPECT_DOUBLE_EQ(c.VelX != 0 ? p.VelX : p.VelY, 0.0) << c.Name;
        EXPECT_EQ(p.CollisionOn, c.CollisionOn) << c.Name;
        scene.Step(0);
        EXPECT_EQ(p.OnGround, c.CollisionOn) << c.Name;
        EXPECT_DOUBLE_EQ(p.PosY, c.NextY) << c.Name;
        int frames = 0;
        while (p.CollisionOn == 0 && frames < 200) {
            scene.Step(0);
            ++frames;
        }
        EXPECT_EQ(p.CollisionOn == 0 ? -1 : frames, c.StandFrame) << c.Name;
        if (c.StandFrame >= 0) {
            EXPECT_DOUBLE_EQ(p.PosY, c.StandY) << c.Name;
        }
    }
}

TEST(TovikPlayerMovement, HeldAtABoundWhereTheBodyBoxIsClearItCollidesAgain) {
    // Rock everywhere but a corridor along the top bound (rows 2 and 3): a fast move up from inside the rock
    // ends against the top bound, in the corridor.
    PlayerMap map;
    for (int row = 0; row < PlayerMap::Height; ++row)
        for (int column = 0; column < PlayerMap::Width; ++column)
            if (row < 2 || row > 3)
                map.SetGround(column, row);
    map.StartY = 100;
    PlayerScene scene(map);
    TovikPlayerTask& p = scene.Step(0);
    p.PosX = 200;
    p.PosY = 62; // the body box's top at 70, in row 4
    p.VelX = 0;
    p.VelY = -40;
    p.OnGround = 0;
    p.JumpEnded = 1;
    p.CollisionOn = 0;
    scene.Step(0);
    EXPECT_DOUBLE_EQ(p.PosY, 32 + 1 - 8);
    EXPECT_EQ(p.CollisionOn, 1);
}

TEST(TovikPlayerMovement, AFlightEndingInsideAThickFloorAtTheBottomBoundLeavesThePlayerOnTheFloorsTop) {
    // Rock from row 12 down to the map's bottom (row 17): the bottom bound (y 256) lies 64 pixels inside it. A
    // flight ended there meets the bound inside the rock, and is lifted onto the rock's top (y 192) in that frame:
    // it stands there, and walks or slides on along it with collisions.
    struct Case {
        const char* Name;
        int32_t Word;
        double LiftX, EndX; // the first frame and the 60th
    };
    // The flight's speed ebbs by 0.975 a frame on foot (and a held right brakes it by 0.2) until it is a walk's.
    const Case cases[] = {{"still", 0, 233.292, 55.406968575},
                          {"walking left", InputLeft, 233.292, 27.406968575},
                          {"walking right", InputRight, 233.492, 266.630884246}};
    for (const Case& c : cases) {
        PlayerMap map;
        for (int row = 12; row < PlayerMap::Height; ++row)
            map.Floor(row);
        PlayerScene scene(map);
        TovikPlayerTask& p = scene.Step(0);
        p.PosX = 240;
        p.PosY = 256 - 32;
        p.VelX = -6.88;
        p.VelY = 6.7;
        p.OnGround = 0;
        p.JumpEnded = 1;
        p.CollisionOn = 0;
        scene.Step(c.Word);
        EXPECT_DOUBLE_EQ(p.PosX, c.LiftX) << c.Name;
        EXPECT_DOUBLE_EQ(p.PosY, 192 - 32) << c.Name;
        EXPECT_EQ(p.CollisionOn, 1) << c.Name;
        EXPECT_EQ(p.OnGround, 0) << c.Name;
        for (int frame = 1; frame < 60; ++frame) {
            scene.Step(c.Word);
            ASSERT_DOUBLE_EQ(p.PosY, 192 - 32) << c.Name << " frame " << frame;
            ASSERT_EQ(p.OnGround, 1) << c.Name << " frame " << frame;
        }
        EXPECT_NEAR(p.PosX, c.EndX, 1e-6) << c.Name;
    }
}
