/*
 * Checks that SpawnBigExplosion makes one explosion effect and three rings at the given point and
 * layer. It covers how the rings grow, fade and end, how one ring is drawn, and how all of them
 * survive a kept map switch. Each test builds its own BossScene and advances it with Step, reading
 * the tasks' fields between steps.
 */
#include "bosses/SpawnBigExplosion.h"

#include "bosses/ExplodeCircleTask.h"
#include "core/Scroll.h"
#include "effects/ExplodeEffectTask.h"
#include "platform/Platform.h"
#include "tests/bosses/BossScene.h"

#include <gtest/gtest.h>

TEST(SpawnBigExplosion, BuildsABigExplosionAndThreeRingsOneRoundOneNarrowOneFlat) {
    BossScene s;
    SpawnBigExplosion(250, 140, 17);
    auto explosions = s.H().Tasks<ExplodeEffectTask>();
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0]->ExplodeKind, 1);
    EXPECT_EQ(explosions[0]->PosX, 250);
    EXPECT_EQ(explosions[0]->PosY, 140);
    EXPECT_EQ(explosions[0]->DrawLayer, 17);

    auto rings = s.H().Tasks<ExplodeCircleTask>();
    ASSERT_EQ(rings.size(), 3u);
    // The rings are expected in this order: round with both factors 0.94, narrow with width factor
    // 0.78, and flat with height factor 0.78.
    const double factors[3][2] = {{0.94, 0.94}, {0.78, 0.94}, {0.94, 0.78}};
    for (int i = 0; i < 3; ++i) {
        ExplodeCircleTask* ring = rings[size_t(i)];
        EXPECT_EQ(ring->TaskTable, TableGeneral) << i;
        EXPECT_EQ(ring->DrawLayer, 17) << i;
        EXPECT_EQ(ring->Persistent, 1) << i;
        EXPECT_EQ(ring->TypeId, -1) << i;
        EXPECT_EQ(ring->PosX, 250) << i;
        EXPECT_EQ(ring->PosY, 140) << i;
        EXPECT_EQ(ring->RingColor, MakeColor(239, 115, 57)) << i;
        EXPECT_EQ(ring->RingGrowW, 6.0) << i;
        EXPECT_EQ(ring->RingGrowH, 6.0) << i;
        EXPECT_EQ(ring->RingFactorW, factors[i][0]) << i;
        EXPECT_EQ(ring->RingFactorH, factors[i][1]) << i;
        EXPECT_EQ(ring->RingW, 40.0) << i;
        EXPECT_EQ(ring->RingAlpha, 255) << i;
        EXPECT_EQ(ring->RingThickness, 4) << i;
    }
}

// Each growth starts at 6 and is multiplied by its factor every update. For 0.94, 6 × 0.94^n first
// drops below 0.3 at n = 49. The narrow and flat rings shrink one growth faster but must wait for
// the other, so all three start fading together.
TEST(SpawnBigExplosion, TheRingsGrowForFortyNineFramesAndFadeOverTheNextTwentySix) {
    BossScene s;
    SpawnBigExplosion(250, 140, 17);
    auto rings = s.H().Tasks<ExplodeCircleTask>();
    struct Final {
        int W, H;
    };
    const Final finals[3] = {{138, 138}, {67, 138}, {138, 67}};
    for (int update = 1; update <= 73; ++update) {
        s.Step();
        for (ExplodeCircleTask* ring : rings) {
            // The fading starts when both growths have fallen below 0.3, on the 49th update.
            int alpha = update < 49 ? 255 : 255 - 10 * (update - 48);
            EXPECT_EQ(ring->RingAlpha, alpha) << update;
            // The thickness drops on the fading updates whose frame is a multiple of 12: 48, 60 and 72.
            int thickness = 4 - (update >= 49) - (update >= 61) - (update >= 73);
            EXPECT_EQ(ring->RingThickness, thickness) << update;
            EXPECT_EQ(ring->DeadFlag, 0) << update;
        }
    }
    // On the 74th update the fade would take 26 × 10 = 260 off 255, and all three rings are marked
    // dead, each at its own final size.
    s.Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rings[size_t(i)]->DeadFlag, 1) << i;
        EXPECT_EQ(rings[size_t(i)]->Width, finals[i].W) << i;
        EXPECT_EQ(rings[size_t(i)]->Height, finals[i].H) << i;
    }
}

TEST(SpawnBigExplosion, ARingIsABrightEdgeInTheExplosionsColourOverTheView) {
    BossScene s;
    // Waiting for the fade-in means the checked pixels show only the ring over a black view.
    ASSERT_TRUE(s.Scene.WaitForFadeIn());
    auto* ring = new ExplodeCircleTask(256, 144, 0, 0, MakeColor(239, 115, 57), 0.0, 0.0, 0.94, 0.94, 12);
    s.Step();
    ASSERT_EQ(ring->Width, 40);
    // The pixel at radius 39 on the ray to the right holds the ring's orange edge, with red above
    // green above blue.
    uint32_t edge = s.H().Pixel(256 + 39, 144);
    int r = edge >> 16 & 255, g = edge >> 8 & 255, b = edge & 255;
    EXPECT_GT(r, g);
    EXPECT_GT(g, b);
    EXPECT_GT(b, 0);
    EXPECT_EQ(s.H().Pixel(256, 144), 0xFF000000u) << "hollow";
    EXPECT_EQ(s.H().Pixel(256 + 45, 144), 0xFF000000u) << "nothing outside";
    // Along the ray to the right after one update (alpha 245, thickness 3): the edge at radius 40 and seven
    // fainter echoes 2 px apart inside it, each at 223 / (i + 1) of the ring's alpha, overlapping their neighbours.
    const struct {
        int Dx;
        uint32_t Colour;
    } ray[] = {{23, 0xFF000000u}, {24, 0xFF170B06u}, {25, 0xFF170B06u}, {26, 0xFF32180Cu}, {27, 0xFF1B0D06u},
               {28, 0xFF3C1D0Eu}, {29, 0xFF211008u}, {30, 0xFF482311u}, {31, 0xFF271309u}, {32, 0xFF582A15u},
               {33, 0xFF31170Cu}, {34, 0xFF74371Cu}, {35, 0xFF432010u}, {36, 0xFFA65028u}, {37, 0xFF633018u},
               {38, 0xFFFF9148u}, {39, 0xFFC96130u}, {40, 0xFFC96130u}, {41, 0xFF000000u}};
    // Every point on the ray from 23 to 41 is compared with its expected colour.
    for (const auto& p : ray)
        EXPECT_EQ(s.H().Pixel(256 + p.Dx, 144), p.Colour) << p.Dx;
}

// After a kept switch, the effect and all three rings still exist and have moved by (160, 96) with
// the view. The rings then still end within 100 frames.
TEST(SpawnBigExplosion, TheExplosionAndItsRingsLiveOnThroughTheKeptSwitch) {
    BossScene s;
    SpawnBigExplosion(250, 140, 17);
    s.Step();
    auto rings = s.H().Tasks<ExplodeCircleTask>();
    s.KeptSwitch();
    ASSERT_EQ(s.H().Tasks<ExplodeCircleTask>().size(), 3u);
    ASSERT_EQ(s.H().Tasks<ExplodeEffectTask>().size(), 1u);
    EXPECT_EQ(rings[0]->PosX, 250 + 160);
    EXPECT_EQ(rings[0]->PosY, 140 + 96);
    EXPECT_EQ(s.H().Tasks<ExplodeEffectTask>()[0]->PosX, 250 + 160);
    EXPECT_TRUE(s.H().RunUntil([&] { return s.H().Tasks<ExplodeCircleTask>().empty(); }, 100));
}
