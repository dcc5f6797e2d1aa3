// Split big bullets and the side-arch bullets of their bursts, driven through the real frame loop.
#include "bosses/SplitBigBulletTask.h"
#include "bosses/EnemySideArchBulletTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "effects/ShrinkGraphicEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Platform.h"
#include "tests/core/TestTasks.h"
#include "tests/enemies/ShotMap.h"
#include "tests/harness/Harness.h"
#include "tests/platform/Pixels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <vector>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Degree = Pi / 180.0;
constexpr int MapW = 40, MapH = 18;

class SplitBigBulletTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A solid wall at column 4 (x 64..79).
        std::string ground = EmptyTiles(MapW, MapH);
        for (int row = 0; row < MapH; ++row)
            SetCell(ground, MapW, 4, row, 16);
        WriteShotMap(h, "arena", MapW, MapH, {{ground, 20}});
        h.Start();
        h.StartMapScene("./map/arena.txt", false);
        ASSERT_TRUE(Current().Valid);
    }

    // Frames until the first small bullet of a burst appears; -1 when none came.
    int FramesUntilBurst(int maxFrames) {
        for (int n = 1; n <= maxFrames; ++n) {
            h.RunFrames(1);
            if (!h.Tasks<EnemyBulletTask>().empty() || !h.Tasks<EnemySideArchBulletTask>().empty())
                return n;
        }
        return -1;
    }

    Harness h;
};
} // namespace

TEST_F(SplitBigBulletTaskTest, BrakesToAStopThenRestsByItsTypeAndBurstsIntoItsPattern) {
    struct Case {
        int Type;
        int TargetX, TargetY; // from (256, 60): thrown down, right or left, so that either axis brakes
        int BurstFrame;       // 27 frames of braking from 4 px a frame, then the rest
        size_t Bullets, SideArches;
    };
    const Case cases[] = {{0, 256, 200, 28, 3, 0}, {1, 256, 200, 67, 5, 0}, {2, 256, 200, 67, 5, 0},
                          {3, 256, 200, 28, 0, 4}, {4, 256, 200, 28, 0, 4}, {0, 400, 60, 28, 3, 0},
                          {1, 100, 60, 67, 5, 0},  {3, 400, 60, 28, 0, 4}};
    for (const Case& c : cases) {
        auto* ball = new SplitBigBulletTask(256, 60, c.TargetX, c.TargetY, 4.0, c.Type);
        EXPECT_EQ(ball->SplitFrame, c.BurstFrame - 27);
        EXPECT_EQ(FramesUntilBurst(100), c.BurstFrame) << c.Type << " toward " << c.TargetX;
        EXPECT_EQ(ball->State, 1);
        EXPECT_EQ(ball->VelX, 0.0);
        EXPECT_EQ(ball->VelY, 0.0);
        EXPECT_EQ(h.Tasks<EnemyBulletTask>().size(), c.Bullets) << c.Type;
        EXPECT_EQ(h.Tasks<EnemySideArchBulletTask>().size(), c.SideArches) << c.Type;
        ClearEnemyShots = 1;
        h.RunFrames(2);
        ClearEnemyShots = 0;
    }
}

TEST_F(SplitBigBulletTaskTest, EveryTypeOfBallFlickersBetweenItsTwoCellsEveryFourFrames) {
    // Stopped on its first update, a ball counts its rest from 0; type 1 rests longest, so it shows the most.
    const int srcX[12] = {192, 192, 192, 192, 224, 224, 224, 224, 192, 192, 192, 192};
    for (int type = 0; type <= 4; ++type) {
        auto* ball = new SplitBigBulletTask(256, 100, 256, 100, 0.0, type);
        EXPECT_EQ(ball->SrcY, 192) << type;
        int frames = type == 1 || type == 2 ? 12 : 1;
        for (int n = 0; n < frames; ++n) {
            h.RunFrames(1);
            EXPECT_EQ(ball->SrcX, srcX[n]) << type << " frame " << n;
        }
        ClearEnemyShots = 1;
        h.RunFrames(2);
        ClearEnemyShots = 0;
    }
}

TEST_F(SplitBigBulletTaskTest, BurstShrinksTheBallAwayWithinSixFrames) {
    auto* ball = new SplitBigBulletTask(256, 100, 256, 100, 0.0, 1);
    // Stopped on its first frame, it bursts at frame 40 of its rest (the 41st frame) and shrinks from the 40th.
    h.RunFrames(39);
    EXPECT_EQ(ball->DrawScale, 1.0);
    const double scales[5] = {0.8, 0.6, 0.4, 0.2, 0.0};
    for (double scale : scales) {
        h.RunFrames(1);
        EXPECT_NEAR(ball->DrawScale, scale, 1e-9);
        EXPECT_FALSE(ball->DeadFlag);
    }
    h.RunFrames(1);
    EXPECT_TRUE(ball->DeadFlag);
}

TEST_F(SplitBigBulletTaskTest, AimedFanFliesAtThePlayersChestAndThirtyDegreesEitherSide) {
    PlayerX = 400;
    PlayerY = 76;
    PlayerWidth = 32; // the aim point (416, 100) lies level to the right of the ball at (256, 100)
    new SplitBigBulletTask(256, 100, 256, 100, 0.0, 0);
    ASSERT_EQ(FramesUntilBurst(5), 2);
    auto bullets = h.Tasks<EnemyBulletTask>();
    ASSERT_EQ(bullets.size(), 3u);
    const double angles[3] = {Pi / 3, Pi / 2, 2 * Pi / 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(bullets[i]->VelX, 3.5 * std::sin(angles[i]), 1e-9) << i;
        EXPECT_NEAR(bullets[i]->VelY, -3.5 * std::cos(angles[i]), 1e-9) << i;
        EXPECT_EQ(bullets[i]->Kind, 22);
        EXPECT_EQ(bullets[i]->Flip, 0);
    }
}

TEST_F(SplitBigBulletTaskTest, FallingFanSpreadsFiveSlowingBulletsToTheSideOfItsType) {
    struct Case {
        int Type;
        double Side;
    };
    const Case cases[] = {{1, -1.0}, {2, 1.0}};
    for (const Case& c : cases) {
        auto* ball = new SplitBigBulletTask(256, 100, 256, 100, 0.0, c.Type);
        EXPECT_EQ(ball->SplitType, 1);
        EXPECT_EQ(ball->Flip, c.Type == 2 ? 1 : 0);
        ASSERT_EQ(FramesUntilBurst(50), 41);
        auto bullets = h.Tasks<EnemyBulletTask>();
        ASSERT_EQ(bullets.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            double speed = 4.0 - 0.3 * i, angle = c.Side * (170.0 + 4.5 * i) * Degree;
            EXPECT_NEAR(bullets[i]->VelX, speed * std::sin(angle), 1e-9) << c.Type << " " << i;
            EXPECT_NEAR(bullets[i]->VelY, -speed * std::cos(angle), 1e-9) << c.Type << " " << i;
            EXPECT_EQ(bullets[i]->Kind, 22);
        }
        ClearEnemyShots = 1;
        h.RunFrames(2);
        ClearEnemyShots = 0;
    }
}

TEST_F(SplitBigBulletTaskTest, SideArchBurstAlternatesItsTwoThrowsFromACoinToss) {
    struct Case {
        int Type;
        double Out;
        uint8_t Flip;
    };
    const Case cases[] = {{3, -1.0, 0}, {4, 1.0, 1}};
    std::set<double> firstMaxSpeeds;
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 8; ++seed) {
            SeedRandom(seed);
            new SplitBigBulletTask(256, 150, 256, 150, 0.0, c.Type);
            ASSERT_EQ(FramesUntilBurst(5), 2);
            auto arches = h.Tasks<EnemySideArchBulletTask>();
            ASSERT_EQ(arches.size(), 4u);
            bool fastFirst = arches[0]->MaxSpeed == 4.2;
            firstMaxSpeeds.insert(arches[0]->MaxSpeed);
            for (int n = 0; n < 4; ++n) {
                bool fast = (n % 2 == 0) == fastFirst;
                double startVx = c.Out * (fast ? 4.0 : 2.5);
                double flight = 2.0 * std::fabs(startVx) / 0.2; // frames out and back to the start x
                EXPECT_EQ(arches[n]->MaxSpeed, fast ? 4.2 : 5.0) << n;
                EXPECT_EQ(arches[n]->TurnX, 256);
                EXPECT_EQ(arches[n]->Flip, c.Flip);
                EXPECT_EQ(arches[n]->AuxY, -c.Out * 0.2);
                // Filed behind the ball in its own table, each has flown its first frame already.
                EXPECT_NEAR(arches[n]->VelX, startVx - c.Out * 0.2, 1e-12) << n;
                EXPECT_NEAR(arches[n]->VelY, (-60.0 + 40.0 * n) / flight, 1e-9) << n;
            }
            ClearEnemyShots = 1;
            h.RunFrames(2);
            ClearEnemyShots = 0;
        }
    }
    EXPECT_EQ(firstMaxSpeeds.size(), 2u) << "the faster and the slower throw each lead in some bursts";
}

TEST_F(SplitBigBulletTaskTest, HurtsThePlayerUntilItBurstsAndNotAfter) {
    auto* player = new ShapeTask(TablePlayer, 240, 84, ShapeBox, 0, 0, 32, 32);
    auto* ball = new SplitBigBulletTask(256, 100, 256, 100, 0.0, 1);
    // The ball's own first record tells its contacts apart from those of the bullets it bursts into.
    auto touchedThisFrame = [&] {
        ball->Hits[0] = HitRecord{};
        player->Hits[0] = HitRecord{};
        h.RunFrames(1);
        return ball->Hits[0].Kind == HitKindPlayer && player->Hits[0].Kind == HitKindEnemyShot &&
               player->Hits[0].Power == 2;
    };
    for (int n = 1; n <= 41; ++n)
        ASSERT_TRUE(touchedThisFrame()) << "slowing down or resting, frame " << n;
    EXPECT_FALSE(touchedThisFrame()) << "burst";
    player->DeadFlag = 1;
}

TEST_F(SplitBigBulletTaskTest, ClearedShotsTakeTheBallAtOnceWithoutABurstOrSmoke) {
    auto* ball = new SplitBigBulletTask(256, 100, 256, 100, 0.0, 2);
    h.RunFrames(10);
    ClearEnemyShots = 1;
    h.RunFrames(1);
    EXPECT_TRUE(ball->DeadFlag);
    h.RunFrames(60);
    EXPECT_TRUE(h.Tasks<SplitBigBulletTask>().empty());
    EXPECT_TRUE(h.Tasks<EnemyBulletTask>().empty());
    EXPECT_TRUE(h.Tasks<SmallSmokeEffectTask>().empty());
}

TEST_F(SplitBigBulletTaskTest, SideArchBulletCurvesBackPastItsStartAtItsChosenHeight) {
    // Out at 4 against a pull of 0.25: back at the start x after 32 frames of flight, so 64 px lower means 2 a frame.
    // Thrown either way, it only counts as back once it has passed its start, not while standing on it.
    for (double out : {1.0, -1.0}) {
        auto* arch = new EnemySideArchBulletTask(256, 100, out * 4.0, -out * 0.25, 5.0, 164.0);
        EXPECT_EQ(arch->VelY, 2.0);
        EXPECT_EQ(arch->Flip, out > 0 ? 1 : 0);
        h.RunFrames(33);
        EXPECT_EQ(arch->PosX, 256.0) << "exactly back at its start, not yet past it";
        EXPECT_EQ(arch->PosY, 166.0);
        EXPECT_EQ(arch->Turned, 0);
        h.RunFrames(1);
        EXPECT_EQ(arch->PosX, 256.0 - out * 4.25);
        EXPECT_EQ(arch->PosY, 168.0);
        EXPECT_EQ(arch->Turned, 1);
        EXPECT_DOUBLE_EQ(arch->VelY, 1.8) << "it levels out once past its start";
        EXPECT_EQ(arch->VelX, -out * 4.5);
        h.RunFrames(10);
        EXPECT_EQ(arch->VelX, -out * 5.0) << "no faster than its greatest speed on the way back";
        arch->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(SplitBigBulletTaskTest, SideArchBulletHitsThePlayerWithinThreePixelsForTwo) {
    // Thrown at no speed with no pull it hangs at (200, 100); player boxes reach toward it from the right and
    // from below.
    struct Case {
        double Left, Top;
        bool Touches;
    };
    const Case cases[] = {{202, 90, true}, {203, 90, false}, {190, 102, true}, {190, 103, false}};
    auto* arch = new EnemySideArchBulletTask(200, 100, 0.0, 0.0, 4.2, 100.0);
    for (const Case& c : cases) {
        auto* player = new ShapeTask(TablePlayer, c.Left, c.Top, ShapeBox, 0, 0, 16, 16);
        h.RunFrames(2);
        ASSERT_EQ(arch->PosX, 200.0);
        ASSERT_EQ(arch->PosY, 100.0);
        EXPECT_EQ(player->Hits[0].Kind, c.Touches ? HitKindEnemyShot : 0) << c.Left << "," << c.Top;
        EXPECT_EQ(player->Hits[0].Power, c.Touches ? 2 : 0) << c.Left << "," << c.Top;
        player->DeadFlag = 1;
    }
}

TEST_F(SplitBigBulletTaskTest, SideArchBulletOnItsWayBackLeavesThirtyTwoPixelsPastTheViewsLeftOrTop) {
    struct Case {
        int X, Y;
        double TargetY;
        int Frames;          // the frame on which it leaves
        double LastX, LastY; // where it stood then
    };
    const Case cases[] = {
        {41, 100, 100.0, 38, -32.75, 100.0},  // a throw to the right that comes back out at the left
        {200, 20, -24.0, 24, 191.0, -32.162}, // a throw upward that comes back out at the top
    };
    for (const Case& c : cases) {
        auto* arch = new EnemySideArchBulletTask(c.X, c.Y, 2.5, -0.25, 5.0, c.TargetY);
        int frames = 0;
        double x = 0.0, y = 0.0;
        while (frames < 200 && !arch->DeadFlag) {
            h.RunFrames(1);
            ++frames;
            x = arch->PosX;
            y = arch->PosY;
        }
        EXPECT_EQ(frames, c.Frames) << c.X;
        EXPECT_DOUBLE_EQ(x, c.LastX) << c.X;
        EXPECT_NEAR(y, c.LastY, 1e-9) << c.X;
        EXPECT_TRUE(h.Tasks<SmallSmokeEffectTask>().empty()) << "gone without a puff";
        h.RunFrames(1);
    }
}

TEST_F(SplitBigBulletTaskTest, SideArchBulletOutOfTheViewComesBackBeforeItCanLeave) {
    // Thrown out right from 520 it flies 40 px past the view's edge and back.
    auto* arch = new EnemySideArchBulletTask(520, 100, 4.0, -0.2, 4.2, 100.0);
    bool wasOutside = false;
    while (!arch->Turned) {
        h.RunFrames(1);
        ASSERT_FALSE(arch->DeadFlag);
        wasOutside = wasOutside || arch->PosX > 544.0;
    }
    EXPECT_TRUE(wasOutside);
    EXPECT_TRUE(h.RunUntil([&] { return arch->DeadFlag != 0; }, 200));
    EXPECT_LT(arch->PosX, 80.0) << "it flies back across the view";
    EXPECT_EQ(h.Tasks<SmallSmokeEffectTask>().size(), 1u) << "the wall at x 64..79 ends it";

    // One that is never pulled back leaves once it has flown 120 frames.
    auto* straight = new EnemySideArchBulletTask(400, 100, 4.0, 0.0, 4.2, 100.0);
    h.RunFrames(122);
    EXPECT_FALSE(straight->DeadFlag);
    EXPECT_EQ(straight->Turned, 1);
    h.RunFrames(1);
    EXPECT_TRUE(straight->DeadFlag);
}

TEST_F(SplitBigBulletTaskTest, SideArchBulletEndsOnWallsBoxesAndClearedShotsWithASmokePuff) {
    ASSERT_GT(AddSolidBox(300, 180, 340, 220, BoxSolid, 0, 0), 0);
    struct Case {
        int X, Y;
        double StartVx;
        bool Clear;
        int Frames; // the frame on which it ends
    };
    const Case cases[] = {
        {100, 100, -4.0, false, 6}, // 96, 92.2, 88.6, 85.2, 82, then 79 inside the wall at 64..79
        {290, 200, 4.0, false, 3},  // 294, 297.8, then 301.4 inside the box
        {200, 100, 4.0, true, 1},
    };
    for (const Case& c : cases) {
        size_t puffs = h.Tasks<SmallSmokeEffectTask>().size();
        auto* arch = new EnemySideArchBulletTask(c.X, c.Y, c.StartVx, c.StartVx > 0 ? -0.2 : 0.2, 4.2, c.Y);
        if (c.Clear)
            ClearEnemyShots = 1;
        for (int n = 1; n < c.Frames; ++n) {
            h.RunFrames(1);
            ASSERT_FALSE(arch->DeadFlag) << c.X << " frame " << n;
        }
        h.RunFrames(1);
        EXPECT_TRUE(arch->DeadFlag) << c.X;
        EXPECT_EQ(h.Tasks<SmallSmokeEffectTask>().size(), puffs + 1) << c.X;
        ClearEnemyShots = 0;
    }
}

TEST_F(SplitBigBulletTaskTest, SideArchBulletPingPongsItsSpriteAndLeavesATrailEverySecondFrame) {
    auto* arch = new EnemySideArchBulletTask(256, 100, -2.0, 0.1, 4.0, 100.0);
    const int srcX[14] = {128, 128, 144, 144, 160, 160, 176, 176, 160, 160, 144, 144, 128, 128};
    for (int n = 0; n < 14; ++n) {
        h.RunFrames(1);
        EXPECT_EQ(arch->SrcX, srcX[n]) << n;
        EXPECT_EQ(h.Tasks<ShrinkGraphicEffectTask>().size(), size_t(n / 2 + 1)) << n;
    }
}

namespace {
// Draws a ball straight into a small grey target: the halo cell (80, 64) darkens, the ball cells name their texels.
class SplitBigBulletDrawTest : public PixelTest {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        DeleteAllTasks();
        ScrollX = ScrollY = 0;
        UseTarget(64, 64);
        Fill(Grey);
        std::vector<uint32_t> texels(256 * 256, 0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                if ((x >= 80 && x < 112 && y >= 64 && y < 96) || (x >= 192 && y >= 192 && y < 224))
                    texels[size_t(y) * 256 + x] = Texel(x, y);
        Sheet = MakeImage(256, 256, texels);
    }
    void TearDown() override {
        DeleteAllTasks();
        ReleaseHandle(Sheet);
        PixelTest::TearDown();
    }
    static uint32_t Texel(int x, int y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40u; }

    static constexpr uint32_t Grey = 0xFFC0C0C0u;
    int Sheet = 0;
};
} // namespace

TEST_F(SplitBigBulletDrawTest, BallSitsOnItsDarkHaloAndShrinksAboutItsCentre) {
    auto* ball = new SplitBigBulletTask(32, 32, 32, 32, 0.0, 0);
    ball->Graphic = Sheet;
    ball->Draw();
    // Row 32: the halo, 40 px wide at scale 1.25, takes half of its texels (x 80.., y 80) off the grey from x 12 to
    // 51; the ball's 32 x 32 cell covers x 16 to 47 over it.
    const struct {
        int X;
        uint32_t Colour;
    } row[] = {{11, Grey},        {12, 0xFF9898A0u},     {13, 0xFF9798A0u},
               {15, 0xFF9798A0u}, {16, Texel(192, 208)}, {47, Texel(223, 208)},
               {48, 0xFF8998A0u}, {51, 0xFF8898A0u},     {52, Grey}};
    for (const auto& p : row)
        EXPECT_EQ(At(p.X, 32), p.Colour) << p.X;
    Fill(Grey);
    ball->GlowScale = 0.0;
    ball->DrawScale = 0.5;
    ball->Draw();
    // At half scale without its halo: 16 px from x 24 to 39, every second texel of the cell.
    const struct {
        int X;
        uint32_t Colour;
    } small[] = {{23, Grey}, {24, Texel(193, 209)}, {25, Texel(195, 209)}, {39, Texel(223, 209)}, {40, Grey}};
    for (const auto& p : small)
        EXPECT_EQ(At(p.X, 32), p.Colour) << p.X;
}
