// The dark shape of a jumping man falling inside the waterfall, until it turns into a jumping man.
#include "enemies/JumpManInWaterfallTask.h"

#include "core/TaskTables.h"
#include "effects/SplashWaterfallTask.h"
#include "enemies/JumpManTask.h"
#include "tests/enemies/WaterfallScene.h"
#include "tests/gimmicks/GimmickScene.h"

using namespace WaterfallScene;

TEST(JumpManInWaterfallTask, WaitsItsDelayFallsAt5SlowsBelowTheStopLineAndBecomesAJumpManWithASplash) {
    Harness h;
    Start(h, {});
    PlacePlayer(400, 100);
    auto* shape = new JumpManInWaterfallTask(120, 7, 8, 9, 3);
    EXPECT_EQ(shape->TaskTable, TableGeneral);
    EXPECT_EQ(shape->DrawLayer, 20);
    EXPECT_EQ(shape->PosX, 120);
    EXPECT_EQ(shape->PosY, -64);
    EXPECT_EQ(shape->ShadeAlpha, 80);
    EXPECT_EQ(shape->ShadeBright, 0);
    h.RunFrames(3);
    EXPECT_EQ(shape->FallDelay, 0);
    EXPECT_EQ(shape->PosY, -64) << "still while it waits";
    double y = -64;
    while (y + 64 <= 288) {
        h.RunFrames(1);
        y += 5;
        ASSERT_EQ(shape->PosY, y);
    }
    // Its bottom has passed the stop line: from the next frame it slows by 0.92 a frame until below 0.3.
    double vy = 5;
    int slowFrames = 0;
    while (vy >= 0.3) {
        vy *= 0.92;
        if (vy >= 0.3)
            y += vy;
        ++slowFrames;
    }
    h.RunFrames(slowFrames);
    EXPECT_EQ(shape->State, JumpManInWaterfallTask::Emerge);
    EXPECT_NEAR(shape->PosY, y, 1e-9);
    h.RunFrames(4);
    EXPECT_TRUE(h.Tasks<JumpManTask>().empty());
    h.RunFrames(1);
    EXPECT_TRUE(shape->DeadFlag);
    auto* jumper = h.FindTask<JumpManTask>();
    ASSERT_NE(jumper, nullptr);
    EXPECT_EQ(jumper->FromWaterfall, 1);
    EXPECT_EQ(jumper->ArrivalKind, JumpManTask::Dropped);
    EXPECT_EQ(jumper->LiveCounter, nullptr);
    auto* splash = h.FindTask<SplashWaterfallTask>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->PosX, 120 + 24 - 32);
    EXPECT_EQ(splash->PosY, int(y) + 4);
    EXPECT_EQ(splash->DrawLayer, 13);
}

// Behind the water the falling man is a 48 x 64 shade: his picture darkened to black at alpha 80.
TEST(JumpManInWaterfallTask, FallsAsADarkShadeOfHisOwnSize) {
    Harness h;
    Start(h, {32, 18, 0, 0, 23, false, {"enemy3"}});
    PlacePlayer(400, 100);
    const uint32_t grey = 0xFFC8C8C8u, shade = 0xFF898989u; // 200 x 175 / 255
    new Backdrop(200, 200, 200);
    new JumpManInWaterfallTask(120, 0, 0, 0, 0);
    h.RunFrames(20); // 20 steps of 5 from y -64: rows 36..99
    struct Probe {
        int X, Y;
        uint32_t Colour;
    } probes[] = {
        {119, 60, grey}, {120, 60, shade}, {167, 60, shade}, {168, 60, grey},
        {140, 35, grey}, {140, 36, shade}, {140, 99, shade}, {140, 100, grey},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(p.X, p.Y), p.Colour) << p.X << "," << p.Y;
}
