/*
 * Checks the image effect that shrinks and fades until its scale or its alpha runs out, and then
 * ends. Its constructor takes a position, a sheet, a cell and its size, per-update shrink and
 * alpha steps, a flip flag, a blend mode, a starting alpha and a tint. It is tinted only when a
 * channel is below 255, and it draws its cell centred on its position less the scroll.
 */
#include "effects/ShrinkGraphicEffectTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
class ShrinkGraphicEffectTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};

// Returns the number of the update on which the task died, or -1 if it lives through limit
// updates.
int UpdatesUntilDead(Character* task, int limit) {
    for (int n = 1; n <= limit; ++n) {
        task->Update();
        if (task->DeadFlag)
            return n;
    }
    return -1;
}
} // namespace

TEST_F(ShrinkGraphicEffectTaskTest, EndsWhenItsScaleOrItsAlphaRunsOut) {
    struct Case {
        double ShrinkStep;
        int AlphaStep, Alpha, Updates;
        double FinalScale;
        int FinalAlpha; // a step of 0 keeps the alpha it was given
    };
    // The steps divide the starting values: 160 / 8 gives 20 updates, and 1.0 less 0.1 eleven
    // times ends at a scale held at 0.
    const Case cases[] = {
        {0.05, 8, 160, 20, 0.0, 0},  // the bullet trail: its alpha runs out first
        {0.1, 0, 160, 11, 0.0, 160}, // only the scale shrinks: 1.0 goes below 0 on the eleventh step
        {0.0, 16, 255, 16, 1.0, 0},  // only the alpha: 255 - 16 * 16 is below 1
    };
    for (const Case& c : cases) {
        auto* trail = new ShrinkGraphicEffectTask(100, 50, 0, 0, 192, 16, 16, 18, c.ShrinkStep, c.AlphaStep, 0, 0.0, 2,
                                                  c.Alpha, 255, 255, 255);
        EXPECT_EQ(UpdatesUntilDead(trail, 1000), c.Updates) << c.ShrinkStep << " " << c.AlphaStep;
        EXPECT_NEAR(trail->ShrinkScale, c.FinalScale, 1e-9) << c.ShrinkStep << " " << c.AlphaStep;
        EXPECT_EQ(trail->ShrinkAlpha, c.FinalAlpha) << c.ShrinkStep << " " << c.AlphaStep;
    }
}

TEST_F(ShrinkGraphicEffectTaskTest, ImageWithNeitherStepPositiveStillFadesOut) {
    // With both steps at 0, the alpha of 40 still runs out, taking 40 updates.
    auto* stuck = new ShrinkGraphicEffectTask(0, 0, 0, 0, 0, 16, 16, 18, 0.0, 0, 0, 0.0, 1, 40, 255, 255, 255);
    EXPECT_EQ(UpdatesUntilDead(stuck, 1000), 40);
}

TEST_F(ShrinkGraphicEffectTaskTest, IsTintedOnlyWhenAChannelIsBelowFull) {
    struct Case {
        int R, G, B;
        uint8_t Tinted;
    };
    const Case cases[] = {{255, 255, 255, 0}, {99, 115, 156, 1}, {255, 254, 255, 1}};
    for (const Case& c : cases) {
        auto* image = new ShrinkGraphicEffectTask(0, 0, 0, 0, 0, 16, 16, 18, 0.1, 8, 0, 0.0, 2, 160, c.R, c.G, c.B);
        EXPECT_EQ(image->Tinted, c.Tinted);
        EXPECT_EQ(image->TaskTable, TableGeneral);
        EXPECT_EQ(image->ShrinkScale, 1.0);
    }
}

TEST_F(ShrinkGraphicEffectTaskTest, DrawsItsCellCentredInTheViewTintedAndFlippedAsAskedKeepingClearPartsClear) {
    // A sheet of clear texels with one red texel 3 px right of and 2 px below the cell's corner.
    int sheet = CreateOffscreenImage(32, 32, 1);
    int w = 0, h = 0;
    uint32_t* texels = const_cast<uint32_t*>(HeadlessImagePixels(sheet, &w, &h));
    std::fill(texels, texels + w * h, 0u);
    // The cell starts at (0, 16), so this texel sits at (3, 2) within it.
    texels[(16 + 2) * w + 3] = 0xFFFF0000u;
    int target = CreateOffscreenImage(96, 96, 0);
    SetDrawTarget(target);
    uint32_t* pixels = const_cast<uint32_t*>(HeadlessImagePixels(target, &w, &h));
    const uint32_t background = 0xFF102030u;
    ScrollX = 100;
    ScrollY = 50;
    struct Case {
        uint8_t Flip;
        int R, G, B;
        int RedX;       // where the red texel lands on row 54
        uint32_t Shown; // as what colour
    };
    // Mirroring moves the texel from column 52 + 3 to 52 + 15 - 3 = 64, and the tint scales red
    // 255 by 99 / 255, which gives 0x63.
    const Case cases[] = {
        {0, 255, 255, 255, 55, 0xFFFF0000u},
        {1, 255, 255, 255, 64, 0xFFFF0000u},
        {0, 99, 115, 156, 55, 0xFF630000u},
    };
    for (const Case& c : cases) {
        // Its centre at (160, 110) lands at (60, 60): the 16 x 16 cell covers 52..67.
        auto* image = new ShrinkGraphicEffectTask(160, 110, sheet, 0, 16, 16, 16, 18, 0.05, 8, c.Flip, 0.0, BlendAlpha,
                                                  255, c.R, c.G, c.B);
        std::fill(pixels, pixels + w * h, background);
        image->Draw();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pixels[y * w + x], x == c.RedX && y == 54 ? c.Shown : background)
                    << "flip " << int(c.Flip) << " tint " << c.R << " at " << x << ", " << y;
        image->DeadFlag = 1;
    }
    // The tint may have changed the shared brightness, so it is put back to full along with the
    // scroll.
    SetBrightness(255, 255, 255);
    ScrollX = ScrollY = 0;
    ReleaseHandle(target);
    ReleaseHandle(sheet);
}
