/*
 * Tests the flash effect. Its white disc grows and fades over eight updates, then a second state
 * spawns fire effects at a fixed interval inside a square around its centre, and after that the
 * task dies. Fires() scans the general task table for those spawned fires, so each case must start
 * from an emptied table.
 */
#include "effects/ExplodeCircle2Task.h"
#include "effects/FireEffectTask.h"

#include "core/Geometry.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Walks the general table slot by slot; the test later reads the last element as the newest burst.
std::vector<FireEffectTask*> Fires() {
    std::vector<FireEffectTask*> fires;
    for (int slot = 0; slot < TaskCounts[TableGeneral]; ++slot)
        if (auto* fire = dynamic_cast<FireEffectTask*>(TaskTables[TableGeneral][slot]))
            fires.push_back(fire);
    return fires;
}
} // namespace

class ExplodeCircle2TaskTest : public TaskTest {};

TEST_F(ExplodeCircle2TaskTest, WithoutBurstsItFlashesEightFramesAndEndsTwoFramesLater) {
    auto* flash = new ExplodeCircle2Task(200, 100, 20, 14, 0, 3);
    EXPECT_EQ(flash->TaskTable, TableGeneral);
    EXPECT_EQ(flash->DrawLayer, 14);
    EXPECT_EQ(flash->Persistent, 0);
    // Alpha falls from 248 by 32 per update while the width grows by one from the radius of 20, so
    // after update 8 alpha is 24 and width 28.
    for (int frame = 0; frame < 8; ++frame) {
        UpdateAll();
        EXPECT_EQ(flash->FlashAlpha, 248 - 32 * frame) << frame;
        EXPECT_EQ(flash->Width, 21 + frame) << frame;
        EXPECT_EQ(flash->State, 0);
    }
    // The ninth update takes alpha to 0, which switches to state 1 with Frame reset.
    UpdateAll();
    EXPECT_EQ(flash->FlashAlpha, 0);
    EXPECT_EQ(flash->State, 1);
    EXPECT_EQ(flash->Frame, 0);
    EXPECT_FALSE(flash->DeadFlag);
    // With zero bursts, state 1 lasts a single update before the task dies.
    UpdateAll();
    EXPECT_TRUE(flash->DeadFlag);
    EXPECT_TRUE(Fires().empty());
}

TEST_F(ExplodeCircle2TaskTest, BurstsFallOnTheirIntervalInsideTheSquareApartFromEachOther) {
    struct Case {
        int interval;
        std::vector<int> burstFrames; // state-1 frames that build a fire
    };
    const Case cases[] = {
        {3, {0, 3, 6, 9}},
        {1, {0, 1, 2, 3}},
        {0, {0, 1, 2, 3}}, // raised to 1: a burst on every frame
        {-4, {0, 1, 2, 3}},
    };
    // Each case resets the tables and reseeds the random source, so fire positions repeat from run
    // to run.
    for (const auto& c : cases) {
        Reset();
        SeedRandom(4357);
        auto* flash = new ExplodeCircle2Task(200, 100, 20, 14, 4, c.interval);
        EXPECT_EQ(flash->BurstInterval, c.interval < 1 ? 1 : c.interval);
        // Nine updates finish the flash, so the loop below counts only state-1 frames.
        for (int frame = 0; frame < 9; ++frame)
            UpdateAll();
        std::vector<int> burstFrames;
        size_t before = 0;
        for (int frame = 0; frame < 20 && !flash->DeadFlag; ++frame) {
            UpdateAll();
            size_t now = Fires().size();
            if (now > before)
                burstFrames.push_back(frame);
            // An update may add at most one fire.
            EXPECT_LE(now, before + 1);
            before = now;
        }
        EXPECT_TRUE(flash->DeadFlag);
        EXPECT_EQ(burstFrames, c.burstFrames) << "interval " << c.interval;
        EXPECT_EQ(flash->BurstsLeft, 0);

        // The radius grew to 29 during the flash: the square is 171..228 x 71..128; a fire sits 16 px up and left.
        std::vector<FireEffectTask*> fires = Fires();
        ASSERT_EQ(fires.size(), 4u);
        for (size_t i = 0; i < fires.size(); ++i) {
            int x = int(fires[i]->PosX) + 16;
            int y = int(fires[i]->PosY) + 16;
            EXPECT_GE(x, 171);
            EXPECT_LT(x, 229);
            EXPECT_GE(y, 71);
            EXPECT_LT(y, 129);
            EXPECT_EQ(fires[i]->DrawLayer, 14);
        }
        // The last burst's offset is remembered in HitX/HitY.
        EXPECT_EQ(flash->HitX, int(fires.back()->PosX) + 16 - 171);
        EXPECT_EQ(flash->HitY, int(fires.back()->PosY) + 16 - 71);
    }
}

TEST_F(ExplodeCircle2TaskTest, FlashIsAWhiteDiscAddedAtItsAlphaWhileItHasAlpha) {
    int target = CreateOffscreenImage(64, 64, 0);
    SetDrawTarget(target);
    ScrollX = 170;
    ScrollY = 70;
    // Scroll is subtracted from the map position: 200 - 170 = 30 and 100 - 70 = 30.
    auto* flash = new ExplodeCircle2Task(200, 100, 10, 14, 0, 1); // its centre lands at (30, 30)
    int w = 0, h = 0;
    // The grey the disc adds to black after each update (its radius grows from 11 by one each frame), at the
    // centre, on its rim, and just outside it.
    const int grey[9] = {248, 216, 184, 152, 120, 88, 56, 24, 0};
    for (int frame = 0; frame < 9; ++frame) {
        flash->Update();
        ClearDrawTarget();
        flash->Draw();
        const uint32_t* pixels = HeadlessImagePixels(target, &w, &h);
        // The grey goes into all three channels with opaque alpha, so 248 gives 0xFFF8F8F8; the
        // target is cleared to black before each draw.
        uint32_t lit = 0xFF000000u | uint32_t(grey[frame]) * 0x010101u;
        // The radius stops at 18 after the eighth update, because the flash state has ended.
        int rim = std::min(11 + frame, 18);
        EXPECT_EQ(pixels[30 * w + 30], lit) << frame;
        EXPECT_EQ(pixels[30 * w + 30 + rim - 1], lit) << frame;
        EXPECT_EQ(pixels[(30 - rim + 1) * w + 30], lit) << frame;
        // One pixel beyond the rim must stay untouched black; the rim pixel itself is not checked.
        EXPECT_EQ(pixels[30 * w + 30 + rim + 1], 0xFF000000u) << frame;
        EXPECT_EQ(pixels[(30 + rim + 1) * w + 30], 0xFF000000u) << frame;
    }
    ReleaseHandle(target);
}
