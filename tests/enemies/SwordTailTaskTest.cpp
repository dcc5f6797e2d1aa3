// The sword-tail fish of the waterfall: its generator, the silhouette that slides down behind the water and the
// flying fish with its tail, on a map whose camera stands still.
#include "enemies/SwordTailTask.h"
#include "enemies/SwordTailGeneratorTask.h"
#include "enemies/SwordTailInWaterfallTask.h"

#include "core/FrameState.h"
#include "core/MapObjectFactory.h"
#include "core/OnlyCollisionTask.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/SplashWaterfallTask.h"
#include "tests/enemies/WaterfallScene.h"
#include "tests/gimmicks/GimmickScene.h"

#include <cmath>
#include <numbers>

using namespace WaterfallScene;

namespace {
constexpr double Pi = std::numbers::pi;

class SwordTailTest : public ::testing::Test {
protected:
    void SetUp() override {
        Start(h, {});
        PlacePlayer(240, 120);
    }
    // Runs frames until the fish is in the state, or has died; false when it never got there.
    bool RunToState(SwordTailTask* fish, int32_t state, int maxFrames) {
        return h.RunUntil([&] { return fish->State == state || fish->DeadFlag; }, maxFrames) && !fish->DeadFlag;
    }
    Harness h;
};

std::vector<SwordTailTask*> LiveFish(const Harness& h) {
    std::vector<SwordTailTask*> found;
    for (auto* fish : h.Tasks<SwordTailTask>())
        if (!fish->DeadFlag)
            found.push_back(fish);
    return found;
}
} // namespace

TEST_F(SwordTailTest, MapRecordBuildsAGeneratorWithItsStripLayerAndType) {
    MapObjectData record;
    record.Kind = 67;
    record.X = 300;
    record.Y = 40;
    record.H = 500;
    record.P1 = 21;
    record.P2 = 3;
    SpawnMapObject(record);
    auto* generator = h.FindTask<SwordTailGeneratorTask>();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->TypeId, 67);
    EXPECT_EQ(generator->TaskTable, TableGeneral);
    EXPECT_EQ(generator->PosX, 300);
    EXPECT_EQ(generator->PosY, 40);
    EXPECT_EQ(generator->TopY, 40);
    EXPECT_EQ(generator->BottomY, 540);
    EXPECT_EQ(generator->DrawLayer, 21);
    EXPECT_EQ(generator->Phase, 210);
    EXPECT_EQ(generator->Period, 400);
}

TEST_F(SwordTailTest, GeneratorSendsASilhouetteOnItsPhaseOnlyNearTheViewAndWhileNoFishOfItsOwnLives) {
    struct Case {
        const char* Name;
        int X, Type;
        int32_t LiveCount;
        bool Sends;
    } cases[] = {
        {"near the view", 560, 0, 0, true},     {"far right of the view", 592, 0, 0, false},
        {"left of the view", -80, 0, 0, false}, {"a fish of its own alive", 200, 1, 1, false},
        {"an unknown type", 200, 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* generator = new SwordTailGeneratorTask(c.X, 100, 400, 20, c.Type);
        generator->LiveCount = c.LiveCount;
        int phase = c.Type < 6 ? generator->Phase : 10;
        int sentAt = -1;
        for (int frame = 0; frame <= phase; ++frame) {
            h.RunFrames(1);
            if (sentAt < 0 && !h.Tasks<SwordTailInWaterfallTask>().empty())
                sentAt = frame;
        }
        EXPECT_EQ(sentAt, c.Sends ? phase : -1);
        if (c.Sends) {
            auto* shape = h.FindTask<SwordTailInWaterfallTask>();
            EXPECT_EQ(shape->PosX, c.X);
            EXPECT_EQ(shape->PosY, 100 - 32 + 5) << "it has already slid one step";
            EXPECT_EQ(shape->TopY, 100);
            EXPECT_EQ(shape->BottomY, 400);
            EXPECT_EQ(shape->DrawLayer, 20);
            EXPECT_EQ(shape->LiveCounter, &generator->LiveCount);
            EXPECT_EQ(generator->LiveCount, 0) << "only the fish takes a place in the count";
        }
        generator->DeadFlag = 1;
        for (auto* shape : h.Tasks<SwordTailInWaterfallTask>())
            shape->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(SwordTailTest, SilhouetteSlowsAboveTheStripBottomThenLeavesTheWaterAsAFishFacingThePlayer) {
    // The player stands right of it, far below: the strip's bottom decides where it stops.
    PlacePlayer(400, 1000);
    int32_t count = 0;
    auto* shape = new SwordTailInWaterfallTask(100, -32, 0, 352, 20, &count);
    EXPECT_EQ(shape->Alpha, 80);
    EXPECT_EQ(shape->Brightness, 0);
    EXPECT_GE(shape->HeightOffset, -64);
    EXPECT_LE(shape->HeightOffset, 0);
    double prevAngle = 0.0;
    int turns = 0;
    while (shape->State == SwordTailInWaterfallTask::Slide) {
        double y = shape->PosY;
        h.RunFrames(1);
        if (y <= 272) {
            ASSERT_EQ(shape->VelY, 5.0) << "full speed until it passes y " << y;
        }
        double step = shape->Angle - prevAngle;
        if (step != 0.0) {
            EXPECT_NEAR(std::fabs(step), Pi / 20, 1e-9);
            EXPECT_LT(step, 0.0) << "a player down and to the right turns it counter-clockwise";
            ++turns;
        }
        prevAngle = shape->Angle;
        ASSERT_LT(h.Frame(), 400);
    }
    EXPECT_GT(turns, 0) << "it turns once it has slowed below 4.5";
    double x = shape->PosX, y = shape->PosY, angle = shape->Angle;
    h.RunFrames(4);
    EXPECT_TRUE(LiveFish(h).empty()) << "it waits 5 frames in the water";
    h.RunFrames(1);
    auto fish = LiveFish(h);
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_TRUE(shape->DeadFlag);
    EXPECT_EQ(fish[0]->PosX, int(x));
    EXPECT_EQ(fish[0]->PosY, int(y));
    EXPECT_EQ(fish[0]->Angle, angle);
    EXPECT_EQ(fish[0]->LiveCounter, &count);
    EXPECT_EQ(count, 1);
    auto* splash = h.FindTask<SplashWaterfallTask>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->DrawLayer, 13);
}

TEST_F(SwordTailTest, SilhouetteThatStopsOutOfTheViewSinksAwayWithoutAFish) {
    int32_t count = 0;
    auto* shape = new SwordTailInWaterfallTask(700, -32, 0, 352, 20, &count);
    ASSERT_TRUE(h.RunUntil([&] { return shape->DeadFlag != 0; }, 300));
    h.RunFrames(1);
    EXPECT_TRUE(h.Tasks<SwordTailTask>().empty());
    EXPECT_TRUE(h.Tasks<SplashWaterfallTask>().empty());
    EXPECT_EQ(count, 0);
}

TEST_F(SwordTailTest, FirstDashLastsAsLongAsThePlayerIsFarButAtLeast30FramesAndTheFishCannotTouchBeforeIt) {
    struct Case {
        const char* Name;
        double PlayerDistance; // straight below the fish, measured to (centre x, y + 16)
        int DashLength;
    } cases[] = {{"player close", 70, 30}, {"player far", 351, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* fish = new SwordTailTask(200, 40, 0.0, nullptr);
        PlacePlayer(200 - 16, 40 + c.PlayerDistance - 16);
        EXPECT_EQ(fish->TaskTable, TableEnemy);
        EXPECT_EQ(fish->HitY, -100012);
        EXPECT_EQ(fish->HurtX, -22);
        EXPECT_EQ(fish->HurtW, 44);
        h.RunFrames(10);
        EXPECT_EQ(fish->HitY, -100012) << "out of reach until the dash";
        EXPECT_EQ(fish->VelY, 0.0);
        h.RunFrames(1);
        EXPECT_EQ(fish->HitY, -12);
        EXPECT_EQ(fish->DashLength, c.DashLength);
        EXPECT_NEAR(fish->VelX, 0.0, 1e-12);
        EXPECT_DOUBLE_EQ(fish->VelY, 3.5) << "along its facing, head down";
        h.RunFrames(c.DashLength);
        EXPECT_EQ(fish->State, SwordTailTask::Dash);
        h.RunFrames(1);
        EXPECT_EQ(fish->State, SwordTailTask::Slow) << "after frame " << c.DashLength + 10;
        EXPECT_EQ(fish->DashCount, 1);
        fish->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(SwordTailTest, FishSlowsSpinsAFullTurnRisesHoversSweepsAndDashesAwayOffTheScreen) {
    PlacePlayer(240 - 16, 150);
    auto* fish = new SwordTailTask(240, 40, 0.0, nullptr);
    std::vector<int32_t> states = {fish->State};
    double spun = 0.0, prevAngle = 0.0;
    while (!fish->DeadFlag && h.Frame() < 1000) {
        h.RunFrames(1);
        if (fish->State == SwordTailTask::Spin && states.back() == SwordTailTask::Spin)
            spun += fish->Angle - prevAngle;
        prevAngle = fish->Angle;
        if (fish->State != states.back())
            states.push_back(fish->State);
        if (fish->State == SwordTailTask::Rise) {
            EXPECT_EQ(fish->FinX<0, std::fabs(fish->Angle)> 0.017453 || fish->SrcX != 0);
        }
        if (fish->State == SwordTailTask::Hover) {
            EXPECT_LE(fish->PosY, PlayerY + 3) << "it has risen to the player's height";
        }
    }
    ASSERT_TRUE(fish->DeadFlag) << "the second dash never ends inside the view";
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 0}));
    EXPECT_GT(std::fabs(spun), 2 * Pi - Pi / 20) << "a full turn";
    EXPECT_EQ(fish->DashLength, 150);
    EXPECT_TRUE(fish->PosX <= ScrollX - 160 || fish->PosX >= ScrollX + 672 || fish->PosY <= ScrollY - 160 ||
                fish->PosY >= ScrollY + 448);
}

TEST_F(SwordTailTest, TailGrowsInStepsOf24UpTo120AsADamagingLineBehindTheHeadAndShrinksWhenTheSpinEnds) {
    PlacePlayer(240 - 16, 400);
    auto* fish = new SwordTailTask(240, 40, 0.0, nullptr);
    h.RunFrames(6);
    EXPECT_EQ(fish->TailLength, 0);
    EXPECT_TRUE(h.Tasks<OnlyCollisionTask>().empty());
    std::vector<int32_t> lengths;
    for (int i = 0; i < 14; ++i) {
        h.RunFrames(1);
        lengths.push_back(fish->TailLength);
    }
    EXPECT_EQ(lengths, (std::vector<int32_t>{24, 24, 24, 48, 48, 48, 72, 72, 72, 96, 96, 96, 120, 120}));
    auto* line = fish->TailLine;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->TaskTable, TableEnemyShot);
    EXPECT_EQ(line->HitShape, ShapeSegment);
    EXPECT_EQ(line->Power, 2);
    // Head down: the root stands 24 px above the centre and the line reaches 38 px further up.
    EXPECT_EQ(line->PosX, int(std::floor(fish->PosX)));
    EXPECT_EQ(line->PosY, int(std::floor(fish->PosY - 24)));
    EXPECT_EQ(line->HitW, 0);
    EXPECT_EQ(line->HitH, -38);
    ASSERT_TRUE(RunToState(fish, SwordTailTask::Rise, 600));
    ASSERT_TRUE(h.RunUntil([&] { return fish->TailLength == 0; }, 20));
    EXPECT_EQ(fish->TailLine, line) << "kept and parked, not ended";
    EXPECT_EQ(line->HitShape, ShapeNone);
    EXPECT_EQ(line->PosX, -20000);
}

TEST_F(SwordTailTest, KnockDownLowersTheCountOnceAndEndsTheTailStunMakesItAPlatformWithItsTailParked) {
    struct Case {
        const char* Name;
        int AttackId;
        int32_t State;
    } cases[] = {{"knocked down", 10, 10}, {"stunned on its hook point", 20, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlacePlayer(240 - 16, 400);
        int32_t count = 0;
        auto* fish = new SwordTailTask(240, 40, 0.0, &count);
        h.RunFrames(20);
        ASSERT_NE(fish->TailLine, nullptr);
        OnlyCollisionTask* line = fish->TailLine;
        Strike(fish, c.AttackId);
        h.RunFrames(1);
        EXPECT_EQ(fish->State, c.State);
        if (c.State == 10) {
            EXPECT_EQ(fish->Hp, 0);
            EXPECT_EQ(count, 0);
            EXPECT_EQ(fish->TailLine, nullptr);
            EXPECT_TRUE(line->DeadFlag);
            EXPECT_EQ(fish->HitShape, ShapeNone);
        } else {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(fish->VelX, 0.0);
            EXPECT_EQ(fish->VelY, 0.0);
            EXPECT_EQ(fish->TailGrow, 0);
            EXPECT_EQ(line->PosX, -20000) << "parked";
            ASSERT_GT(fish->BoxIndex, 0);
            const SolidBox& box = SolidBoxes[fish->BoxIndex];
            EXPECT_EQ(box.Kind, 256);
            EXPECT_EQ(box.Left, int(fish->PosX) - 16);
            EXPECT_EQ(box.Top, int(fish->PosY) - 24);
            EXPECT_EQ(box.Right, int(fish->PosX) + 16);
            EXPECT_EQ(box.Bottom, int(fish->PosY) + 24);
            double x = fish->PosX, y = fish->PosY;
            ASSERT_TRUE(h.RunUntil([&] { return fish->State != 15; }, 80));
            EXPECT_EQ(fish->State, SwordTailTask::Rise) << "it rises to the player from where it was held";
            EXPECT_EQ(fish->PosX, x);
            EXPECT_EQ(fish->PosY, y);
            EXPECT_EQ(fish->Power, 2);
            EXPECT_EQ(fish->HitY, -12);
            EXPECT_EQ(fish->BoxIndex, -1);
        }
        fish->DeadFlag = 1;
        h.RunFrames(2);
        EXPECT_EQ(count, 0) << "and the fish going lowers it no further";
    }
}

TEST_F(SwordTailTest, DuringABossFightALiveFishWhollyOutsideTheViewDiesAtOnce) {
    struct Case {
        const char* Name;
        int X;
        uint8_t BossFight;
        bool Dies;
    } cases[] = {
        {"outside during a boss fight", 550, 1, true},
        {"its edge still inside", 540, 1, false},
        {"outside without a boss fight", 550, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BossFight = c.BossFight;
        auto* fish = new SwordTailTask(c.X, 100, 0.0, nullptr);
        h.RunFrames(1);
        EXPECT_EQ(fish->DeadFlag != 0, c.Dies);
        fish->DeadFlag = 1;
        h.RunFrames(1);
    }
    BossFight = 0;
}

// With the player far below, the strip's bottom decides: full speed until it is past y 272 (80 above the
// bottom), then 8 % slower a frame until below 0.3, where it stops.
TEST_F(SwordTailTest, SilhouetteBrakesEightPercentAFramePastItsMarkAndStopsBelowAThirdOfAPixel) {
    PlacePlayer(84, 1000); // centre straight below it: it never turns
    auto* shape = new SwordTailInWaterfallTask(100, -32, 0, 352, 20, nullptr);
    struct Step {
        int Frame;
        double Y, VelY;
        int32_t State;
    };
    const Step steps[] = {{61, 273.0, 5.0, 0},       {62, 277.6, 4.6, 0},       {63, 281.832, 4.232, 0},
                          {72, 307.5209, 1.9982, 0}, {94, 326.8300, 0.3191, 0}, {95, 326.8300, 0.0, 1}};
    int run = 0;
    for (const Step& s : steps) {
        h.RunFrames(s.Frame - run);
        run = s.Frame;
        EXPECT_NEAR(shape->PosY, s.Y, 1e-4) << s.Frame;
        EXPECT_NEAR(shape->VelY, s.VelY, 1e-4) << s.Frame;
        EXPECT_EQ(shape->State, s.State) << s.Frame;
        EXPECT_EQ(shape->Angle, 0.0);
    }
}

// It brakes once it is past the player's height less 32 and its own random offset, but never within 64 px of
// the strip's top.
TEST_F(SwordTailTest, SilhouetteBrakesNearThePlayersHeightButNotNearTheStripTop) {
    struct Case {
        int TopY, Offset;
        int FirstSlowFrame;
        double Y; // after that frame
    } cases[] = {{0, -20, 38, 157.6}, {0, 0, 42, 177.6}, {100, -20, 41, 172.6}};
    PlacePlayer(84, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.TopY << " " << c.Offset);
        auto* shape = new SwordTailInWaterfallTask(100, -32, c.TopY, 1000, 20, nullptr);
        shape->HeightOffset = c.Offset; // a random draw from -64 to 0
        h.RunFrames(c.FirstSlowFrame - 1);
        EXPECT_EQ(shape->VelY, 5.0);
        h.RunFrames(1);
        EXPECT_NEAR(shape->VelY, 4.6, 1e-9);
        EXPECT_NEAR(shape->PosY, c.Y, 1e-9);
        shape->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// The fish comes out only within 80 px of the view's sides, with a splash 32 px up and left of it.
TEST_F(SwordTailTest, SilhouetteLeavesTheWaterOnlyWithin80PixelsOfTheViewSides) {
    struct Case {
        int X;
        bool Fish;
    } cases[] = {{591, true}, {592, false}, {-79, true}, {-80, false}};
    PlacePlayer(400, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        auto* shape = new SwordTailInWaterfallTask(c.X, -32, 0, 352, 20, nullptr);
        ASSERT_TRUE(h.RunUntil([&] { return shape->DeadFlag != 0; }, 200));
        const double y = shape->PosY;
        auto fish = LiveFish(h);
        ASSERT_EQ(fish.size(), c.Fish ? 1u : 0u);
        auto* splash = h.FindTask<SplashWaterfallTask>();
        ASSERT_EQ(splash != nullptr, c.Fish);
        if (c.Fish) {
            EXPECT_EQ(splash->PosX, c.X - 32);
            EXPECT_EQ(splash->PosY, int(y) - 32);
            fish[0]->DeadFlag = 1;
            splash->DeadFlag = 1;
        }
        h.RunFrames(1);
    }
}

// A black silhouette at alpha 80, cut to its strip: over a grey backdrop it darkens the 64-px square it covers.
TEST(SwordTailDrawing, SilhouetteIsADarkSquareCutToItsStrip) {
    Harness h;
    Start(h, {32, 18, 0, 0, 23, false, {"enemy8"}});
    PlacePlayer(84, 1000);
    const uint32_t grey = 0xFFC8C8C8u, shade = 0xFF898989u; // 200 x 175 / 255
    new Backdrop(200, 200, 200);
    new SwordTailInWaterfallTask(100, 68, 100, 300, 20, nullptr);  // after a frame at y 73: rows 41..104
    new SwordTailInWaterfallTask(300, 230, 100, 250, 20, nullptr); // braking at once: y 234.6, rows 202..265
    h.RunFrames(1);
    struct Probe {
        int X, Y;
        uint32_t Colour;
    } probes[] = {
        {100, 99, grey},   {100, 100, shade}, {100, 104, shade}, {100, 105, grey},  {67, 102, grey},   {68, 102, shade},
        {131, 102, shade}, {132, 102, grey},  {300, 201, grey},  {300, 202, shade}, {300, 249, shade}, {300, 250, grey},
        {268, 230, shade}, {267, 230, grey},  {331, 230, shade}, {332, 230, grey},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(p.X, p.Y), p.Colour) << p.X << "," << p.Y;
}

// A whole life, the player right of it and below: the first dash straight down for 43 frames, 5 % slower a
// frame to below 1.5, 3 % slower while it spins a full clockwise turn, a rise at up to 2.5 to the player's
// height, a hover of 44 frames, a sweep that turns it toward the player, and a dash away at 3.5 until it is
// 160 px past the view's right side.
TEST_F(SwordTailTest, FishLivesItsWholeLifeOnAFixedPath) {
    PlacePlayer(300, 150);
    auto* fish = new SwordTailTask(240, 40, 0.0, nullptr);
    struct Step {
        int Frame;
        int32_t State;
        double X, Y, VelY, Angle;
    };
    const Step steps[] = {
        {53, 0, 240, 190.5, 3.5, 0},
        {54, 1, 240, 194.0, 3.5, 0},
        {70, 1, 240, 231.231577, 1.540443, 0},
        {71, 2, 240, 232.694998, 1.463421, 0},
        {80, 2, 240, 244.040213, 1.112538, 1.099557},
        {113, 2, 240, 266.846925, 0.407176, 6.283185},
        {114, 3, 240, 266.846925, 0, 0},
        {120, 3, 240, 260.546925, -1.8, 0},
        {165, 3, 240, 148.546925, -2.5, 0},
        {166, 4, 240, 146.046925, -2.5, 0},
        {170, 4, 240, 137.235972, -2.036266, 0},
        {209, 4, 240, 108.232499, 0, 0},
        {210, 5, 240, 108.232499, 0, 0},
        {220, 5, 240, 108.232499, 0, -0.314159},
        {238, 5, 240, 108.232499, 0, -0.942478},
        {239, 0, 240, 108.232499, 0, -0.942478},
        {250, 0, 245.663119, 112.346996, 2.057248, -0.942478},
        {400, 0, 670.397041, 420.934253, 2.057248, -0.942478},
    };
    int run = 0;
    for (const Step& s : steps) {
        h.RunFrames(s.Frame - run);
        run = s.Frame;
        ASSERT_FALSE(fish->DeadFlag) << s.Frame;
        EXPECT_EQ(fish->State, s.State) << s.Frame;
        EXPECT_NEAR(fish->PosX, s.X, 1e-6) << s.Frame;
        EXPECT_NEAR(fish->PosY, s.Y, 1e-6) << s.Frame;
        EXPECT_NEAR(fish->VelY, s.VelY, 1e-6) << s.Frame;
        EXPECT_NEAR(fish->Angle, s.Angle, 1e-6) << s.Frame;
    }
    h.RunFrames(1);
    EXPECT_FALSE(fish->DeadFlag) << "it looks where it was before it moves on to x 673.2";
    h.RunFrames(1);
    EXPECT_TRUE(fish->DeadFlag);
}

// The fish of the whole-life path over black, with an "enemy8" sheet whose every pixel names its source.
TEST(SwordTailDrawing, FishDrawsItsPulsingTailUnderItsBodyAndFinsBesideItWhileLevel) {
    using StageEnemyFixture::SheetPixel;
    Harness h;
    Start(h, {32, 18, 0, 0, 23, false, {"enemy8"}});
    PlacePlayer(300, 150);
    auto* fish = new SwordTailTask(240, 40, 0.0, nullptr);
    constexpr uint32_t Black = 0xFF000000u;
    // Dashing head down at frame 20 (tail scaled 0.9) and 22 (full size): the tail (120, 64) 24 x 96 turns about
    // its root 24 px above the centre; the body (64, 0) 64 x 64 covers its lower half.
    struct TailLook {
        int Frame;
        double Scale;
    } tails[] = {{20, 0.9}, {22, 1.0}};
    int run = 0;
    for (const TailLook& t : tails) {
        h.RunFrames(t.Frame - run);
        run = t.Frame;
        ASSERT_EQ(fish->TailLength, 120);
        const int x = int(fish->PosX), y = int(fish->PosY), rootY = y - 24;
        auto tail = [&](int dx, int dy) {
            const int u = int((dx + 0.5) * (1.0 / t.Scale) + 12.0), v = int((dy + 0.5) * (1.0 / t.Scale) + 48.0);
            return SheetPixel(120 + u, 64 + v);
        };
        for (auto [dx, dy] : {std::pair{0, -10}, {-10, -20}, {9, -30}, {2, -40}})
            EXPECT_EQ(h.Pixel(x + dx, rootY + dy), tail(dx, dy)) << t.Frame << ": " << dx << "," << dy;
        const int reach = t.Scale < 1.0 ? 11 : 12; // pixels left of the root's column the tail covers
        EXPECT_NE(h.Pixel(x - reach, rootY - 20), Black) << t.Frame;
        EXPECT_EQ(h.Pixel(x - reach - 1, rootY - 20), Black) << t.Frame;
        EXPECT_EQ(h.Pixel(x + reach, rootY - 20), Black) << t.Frame;
        for (auto [dx, dy] : {std::pair{-32, -32}, {31, -32}, {-32, 31}, {31, 31}, {5, 0}})
            EXPECT_EQ(h.Pixel(x + dx, y + dy), SheetPixel(64 + 32 + dx, 32 + dy)) << t.Frame << ": " << dx << "," << dy;
    }
    // Rising upright at frame 130: the body (0, 0), fins (224, 64) 24 x 16 at 17 px right of the centre and,
    // mirrored, 41 px left of it, 8 px above it.
    h.RunFrames(130 - run);
    ASSERT_EQ(fish->FinX, 224);
    const int x = int(fish->PosX), y = int(fish->PosY);
    struct Probe {
        int X, Y;
        uint32_t Colour;
    } probes[] = {
        {x + 17, y - 8, SheetPixel(224, 64)},
        {x + 40, y + 7, SheetPixel(247, 79)},
        {x + 41, y, Black},
        {x - 41, y - 8, SheetPixel(247, 64)},
        {x - 18, y + 7, SheetPixel(224, 79)},
        {x - 42, y, Black},
        {x + 40, y - 9, Black},
        {x + 40, y + 8, Black},
        {x, y, SheetPixel(32, 32)},
        {x - 32, y - 32, SheetPixel(0, 0)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(p.X, p.Y), p.Colour) << p.X - x << "," << p.Y - y;
}

// Each of the six types sends its silhouettes on a phase of its own and then once a period.
TEST_F(SwordTailTest, EachGeneratorTypeSendsOnItsOwnPhaseAndPeriod) {
    struct Case {
        int Type;
        int First, Second; // the frames of its first two silhouettes
    } cases[] = {{0, 10, 330}, {1, 170, 490}, {2, 10, 410}, {3, 210, 610}, {4, 10, 530}, {5, 270, 790}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        auto* generator = new SwordTailGeneratorTask(200, 100, 400, 20, c.Type);
        std::vector<int> sent;
        for (int frame = 0; frame <= c.Second; ++frame) {
            h.RunFrames(1);
            for (auto* shape : h.Tasks<SwordTailInWaterfallTask>()) {
                if (!shape->DeadFlag)
                    sent.push_back(frame);
                shape->DeadFlag = 1; // gone before it could leave the water
            }
        }
        EXPECT_EQ(sent, (std::vector<int>{c.First, c.Second}));
        generator->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// It turns toward a point 8 px below the player's top, at the player's centre, once that point lies more than a
// turn step (9 degrees) off its facing: here 15.917 px aside and 100 or 101 px below it.
TEST_F(SwordTailTest, SilhouetteAimsAtAPoint8PixelsBelowThePlayersTop) {
    struct Case {
        double PlayerY;
        bool Turns;
    } cases[] = {{196.6, true}, {197.6, false}};
    for (const Case& c : cases) {
        PlacePlayer(99.917, c.PlayerY);
        auto* shape = new SwordTailInWaterfallTask(100, 100, 0, 150, 20, nullptr); // braking at once
        h.RunFrames(1);
        ASSERT_EQ(shape->Angle, 0.0) << "not yet below 4.5";
        ASSERT_EQ(shape->PosY, 104.6);
        h.RunFrames(1);
        EXPECT_NEAR(std::fabs(shape->Angle), c.Turns ? Pi / 20 : 0.0, 1e-12) << c.PlayerY;
        shape->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// The random offset of the height it brakes at runs over -64..0, both ends included.
TEST_F(SwordTailTest, SilhouettesDrawTheirHeightOffsetsFromMinus64To0) {
    int lowest = 1000, highest = -1000;
    for (int batch = 0; batch < 20; ++batch) {
        for (int i = 0; i < 50; ++i) {
            auto* shape = new SwordTailInWaterfallTask(100, 100, 0, 352, 20, nullptr);
            lowest = std::min(lowest, shape->HeightOffset);
            highest = std::max(highest, shape->HeightOffset);
            shape->DeadFlag = 1;
        }
        h.RunFrames(1);
    }
    EXPECT_EQ(lowest, -64);
    EXPECT_EQ(highest, 0);
}

// Exactly on its mark, 80 px above the strip's bottom, it does not brake yet.
TEST_F(SwordTailTest, SilhouetteExactlyOnItsMarkKeepsItsSpeed) {
    PlacePlayer(84, 1000);
    auto* shape = new SwordTailInWaterfallTask(100, -28, 0, 352, 20, nullptr);
    h.RunFrames(60);
    ASSERT_EQ(shape->PosY, 272.0);
    h.RunFrames(1);
    EXPECT_EQ(shape->VelY, 5.0);
    EXPECT_EQ(shape->PosY, 277.0);
    h.RunFrames(1);
    EXPECT_NEAR(shape->VelY, 4.6, 1e-12);
}

// When the spin ends the tail shrinks by 24 every second frame: 120 at frame 114, gone at frame 123.
TEST_F(SwordTailTest, TailShrinksOneStepEverySecondFrameOnceTheSpinEnds) {
    PlacePlayer(300, 150);
    auto* fish = new SwordTailTask(240, 40, 0.0, nullptr);
    h.RunFrames(113);
    std::vector<int32_t> lengths;
    for (int n = 114; n <= 124; ++n) {
        h.RunFrames(1);
        lengths.push_back(fish->TailLength);
    }
    EXPECT_EQ(lengths, (std::vector<int32_t>{120, 96, 96, 72, 72, 48, 48, 24, 24, 0, 0}));
    EXPECT_EQ(fish->State, SwordTailTask::Rise);
}

// The silhouette keeps its sheet's see-through texels and faces as the sheet does: a sheet whose fish has its
// left 16 columns see-through leaves the left 16 columns of the square untouched, not the right ones.
TEST(SwordTailDrawing, SilhouetteKeepsTheSheetsSeeThroughTexelsUnmirrored) {
    Harness h;
    std::vector<std::pair<int, int>> holes;
    for (int y = 0; y < 64; ++y)
        for (int x = 128; x < 144; ++x)
            holes.push_back({x, y});
    WriteCoordinateSheet(h, "enemy8", 256, 256, holes);
    Start(h, {32, 18, 0, 0, 23, false, {"enemy8"}});
    PlacePlayer(184, 1000); // centre straight below: it never turns
    const uint32_t grey = 0xFFC8C8C8u, shade = 0xFF898989u;
    new Backdrop(200, 200, 200);
    new SwordTailInWaterfallTask(200, 100, 0, 288, 20, nullptr); // after a frame at y 105: columns 168..231
    h.RunFrames(1);
    struct Probe {
        int X;
        uint32_t Colour;
    } probes[] = {{167, grey},  {168, grey},  {183, grey},  {184, shade},
                  {215, shade}, {216, shade}, {231, shade}, {232, grey}};
    for (const Probe& p : probes)
        for (int y : {74, 105, 136})
            EXPECT_EQ(h.Pixel(p.X, y), p.Colour) << p.X << "," << y;
}

// A hovering fish goes once its 56-px square lies wholly outside the view; one whose edge still touches the view
// hovers its 44 frames and sweeps its tail. Straight down from x, the first dash never moves it sideways.
TEST_F(SwordTailTest, HoveringFishGoesOnlyOnceItsSquareHasLeftTheView) {
    struct Case {
        int X;
        bool Sweeps;
    } cases[] = {{-29, false}, {-28, true}, {540, true}, {541, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        PlacePlayer(300, 150);
        new SwordTailTask(c.X, 40, 0.0, nullptr);
        int32_t last = -1;
        int hoverFrames = 0;
        for (int frame = 0; frame < 400; ++frame) {
            h.RunFrames(1);
            auto fish = LiveFish(h);
            if (fish.empty())
                break;
            ASSERT_EQ(fish[0]->PosX, c.X);
            last = fish[0]->State;
            hoverFrames += last == SwordTailTask::Hover;
            if (last == SwordTailTask::TailSweep)
                break;
        }
        EXPECT_EQ(last, c.Sweeps ? SwordTailTask::TailSweep : SwordTailTask::Hover);
        EXPECT_EQ(hoverFrames, c.Sweeps ? 44 : 1);
        for (auto* fish : LiveFish(h))
            fish->DeadFlag = 1;
        h.RunFrames(2);
    }
}

// Struck while it rises upright, it shows its head-down body (64, 0), straight, whether knocked down or
// stunned; and its hook point is the 32-px square over the top of its body.
TEST(SwordTailDrawing, StruckFishShowsItsHeadDownBodyAndHooksAtTheTopOfIt) {
    using StageEnemyFixture::SheetPixel;
    struct Case {
        int AttackId;
        int32_t State;
    } cases[] = {{10, 10}, {20, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AttackId);
        Harness h;
        Start(h, {32, 18, 0, 0, 23, false, {"enemy8"}});
        PlacePlayer(300, 150);
        auto* fish = new SwordTailTask(240, 40, 0.0, nullptr);
        h.RunFrames(130);
        ASSERT_EQ(fish->State, SwordTailTask::Rise);
        EXPECT_EQ(fish->HookX, int(fish->PosX) - 16);
        EXPECT_EQ(fish->HookY, int(fish->PosY) - 24);
        EXPECT_EQ(fish->HookSize, 32);
        Strike(fish, c.AttackId);
        h.RunFrames(1);
        ASSERT_EQ(fish->State, c.State);
        // Past the white flash of the blow, on a frame its blinking shows it.
        ASSERT_TRUE(h.RunUntil([&] { return fish->FlashTimer == 0 && fish->DrawLayer != 0; }, 20));
        ASSERT_EQ(fish->State, c.State);
        ASSERT_EQ(fish->Angle, 0.0);
        const int x = int(fish->PosX), y = int(fish->PosY);
        for (auto [dx, dy] : {std::pair{-32, -32}, {31, -32}, {-32, 31}, {31, 31}, {5, 0}})
            EXPECT_EQ(h.Pixel(x + dx, y + dy), SheetPixel(64 + 32 + dx, 32 + dy)) << dx << "," << dy;
    }
}

// The tail keeps its sheet's see-through texels: where the tail's texels are black the backdrop shows.
TEST(SwordTailDrawing, TailKeepsTheSheetsSeeThroughTexels) {
    Harness h;
    std::vector<std::pair<int, int>> holes;
    for (int y = 64; y < 96; ++y)
        for (int x = 120; x < 132; ++x)
            holes.push_back({x, y});
    WriteCoordinateSheet(h, "enemy8", 256, 256, holes);
    Start(h, {32, 18, 0, 0, 23, false, {"enemy8"}});
    PlacePlayer(300, 150);
    const uint32_t grey = 0xFFC8C8C8u;
    new Backdrop(200, 200, 200);
    auto* fish = new SwordTailTask(240, 40, 0.0, nullptr);
    h.RunFrames(22); // dashing head down, the tail at full size: texel (132 + dx, 112 + dy) at (x + dx, root + dy)
    ASSERT_EQ(fish->TailLength, 120);
    const int x = int(fish->PosX), rootY = int(fish->PosY) - 24;
    struct Probe {
        int Dx, Dy;
        uint32_t Colour;
    } probes[] = {{-12, -48, grey},
                  {-1, -17, grey},
                  {-6, -30, grey},
                  {0, -30, SheetTexel(132, 82)},
                  {11, -48, SheetTexel(143, 64)},
                  {-6, -16, SheetTexel(126, 96)}};
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(x + p.Dx, rootY + p.Dy), p.Colour) << p.Dx << "," << p.Dy;
}
