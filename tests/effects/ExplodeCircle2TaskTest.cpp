#include "effects/ExplodeCircle2Task.h"
#include "effects/FireEffectTask.h"

#include "core/Geometry.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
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
    for (int frame = 0; frame < 8; ++frame) {
        UpdateAll();
        EXPECT_EQ(flash->FlashAlpha, 248 - 32 * frame) << frame;
        EXPECT_EQ(flash->Width, 21 + frame) << frame;
        EXPECT_EQ(flash->State, 0);
    }
    UpdateAll();
    EXPECT_EQ(flash->FlashAlpha, 0);
    EXPECT_EQ(flash->State, 1);
    EXPECT_EQ(flash->Frame, 0);
    EXPECT_FALSE(flash->DeadFlag);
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
    for (const auto& c : cases) {
        Reset();
        SeedRandom(4357);
        auto* flash = new ExplodeCircle2Task(200, 100, 20, 14, 4, c.interval);
        EXPECT_EQ(flash->BurstInterval, c.interval < 1 ? 1 : c.interval);
        for (int frame = 0; frame < 9; ++frame)
            UpdateAll();
        std::vector<int> burstFrames;
        size_t before = 0;
        for (int frame = 0; frame < 20 && !flash->DeadFlag; ++frame) {
            UpdateAll();
            size_t now = Fires().size();
            if (now > before)
                burstFrames.push_back(frame);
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

TEST_F(ExplodeCircle2TaskTest, FlashIsDrawnOnlyWhileItHasAlpha) {
    int target = CreateOffscreenImage(64, 64, 0);
    SetDrawTarget(target);
    ScrollX = 170;
    ScrollY = 70;
    auto* flash = new ExplodeCircle2Task(200, 100, 10, 14, 0, 1);
    int w = 0, h = 0;
    for (int frame = 0; frame < 9; ++frame) {
        flash->Update();
        ClearDrawTarget();
        flash->Draw();
        const uint32_t* pixels = HeadlessImagePixels(target, &w, &h);
        uint32_t centre = pixels[30 * w + 30];
        if (frame < 8)
            EXPECT_NE(centre, 0xFF000000u) << frame;
        else
            EXPECT_EQ(centre, 0xFF000000u) << frame;
    }
    ReleaseHandle(target);
}
