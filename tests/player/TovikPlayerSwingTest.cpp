#include "core/Geometry.h"
#include "core/Input.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "player/TovikPlayerAttackTask.h"
#include "player/TovikPlayerDragonTailTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/PlayerScene.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr int AnchorX = 248, AnchorY = 152;

// The player stands at (232, 208) on a floor at row 15, with a hook tile straight above its body centre
// (centre of column 15, row 9): the press from the ground rises 3 pixels and attaches with the body centre
// 69 pixels below the anchor, at the angle pi. The swing circle stays clear of the map's bounds.
PlayerMap SwingMap() {
    PlayerMap map;
    map.Floor(15);
    map.SetHook(15, 9);
    map.StartX = 232;
    map.StartY = 208;
    return map;
}

std::vector<OnlyCollisionTask*> RopeColliders(Harness& h) {
    std::vector<OnlyCollisionTask*> found;
    for (auto* collider : h.Tasks<OnlyCollisionTask>())
        if (collider->TaskTable == TablePlayerAttack)
            found.push_back(collider);
    return found;
}

// Attaches from the ground; afterwards the player hangs on the rope and the action button is held.
TovikPlayerTask& Attach(PlayerScene& scene) {
    scene.Step(0);
    TovikPlayerTask& p = scene.Step(InputAction);
    EXPECT_EQ(p.State, 1);
    EXPECT_EQ(p.AnchorX, AnchorX);
    EXPECT_EQ(p.AnchorY, AnchorY);
    EXPECT_DOUBLE_EQ(p.RopeLength, 69.0);
    EXPECT_DOUBLE_EQ(p.RopeAngle, Pi);
    return p;
}

// The rope frame on which the swing from pi, falling by pi/30 a frame, first comes within the angle of the top.
int FirstRopeFrameWithin(double limit) {
    double angle = Pi;
    int frames = 0;
    while (!(std::fabs(angle) < limit)) {
        angle -= Pi / 30;
        ++frames;
    }
    return frames;
}

// The frames the button must be held on the rope until the swing covers more than a full turn.
int FramesForAFullTurn() {
    double total = 0.0;
    int frames = 0;
    while (!(total > TwoPi)) {
        total += Pi / 30;
        ++frames;
    }
    return frames;
}

} // namespace

TEST(TovikPlayerSwing, TheRopeIsABandOfThreeSegmentsFromTheAnchorToTheBodyCentre) {
    PlayerScene scene(SwingMap());
    TovikPlayerTask& p = Attach(scene);
    for (int frame = 0; frame < 5; ++frame) {
        if (frame > 0)
            scene.Step(InputAction);
        auto colliders = RopeColliders(scene.H);
        ASSERT_EQ(colliders.size(), 3u);
        int dx = int(p.PosX) - AnchorX + 16, dy = int(p.PosY) - AnchorY + 16;
        const int sideX[3] = {0, -6, 6};
        for (int i = 0; i < 3; ++i) {
            OnlyCollisionTask* c = p.RopeColliders[i];
            ASSERT_NE(c, nullptr);
            double a = p.RopeAngle;
            EXPECT_EQ(int(c->PosX), int(AnchorX + sideX[i] * std::cos(a))) << frame << " " << i;
            EXPECT_EQ(int(c->PosY), int(AnchorY + sideX[i] * std::sin(a))) << frame << " " << i;
            EXPECT_EQ(c->HitShape, ShapeSegment);
            EXPECT_EQ(c->HitW, dx);
            EXPECT_EQ(c->HitH, dy);
            EXPECT_EQ(c->Power, 1);
            EXPECT_EQ(c->TypeId, -1);
            EXPECT_EQ(c->HurtMode, 0);
        }
        EXPECT_EQ(p.RopeDrawLength, int(p.RopeLength) - 16);
        EXPECT_EQ(p.RopeSrcX, 128 + 16 * (((p.Frame - 1) / 2) % 4));
        if (frame > 0) {
            EXPECT_GE(p.InvincibleFrames, 1); // raised to 2 on every rope frame, then counted down
        }
    }
}

TEST(TovikPlayerSwing, TheRopeShortensOrLengthensTwoPixelsAFrameToEightySixToNinety) {
    PlayerScene scene(SwingMap());
    TovikPlayerTask& p = Attach(scene);
    const double expected[] = {71, 73, 75, 77, 79, 81, 83, 85, 87, 87, 87};
    for (double length : expected) {
        scene.Step(InputAction);
        EXPECT_DOUBLE_EQ(p.RopeLength, length);
        // The body centre lies on the circle about the anchor.
        EXPECT_NEAR(std::hypot(p.PosX + 16 - AnchorX, p.PosY + 16 - AnchorY), length, 1e-9);
    }
}

// Facing right the angle falls by pi/30 a frame from pi: 135 degrees of the top (3pi/4) is passed on the 8th
// rope frame, 72 degrees (2pi/5) on the 18th (the sum of eighteen steps lies a hair below 72 degrees).
TEST(TovikPlayerSwing, LettingGoDependsOnTheButtonTheGemsAndThePartOfTheCircle) {
    struct Case {
        const char* Name;
        int Gems;
        int32_t Word;     // held on the rope
        int ReleaseFrame; // rope frame on which the player lets go, 0 = not within 40 frames
    };
    const Case cases[] = {
        {"held with four gems: thrown off at 72 degrees", 4, InputAction, FirstRopeFrameWithin(2 * Pi / 5)},
        {"released in the lower quarter: nothing until 135 degrees", 0, 0, FirstRopeFrameWithin(3 * Pi / 4)},
        {"held with five gems: no letting go", 5, InputAction, 0},
    };
    ASSERT_EQ(cases[0].ReleaseFrame, 18);
    ASSERT_EQ(cases[1].ReleaseFrame, 8);
    for (const Case& c : cases) {
        PlayerScene scene(SwingMap());
        GemCount = c.Gems;
        TovikPlayerTask& p = Attach(scene);
        int released = 0;
        for (int frame = 1; frame <= 40 && released == 0; ++frame) {
            double x = p.PosX, y = p.PosY;
            scene.Step(c.Word);
            if (p.State != 0)
                continue;
            released = frame;
            // The swing's last motion is the fling.
            double a = p.RopeAngle, length = std::min(69.0 + 2 * frame, 87.0);
            EXPECT_LT(std::fabs(a), c.Gems == 4 ? 2 * Pi / 5 : 3 * Pi / 4) << c.Name;
            double ropeX = AnchorX + length * std::sin(a) - 16, ropeY = AnchorY - length * std::cos(a) - 16;
            EXPECT_NEAR(p.VelX, ropeX - x, 1e-9) << c.Name;
            EXPECT_NEAR(p.VelY, ropeY - y, 1e-9) << c.Name;
            EXPECT_NEAR(p.PosX, ropeX + p.VelX, 1e-9) << c.Name;
            EXPECT_EQ(PlayerHooked, 0) << c.Name;
            EXPECT_EQ(p.JumpEnded, 1) << c.Name;
            EXPECT_EQ(p.OnGround, 0) << c.Name;
            EXPECT_EQ(p.Dragon, 0) << c.Name;
            EXPECT_EQ(GemCount, c.Gems) << c.Name;
        }
        EXPECT_EQ(released, c.ReleaseFrame) << c.Name;
        if (released == 0)
            continue;
        // The rope colliders go with the rope.
        for (auto* collider : RopeColliders(scene.H))
            EXPECT_EQ(collider->DeadFlag, 1) << c.Name;
        scene.Step(0);
        EXPECT_TRUE(RopeColliders(scene.H).empty()) << c.Name;
        EXPECT_EQ(p.SearchOn, 1) << c.Name;
    }
}

TEST(TovikPlayerSwing, AFullTurnWithFiveGemsTurnsThePlayerIntoTheDragon) {
    PlayerScene scene(SwingMap());
    GemCount = 5;
    TovikPlayerTask& p = Attach(scene);
    const int turn = FramesForAFullTurn();
    ASSERT_EQ(turn, 61); // sixty steps of pi/30 fall a hair short of 2pi
    for (int frame = 1; frame < turn; ++frame) {
        scene.Step(InputAction);
        ASSERT_EQ(p.Dragon, 0) << frame;
        EXPECT_EQ(p.SrcY, 240 + 32) << frame; // the five-gem rows
    }
    EXPECT_TRUE(scene.H.Tasks<TovikPlayerDragonTailTask>().empty());

    scene.Step(InputAction);
    EXPECT_EQ(p.Dragon, 1);
    EXPECT_EQ(PlayerDragon, 1);
    EXPECT_EQ(GemCount, 0);
    EXPECT_EQ(CameraMode, 5);
    EXPECT_EQ(CameraPanX, AnchorX);
    EXPECT_EQ(CameraPanY, AnchorY);
    EXPECT_EQ(p.FlightOver, 0);
    EXPECT_EQ(p.State, 1);
    EXPECT_EQ(PlayerHooked, 1);
    auto tails = scene.H.Tasks<TovikPlayerDragonTailTask>();
    ASSERT_EQ(tails.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tails[i]->Index, i);
        EXPECT_EQ(tails[i]->DrawLayer, 12 + i);
        EXPECT_EQ(tails[i]->SrcX, 48 + 32 * i);
        EXPECT_EQ(tails[i]->TaskTable, TablePlayerAttack);
        EXPECT_EQ(tails[i]->Power, 0);
        EXPECT_EQ(tails[i]->HitShape, ShapeCircle);
        EXPECT_EQ(tails[i]->HitW, 8);
    }
    auto* attack = scene.H.FindTask<TovikPlayerAttackTask>();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->HitW, 21);

    // The dragon swings at pi/22 a frame, darkening the sprite under its head down to 159 and fading the glow.
    double angle = p.RopeAngle;
    int shade = 255, glow = 255;
    for (int frame = 0; frame < 20; ++frame) {
        scene.Step(InputAction);
        if (shade > 160)
            shade -= 8;
        glow = std::max(glow - 8, 0);
        EXPECT_NEAR(std::remainder(angle - p.RopeAngle, TwoPi), Pi / 22, 1e-9) << frame;
        angle = p.RopeAngle;
        EXPECT_EQ(p.DragonShade, shade) << frame;
        EXPECT_EQ(p.DragonGlow, glow) << frame;
        EXPECT_EQ(p.SrcY, 176 + 32) << frame; // the gems were spent
    }
    EXPECT_EQ(p.DragonShade, 159);
}

namespace {

// Swings a five-gem player into the dragon, holds on for nine more frames and lets go into the flight, up and
// slightly right.
TovikPlayerTask& LaunchFlight(PlayerScene& scene) {
    GemCount = 5;
    TovikPlayerTask& p = Attach(scene);
    for (int frame = 0; frame < FramesForAFullTurn() + 9; ++frame)
        scene.Step(InputAction);
    EXPECT_EQ(p.Dragon, 1);
    scene.Step(0);
    EXPECT_EQ(p.State, 2);
    return p;
}

} // namespace

TEST(TovikPlayerFlight, LettingGoAsTheDragonFliesAtTwelvePixelsAFrameAlongTheSwing) {
    PlayerScene scene(SwingMap());
    GemCount = 5;
    TovikPlayerTask& p = Attach(scene);
    for (int frame = 0; frame < FramesForAFullTurn() + 10; ++frame)
        scene.Step(InputAction);
    double x = p.PosX, y = p.PosY;
    scene.Step(0);
    ASSERT_EQ(p.State, 2);
    EXPECT_EQ(PlayerState, 2);
    EXPECT_EQ(PlayerHooked, 0);
    EXPECT_EQ(CameraMode, 0);
    EXPECT_GE(p.InvincibleFrames, 4);
    // Straight on along the last frame's motion on the circle, which the flight has not moved yet.
    double a = p.RopeAngle;
    EXPECT_NEAR(std::hypot(p.VelX, p.VelY), 12.0, 1e-9);
    EXPECT_NEAR(p.VelX, 12 * std::sin(a), 1e-9);
    EXPECT_NEAR(p.VelY, -12 * std::cos(a), 1e-9);
    double motionX = p.PosX - x, motionY = p.PosY - y;
    EXPECT_NEAR(p.VelX * motionY - p.VelY * motionX, 0.0, 1e-6);
    EXPECT_GT(p.VelX * motionX + p.VelY * motionY, 0.0);
    scene.Step(0);
    EXPECT_EQ(RopeColliders(scene.H).size(), 0u);

    // Unsteered, the flight goes straight on at 12 pixels a frame.
    double fx = p.PosX, fy = p.PosY, vx = p.VelX, vy = p.VelY;
    scene.Step(0);
    EXPECT_NEAR(p.PosX, fx + vx, 1e-9);
    EXPECT_NEAR(p.PosY, fy + vy, 1e-9);
}

TEST(TovikPlayerFlight, TheDirectionKeysTurnTheFlightAStepOfOneAndAHalfDegrees) {
    struct Case {
        const char* Name;
        int32_t Word;
        double Turn; // for a flight going up and slightly right
    };
    const double step = Pi / 120;
    const Case cases[] = {
        {"nothing", 0, 0.0},
        {"up", InputUp, -step},
        {"right", InputRight, step},
        {"left", InputLeft, -step},
        {"up and right: only the vertical rule, above 8", InputUp | InputRight, step},
    };
    for (const Case& c : cases) {
        PlayerScene scene(SwingMap());
        TovikPlayerTask& p = LaunchFlight(scene);
        ASSERT_GT(p.VelX, 0.2) << c.Name;
        ASSERT_LT(p.VelX, 8.0) << c.Name;
        ASSERT_LT(p.VelY, -8.0) << c.Name;
        double angle = p.RopeAngle;
        scene.Step(c.Word);
        EXPECT_NEAR(p.RopeAngle - angle, c.Turn, 1e-12) << c.Name;
        EXPECT_NEAR(p.VelX, 12 * std::sin(p.RopeAngle), 1e-9) << c.Name;
        EXPECT_NEAR(p.VelY, -12 * std::cos(p.RopeAngle), 1e-9) << c.Name;
    }
}

TEST(TovikPlayerFlight, EndsAfterOneHundredSixtyFramesOrAtANewPress) {
    struct Case {
        const char* Name;
        int PressOnFrame; // flight frame with a new press, 0 = none
        int Frames;       // frames published in state 2, the launch included
    };
    const Case cases[] = {
        {"unpressed", 0, 160},
        {"pressed again", 4, 4},
    };
    for (const Case& c : cases) {
        PlayerScene scene(SwingMap());
        TovikPlayerTask& p = LaunchFlight(scene);
        auto* attack = scene.H.FindTask<TovikPlayerAttackTask>();
        int frames = 1;
        double vx = 0, vy = 0;
        while (PlayerState == 2 && frames < 400) {
            EXPECT_EQ(attack->HitW, 21);
            EXPECT_GE(p.PosX, p.BoundLeft);
            EXPECT_LE(p.PosX + 32, p.BoundRight);
            EXPECT_GE(p.PosY, p.BoundTop);
            EXPECT_LE(p.PosY + 32, p.BoundBottom);
            vx = p.VelX;
            vy = p.VelY;
            scene.Step(frames == c.PressOnFrame ? InputAction : 0);
            if (PlayerState == 2)
                ++frames;
        }
        EXPECT_EQ(frames, c.Frames) << c.Name;
        EXPECT_EQ(p.State, 0) << c.Name;
        EXPECT_EQ(p.Dragon, 0) << c.Name;
        EXPECT_EQ(PlayerDragon, 0) << c.Name;
        EXPECT_EQ(p.FlightOver, 1) << c.Name;
        EXPECT_EQ(p.JumpEnded, 1) << c.Name;
        EXPECT_EQ(attack->HitW, 14) << c.Name;
        if (c.PressOnFrame) {
            // Far from the bounds: the flight's velocity goes on at 0.8 of its speed.
            EXPECT_NEAR(p.VelX, 0.8 * vx, 1e-9) << c.Name;
            EXPECT_NEAR(p.VelY, 0.8 * vy, 1e-9) << c.Name;
            double before = p.VelY;
            scene.Step(0);
            EXPECT_NEAR(p.VelY, before + 0.25, 1e-9) << c.Name; // gravity again
        }
    }
}

TEST(TovikPlayerDragonTail, FollowsOlderPositionsAndFadesOutAfterTheFlight) {
    PlayerScene scene(SwingMap());
    TovikPlayerTask& p = LaunchFlight(scene);
    auto tails = scene.H.Tasks<TovikPlayerDragonTailTask>();
    ASSERT_EQ(tails.size(), 4u);
    std::vector<double> xs, ys;
    for (int frame = 0; frame < 8; ++frame) {
        scene.Step(0);
        xs.push_back(p.PosX);
        ys.push_back(p.PosY);
        if (frame < 5)
            continue;
        for (auto* tail : tails) {
            int back = tail->Index + 2;
            EXPECT_DOUBLE_EQ(tail->PosX, xs[frame - back] + 16) << tail->Index;
            EXPECT_DOUBLE_EQ(tail->PosY, ys[frame - back] + 16) << tail->Index;
            EXPECT_EQ(tail->State, 0);
            EXPECT_EQ(tail->Alpha, 255);
        }
    }
    scene.Step(InputAction);
    ASSERT_EQ(p.FlightOver, 1);
    for (auto* tail : tails)
        EXPECT_EQ(tail->State, 1);
    xs.push_back(p.PosX);
    ys.push_back(p.PosY);
    // 255 / 12 rounded up: the tails die 22 frames after the flight, following the player all the while.
    for (int frame = 1; frame <= 22; ++frame) {
        scene.Step(0);
        xs.push_back(p.PosX);
        ys.push_back(p.PosY);
        for (auto* tail : tails) {
            EXPECT_EQ(tail->Alpha, std::max(255 - 12 * frame, 0)) << frame;
            EXPECT_EQ(tail->DeadFlag, frame == 22 ? 1 : 0) << frame;
            size_t back = size_t(tail->Index + 2);
            EXPECT_DOUBLE_EQ(tail->PosX, xs[xs.size() - 1 - back] + 16) << frame;
            EXPECT_DOUBLE_EQ(tail->PosY, ys[ys.size() - 1 - back] + 16) << frame;
        }
    }
    scene.Step(0);
    EXPECT_TRUE(scene.H.Tasks<TovikPlayerDragonTailTask>().empty());
}

// A tail following a trail that rises a pixel a frame, so that it stands upright: it is added to the picture
// twice, the second time as bright as its glow, which loses 8 a frame; after the flight it fades 12 a frame.
TEST(TovikPlayerDragonTail, IsAddedOnceAtItsAlphaAndOnceMoreAtItsGlow) {
    ScoreAttackScene scene;
    ASSERT_TRUE(scene.WaitForFadeIn());
    auto div255 = [](uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
    auto drawn = [&](uint32_t s, uint32_t alpha, uint32_t glow) {
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            uint32_t c = div255((s >> shift & 255) * alpha);
            if (glow > 0)
                c = std::min(255u, c + div255((s >> shift & 255) * (glow * alpha / 255)));
            out |= c << shift;
        }
        return out;
    };
    double trailX = 184.0, trailY = 120.0;
    int32_t flightOver = 0;
    PlayerFlip = 0;
    auto* tail = new TovikPlayerDragonTailTask(1, &trailX, &trailY, 0.0, &flightOver);
    struct Step {
        int Update; // how many have run
        bool Over;  // the flight has ended before it
        int Alpha, Glow;
    };
    const Step steps[] = {{2, false, 255, 239}, {3, false, 255, 231}, {31, false, 255, 7}, {32, false, 255, 0},
                          {33, true, 255, 0},   {34, false, 243, 0},  {54, false, 3, 0}};
    int ran = 0;
    for (const Step& s : steps) {
        flightOver = s.Over ? 1 : flightOver;
        while (ran < s.Update) {
            trailY -= 1.0;
            scene.Step(1);
            ++ran;
        }
        ASSERT_EQ(tail->Alpha, s.Alpha) << s.Update;
        ASSERT_EQ(tail->Glow, s.Glow) << s.Update;
        ASSERT_DOUBLE_EQ(tail->Angle, 0.0) << s.Update;
        const int left = 184, top = int(trailY);
        EXPECT_EQ(scene.H.Pixel(left, top), drawn(CommonSheetColour(80, 64), s.Alpha, s.Glow)) << s.Update;
        EXPECT_EQ(scene.H.Pixel(left + 31, top + 31), drawn(CommonSheetColour(111, 95), s.Alpha, s.Glow)) << s.Update;
        EXPECT_EQ(scene.H.Pixel(left - 1, top), 0xFF000000u) << s.Update;
        EXPECT_EQ(scene.H.Pixel(left + 32, top + 31), 0xFF000000u) << s.Update;
    }
    scene.Step(1);
    EXPECT_EQ(tail->DeadFlag, 1);
}

namespace {

bool IsRopeRed(uint32_t pixel) {
    return (pixel & 0x00FFFFFFu) == 0x00FF0000u;
}

int RedPixels(const Harness& h) {
    int count = 0;
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 512; ++x)
            count += IsRopeRed(h.Pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

// A player flung upward can attach to a target just above its head: the rope is then shorter than the 16 pixels
// the ring covers, and nothing of the strip is drawn until it has grown past them.
TEST(TovikPlayerSwing, ARopeShorterThanTheRingDrawsNoStrip) {
    PlayerMap map;
    map.Floor(12);
    map.SetHook(5, 5); // centre (88, 88)
    map.StartX = 72;   // body centre x 88, straight below the hook
    PlayerScene scene(map, [](Harness& h) {
        // A sheet whose only opaque pixels are the rope strips, in red.
        std::vector<uint32_t> sheet(512 * 512, 0);
        for (int y = 96; y < 176; ++y)
            for (int x = 128; x < 192; ++x)
                sheet[y * 512 + x] = 0xFFFF0000u;
        WritePng(h.DataPath("graphics/common.png").string(), 512, 512, sheet.data());
    });
    // The map's fade-in covers the screen first.
    ASSERT_TRUE(scene.StepUntil(
        0, [&] { return scene.H.Tasks<BlackOutOffTask>().empty(); }, 120));
    TovikPlayerTask& p = *scene.Player;
    // Rising at 10 pixels a frame: the next frame ends with the sprite's top at 92, where the light finds the hook.
    p.PosY = 92 + 9.75;
    p.VelY = -10;
    p.OnGround = 0;
    p.JumpEnded = 1;
    scene.Step(0);
    ASSERT_DOUBLE_EQ(PlayerY, 92.0);
    ASSERT_EQ(HookTargetX, 88);
    ASSERT_EQ(HookTargetY, 88);
    scene.Step(InputAction);
    ASSERT_EQ(PlayerHooked, 1);
    EXPECT_DOUBLE_EQ(p.RopeLength, 82.5 + 16 - 88);
    // 10.5 at the attach, then 2 pixels more a frame: the strip is drawn from a length of 18.
    for (int frame = 0; frame < 6; ++frame) {
        if (frame > 0)
            scene.Step(InputAction);
        ASSERT_EQ(PlayerHooked, 1);
        EXPECT_EQ(p.RopeDrawLength, int(10.5 + 2 * frame) - 16) << frame;
        EXPECT_EQ(RedPixels(scene.H) > 0, p.RopeDrawLength > 0) << frame;
    }
}
