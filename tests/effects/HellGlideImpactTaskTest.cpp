/*
 * Checks the burst that a hell glide impact leaves: a player attack whose corner is its point less
 * 40 on each axis, so its hit circle at offset (40, 40) falls on that point. It hits for its first
 * six updates, shows sixteen 80 px cells for two updates each over rows 96 and 176, and ends on
 * the seventeenth update. When drawn, it puts its current cell at its position less the scroll,
 * unmirrored, and draws nothing once dead.
 */
#include "effects/HellGlideImpactTask.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
class HellGlideImpactTaskTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllTasks(); }
    void TearDown() override { DeleteAllTasks(); }
};
} // namespace

TEST_F(HellGlideImpactTaskTest, IsAnAttackCentredOnItsPointThatHitsForSixFramesAndShowsSixteen) {
    auto* burst = new HellGlideImpactTask(200, 100, 0);
    EXPECT_EQ(burst->TaskTable, TablePlayerAttack);
    EXPECT_EQ(burst->TypeId, 19);
    EXPECT_EQ(burst->Power, 24);
    EXPECT_EQ(burst->DrawLayer, 15);
    EXPECT_EQ(burst->PosX, 160.0);
    EXPECT_EQ(burst->PosY, 60.0);
    EXPECT_EQ(burst->HitShape, ShapeCircle);
    EXPECT_EQ(burst->HitX, 40);
    EXPECT_EQ(burst->HitY, 40);
    EXPECT_EQ(burst->HitW, 24);

    // The cell shown after each update, and whether the burst still hits in the next collision pass.
    struct Step {
        int SrcX, SrcY;
        bool Hits;
    };
    // Cells advance every two updates, four along row 96 and then three along row 176; HitShape
    // stops being a circle from the seventh update on.
    const Step steps[] = {{0, 96, true},    {0, 96, true},    {0, 96, true},     {0, 96, true},
                          {80, 96, true},   {80, 96, true},   {160, 96, false},  {160, 96, false},
                          {240, 96, false}, {240, 96, false}, {0, 176, false},   {0, 176, false},
                          {80, 176, false}, {80, 176, false}, {160, 176, false}, {160, 176, false}};
    for (int n = 0; n < 16; ++n) {
        burst->Update();
        ASSERT_FALSE(burst->DeadFlag) << n;
        EXPECT_EQ(burst->SrcX, steps[n].SrcX) << n;
        EXPECT_EQ(burst->SrcY, steps[n].SrcY) << n;
        EXPECT_EQ(burst->HitShape == ShapeCircle, steps[n].Hits) << n;
    }
    // The seventeenth update is the one that ends it.
    burst->Update();
    EXPECT_TRUE(burst->DeadFlag);
}

TEST_F(HellGlideImpactTaskTest, DrawsItsCellUnmirroredWhereItStandsInTheViewAndKeepsTheSheetsClearParts) {
    // A sheet of clear texels with one red texel 3 px right of and 2 px below the first cell's corner.
    int sheet = CreateOffscreenImage(320, 256, 1);
    int w = 0, h = 0;
    uint32_t* texels = const_cast<uint32_t*>(HeadlessImagePixels(sheet, &w, &h));
    std::fill(texels, texels + w * h, 0u);
    // The first cell starts at (0, 96), so this texel sits at (3, 2) within it.
    texels[(96 + 2) * w + 3] = 0xFFFF0000u;
    int target = CreateOffscreenImage(128, 128, 0);
    SetDrawTarget(target);
    uint32_t* pixels = const_cast<uint32_t*>(HeadlessImagePixels(target, &w, &h));
    const uint32_t background = 0xFF102030u;
    std::fill(pixels, pixels + w * h, background);
    ScrollX = 100;
    ScrollY = 50;

    // (160 - 40 - 100, 110 - 40 - 50) gives (20, 20), so the red texel must appear at (23, 22) and
    // every other pixel must keep the background.
    auto* burst = new HellGlideImpactTask(160, 110, 0); // its cell's corner lands at (20, 20) in the view
    burst->Graphic = sheet;
    burst->Draw();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(pixels[y * w + x], x == 23 && y == 22 ? 0xFFFF0000u : background) << x << ", " << y;

    // A dead burst draws nothing, so the red pixel must not come back after the refill.
    burst->DeadFlag = 1;
    std::fill(pixels, pixels + w * h, background);
    burst->Draw();
    EXPECT_EQ(pixels[22 * w + 23], background);
    ScrollX = ScrollY = 0;
    ReleaseHandle(target);
    ReleaseHandle(sheet);
}
