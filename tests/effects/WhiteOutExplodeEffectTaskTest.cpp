/*
 * Drives the white-out effect inside a boss scene and checks its alpha curve, its pixels, the
 * update on which it dies, and the camera lock it writes to the current map. Alpha rises over
 * WhiteFadeIn frames, holds for WhiteHold frames, then falls over WhiteFadeOut frames, and a zero
 * fade length jumps at once. WhiteLocksView decides whether ScrollLock is touched. The third test
 * shows the effect surviving a kept map switch and locking the next map's camera.
 */
#include "effects/WhiteOutExplodeEffectTask.h"

#include "core/MapData.h"
#include "core/TaskTables.h"
#include "tests/bosses/BossScene.h"

#include <gtest/gtest.h>

#include <utility>

TEST(WhiteOutExplodeEffectTask, TheHelicoptersWhiteOutIsWhiteAtOnceHoldsAndFadesOverNinetyFrames) {
    BossScene s;
    ASSERT_TRUE(s.Scene.WaitForFadeIn());
    auto* white = new WhiteOutExplodeEffectTask();
    EXPECT_EQ(white->TaskTable, TableGeneral);
    EXPECT_EQ(white->DrawLayer, 4);
    EXPECT_EQ(white->Persistent, 1);
    EXPECT_EQ(white->PosX, 0);
    EXPECT_EQ(white->WhiteAlpha, 0.0);
    EXPECT_EQ(white->WhiteFadeIn, 0);
    EXPECT_EQ(white->WhiteHold, 20);
    EXPECT_EQ(white->WhiteFadeOut, 90);
    EXPECT_EQ(white->WhiteLocksView, 1);

    for (int update = 1; update <= 111; ++update) {
        s.Step();
        // 21 frames of full white, then 90 of fading.
        double alpha = update <= 21 ? 255.0 : 255.0 - 255.0 / 90 * (update - 21);
        EXPECT_NEAR(white->WhiteAlpha, std::max(alpha, 0.0), 1e-9) << update;
        EXPECT_EQ(white->DeadFlag, 0) << update;
        // The lock stays 15 while white is showing and becomes 1 at update 111, where alpha first
        // hits 0.
        uint8_t lock = update < 111 ? 15 : 1; // 1 from the update at which the alpha reaches 0
        EXPECT_EQ(Current().ScrollLock, lock) << update;
        if (update <= 21) {
            // The whole surface, corner to corner.
            for (auto [x, y] :
                 {std::pair{0, 0}, std::pair{10, 10}, std::pair{511, 0}, std::pair{0, 287}, std::pair{511, 287}})
                EXPECT_EQ(s.H().Pixel(x, y), 0xFFFFFFFFu) << update << " at " << x << ", " << y;
        }
    }
    // Once the fade ends, the black background shows again.
    EXPECT_EQ(s.H().Pixel(10, 10), 0xFF000000u);
    s.Step();
    EXPECT_EQ(white->DeadFlag, 1) << "it lives 112 frames";
    EXPECT_EQ(Current().ScrollLock, 1);
}

TEST(WhiteOutExplodeEffectTask, ZeroFadeFramesMeanAtOnce) {
    struct Case {
        int FadeIn, Hold, FadeOut;
        std::vector<double> Alphas; // after each update, until it dies
    };
    // With fade-in 4, alpha climbs by 255/4 = 63.75 each update to 255, holds for one more update,
    // and the effect dies on the update after that.
    const Case cases[] = {
        {0, 1, 0, {255, 255}},
        {4, 0, 0, {63.75, 127.5, 191.25, 255, 255}},
        {0, 0, 2, {255, 127.5, 0}},
        {1, 0, 1, {255, 255, 0}}, // one frame is a step of its own, not "at once"
    };
    for (const Case& c : cases) {
        BossScene s;
        auto* white = new WhiteOutExplodeEffectTask();
        white->WhiteFadeIn = c.FadeIn;
        white->WhiteHold = c.Hold;
        white->WhiteFadeOut = c.FadeOut;
        white->WhiteLocksView = 0;
        for (double alpha : c.Alphas) {
            s.Step();
            EXPECT_NEAR(white->WhiteAlpha, alpha, 1e-9) << c.FadeIn << "," << c.Hold << "," << c.FadeOut;
            EXPECT_EQ(white->DeadFlag, 0);
        }
        s.Step();
        EXPECT_EQ(white->DeadFlag, 1) << c.FadeIn << "," << c.Hold << "," << c.FadeOut;
        EXPECT_EQ(Current().ScrollLock, 0) << "without its lock flag it leaves the camera alone";
    }
}

TEST(WhiteOutExplodeEffectTask, LivesOnThroughTheKeptSwitchAndHoldsTheNextMapsCamera) {
    BossScene s;
    auto* white = new WhiteOutExplodeEffectTask();
    s.Step(10);
    s.KeptSwitch();
    ASSERT_EQ(s.H().FindTask<WhiteOutExplodeEffectTask>(), white);
    // The new map starts with its own ScrollLock, and only the effect's next update rewrites it to
    // 15.
    EXPECT_EQ(Current().ScrollLock, 0) << "the next map's own lock, until the white-out's next update";
    s.Step();
    EXPECT_EQ(Current().StageValue, 31);
    EXPECT_EQ(Current().ScrollLock, 15);
    EXPECT_TRUE(s.H().RunUntil([&] { return s.H().FindTask<WhiteOutExplodeEffectTask>() == nullptr; }, 120));
    EXPECT_EQ(Current().ScrollLock, 1);
}
