/*
 * Tests the butterfly enemy and its shot in a score-attack scene that has no player of its own.
 * Tasks are built directly. Contacts come from FeedAttack, from raw hit records, or from a
 * BodyStandIn registered in the player table. The scene is then stepped so that each task's next
 * update reacts. The fixture's Live counter is raised by Spawn and is handed to each butterfly,
 * and the kill test expects every kill to lower it once. Most loops mark their tasks dead so that
 * the next case starts alone.
 */
#include "player/TovikEnemyButterflyTask.h"

#include "core/Geometry.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/TaskTables.h"
#include "effects/PopStrTask.h"
#include "effects/TovikSmallExplodeEffectTask.h"
#include "player/TovikEnemyBulletTask.h"
#include "player/TovikItemTask.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The player's body as the collision pass sees it, standing where the test puts it.
struct BodyStandIn : Character {
    // Uses a 32 x 32 hit box and type id -1, and registers in the player table so the collision
    // pass treats it as the player's body.
    BodyStandIn(int x, int y) : Character(-1, x, y) {
        HitW = 32;
        HitH = 32;
        CharRegist(TablePlayer);
    }
};

class TovikEnemyButterflyTaskTest : public ::testing::Test {
protected:
    TovikEnemyButterflyTask* Spawn(int x, int y, int typeId = 11) {
        // Live is raised before each butterfly is built, and the butterfly receives its address;
        // after all kills the count is expected back at 0.
        ++Live;
        return new TovikEnemyButterflyTask(x, y, typeId, &Live);
    }
    // Runs frames until the butterfly's next update is the one with the given frame count.
    void RunUntilFrame(TovikEnemyButterflyTask* b, int frame) {
        ASSERT_TRUE(Scene.H.RunUntil([&] { return b->Frame == frame; }, 1000));
    }
    // A butterfly past its fade-in, about to run its first flying frame.
    TovikEnemyButterflyTask* SpawnFlying(int x, int y) {
        auto* b = Spawn(x, y);
        // The fade-in takes 32 updates. After 31 of them Fade is 7 and the state is still
        // FadingIn.
        Scene.Step(32);
        EXPECT_EQ(b->State, TovikEnemyButterflyTask::Flying);
        return b;
    }

    ScoreAttackScene Scene;
    int32_t Live = 0;
};

} // namespace

TEST_F(TovikEnemyButterflyTaskTest, FadesInThenFliesASixteenPixelSquareClockwise) {
    auto* b = Spawn(200, 100);
    EXPECT_EQ(b->TaskTable, TableEnemy);
    EXPECT_EQ(b->DrawLayer, 14);
    EXPECT_EQ(b->Power, 2);
    // The hook point starts at the spawn point and then follows the whole-pixel position as the
    // butterfly flies.
    EXPECT_EQ(b->HookX, 200);
    EXPECT_EQ(b->HookY, 100);
    Scene.Step(31);
    EXPECT_EQ(b->State, TovikEnemyButterflyTask::FadingIn);
    EXPECT_EQ(b->Fade, 7);
    Scene.Step(1);
    EXPECT_EQ(b->State, TovikEnemyButterflyTask::Flying);
    EXPECT_EQ(b->Fade, 0);
    struct Corner {
        int Frames;
        double X, Y;
    };
    // At 0.5 pixels a frame each 16-pixel side takes 32 frames: right to 216 by frame 32, down to
    // 116 by 64, left to 200 by 96, and up to 100 by 128, back at the start.
    const Corner corners[] = {{16, 208, 100}, {32, 216, 100}, {64, 216, 116}, {96, 200, 116}, {128, 200, 100}};
    int run = 0;
    for (const Corner& c : corners) {
        Scene.Step(c.Frames - run);
        run = c.Frames;
        EXPECT_DOUBLE_EQ(b->PosX, c.X) << c.Frames;
        EXPECT_DOUBLE_EQ(b->PosY, c.Y) << c.Frames;
        EXPECT_EQ(b->HookX, int(c.X)) << c.Frames;
        EXPECT_EQ(b->HookY, int(c.Y)) << c.Frames;
    }
}

TEST_F(TovikEnemyButterflyTaskTest, KillScoresTwoToThePowerOfTheItemsCollectedUpToTenMillion) {
    struct Case {
        int Items, ScoreBefore, Points, ScoreAfter;
    };
    // Points are 2 to the power of ItemCount, capped at 10,000,000, and the score stops at
    // 99,999,999. 2^23 = 8,388,608 is paid in full. 2^24 = 16,777,216 is cut to 10,000,000.
    // 99,999,000 + 1024 = 100,000,024 is cut to 99,999,999.
    const Case cases[] = {
        {0, 0, 1, 1},
        {10, 0, 1024, 1024},
        {23, 5, 8388608, 8388613},
        {24, 0, 10000000, 10000000},
        {40, 0, 10000000, 10000000},
        {10, 99999000, 1024, 99999999},
        {30, 95000000, 10000000, 99999999},
    };
    for (const Case& c : cases) {
        ItemCount = c.Items;
        Score = c.ScoreBefore;
        auto* b = Spawn(200, 100);
        FeedAttack(b);
        Scene.Step(1);
        EXPECT_EQ(b->DeadFlag, 1) << c.Items;
        EXPECT_EQ(Score, c.ScoreAfter) << c.Items;
        // Each kill leaves exactly one live pop-up. Its text is the points, and it sits on the
        // butterfly's layer 14 at the butterfly's position.
        auto pops = Alive<PopStrTask>(Scene.H);
        ASSERT_EQ(pops.size(), 1u);
        EXPECT_EQ(std::string(pops[0]->PopText), std::to_string(c.Points)) << c.Items;
        EXPECT_EQ(pops[0]->DrawLayer, 14);
        EXPECT_EQ(int(pops[0]->PosX), 200);
        EXPECT_EQ(int(pops[0]->PosY), 100);
        // Kills the pop-up so that the next case finds only its own.
        pops[0]->DeadFlag = 1;
    }
    EXPECT_EQ(Live, 0) << "every kill lowered the generator's count once";
}

TEST_F(TovikEnemyButterflyTaskTest, KillBurstsWhereItDiedAndTheEleventhGemIsNotCounted) {
    GemCount = 9;
    // Starting from 9, the first kill brings GemCount to 10 and the second leaves it there, so 10
    // is the ceiling.
    for (int expected : {10, 10}) {
        auto* b = Spawn(200, 100);
        FeedAttack(b);
        Scene.Step(1);
        EXPECT_EQ(GemCount, expected);
    }
    auto bursts = Scene.H.Tasks<TovikSmallExplodeEffectTask>();
    ASSERT_EQ(bursts.size(), 2u);
    // The burst stands 8 pixels left of and above the butterfly's (200, 100).
    EXPECT_EQ(bursts[0]->PosX, 192);
    EXPECT_EQ(bursts[0]->PosY, 92);
}

TEST_F(TovikEnemyButterflyTaskTest, OnlyAPlayerAttackWithPowerKills) {
    struct Case {
        int Kind, Power;
        bool Dies;
    };
    // Only the player-attack kind with power above 0 kills. The player's body and an enemy shot do
    // nothing, even with power 2.
    const Case cases[] = {{HitKindPlayerAttack, 1, true},
                          {HitKindPlayerAttack, 0, false},
                          {HitKindPlayer, 2, false},
                          {HitKindEnemyShot, 2, false}};
    for (const Case& c : cases) {
        auto* b = Spawn(200, 100);
        HitRecord hit;
        hit.Kind = c.Kind;
        hit.Power = c.Power;
        Harness::FeedHit(b, hit);
        Scene.Step(1);
        EXPECT_EQ(b->DeadFlag == 1, c.Dies) << c.Kind << " " << c.Power;
        // Read once: the records move to the previous frame's.
        EXPECT_EQ(b->Hits[0].Kind, HitKindNone);
        // In every case the update consumes the record, moving it from Hits to PrevHits.
        EXPECT_EQ(b->PrevHits[0].Kind, c.Kind);
        b->DeadFlag = 1;
    }
}

TEST_F(TovikEnemyButterflyTaskTest, HookedButterflyOutlivesTheRopeAndDiesWithItsPointsWhenThePlayerLetsGo) {
    auto* other = SpawnFlying(300, 100);
    // Type id 12 matches the HookTargetType set below, so only this butterfly counts as hooked.
    auto* b = Spawn(200, 100, 12);
    // Forty frames take both butterflies past the 32-frame fade-in.
    Scene.Step(40);
    PlayerHooked = 1;
    HookTargetType = 12;
    FeedAttack(b);
    FeedAttack(other);
    Scene.Step(1);
    EXPECT_EQ(b->State, TovikEnemyButterflyTask::Caught);
    EXPECT_EQ(b->DeadFlag, 0);
    EXPECT_EQ(other->DeadFlag, 1) << "only the hooked one is held";
    double x = b->PosX, y = b->PosY;
    for (int i = 0; i < 30; ++i) {
        FeedAttack(b);
        Scene.Step(1);
    }
    EXPECT_EQ(b->DeadFlag, 0);
    EXPECT_DOUBLE_EQ(b->PosX, x) << "held still";
    EXPECT_DOUBLE_EQ(b->PosY, y);
    // While held, the butterfly builds no charge, so it cannot shoot.
    EXPECT_EQ(b->Charge, 0);

    ItemCount = 3;
    Score = 0;
    PlayerHooked = 0;
    // Letting go kills it on its next update and pays 2^3 = 8 points for ItemCount 3.
    Scene.Step(1);
    EXPECT_EQ(b->DeadFlag, 1);
    EXPECT_EQ(Score, 8);
    // Two gems, one for each butterfly killed in this test.
    EXPECT_EQ(GemCount, 2);
}

TEST_F(TovikEnemyButterflyTaskTest, ChargesAndShootsEvery150FramesOnlyWhileOnScreen) {
    struct Case {
        const char* Name;
        int LeaveAt; // the frame before whose update it is moved out of view, -1 never
        int ChargeAfter40;
        bool Shoots;
    };
    const Case cases[] = {
        {"on screen", -1, 29, true},
        {"off screen at the charge", 40, 0, false},
        {"leaves during the charge", 70, 29, false},
    };
    for (const Case& c : cases) {
        auto* b = SpawnFlying(200, 100);
        // At x 700 the butterfly lies beyond the 512-pixel-wide view before its frame-40 update,
        // so no charge starts.
        if (c.LeaveAt == 40)
            b->PosX = 700;
        RunUntilFrame(b, 40);
        Scene.Step(1);
        // A charge that starts on the frame-40 update reads 29 after it.
        EXPECT_EQ(b->Charge, c.ChargeAfter40) << c.Name;
        if (c.LeaveAt == 70) {
            RunUntilFrame(b, 70);
            // Moved out of view mid-charge, it still counts down to 1 but fires nothing.
            b->PosX = -100;
        }
        RunUntilFrame(b, 100);
        EXPECT_EQ(b->Charge, c.ChargeAfter40 ? 1 : 0) << c.Name << ": from 30 down to 1 before the shot";
        // The frame-100 update ends the charge. It fires only while on screen, and Charge returns
        // to 0 either way.
        Scene.Step(1);
        EXPECT_EQ(b->Charge, 0) << c.Name;
        EXPECT_EQ(Alive<TovikEnemyBulletTask>(Scene.H).size(), c.Shoots ? 1u : 0u) << c.Name;
        // Bullets and the butterfly are retired so that each case starts alone.
        for (auto* bullet : Scene.H.Tasks<TovikEnemyBulletTask>())
            bullet->DeadFlag = 1;
        b->DeadFlag = 1;
    }
}

TEST_F(TovikEnemyButterflyTaskTest, BulletFliesAtThePlayersBodyCentreThroughWallsAndEndsOnTouchingIt) {
    PlayerX = 100.9;
    PlayerY = 50.2;
    auto* bullet = new TovikEnemyBulletTask(200, 100);
    EXPECT_EQ(bullet->TaskTable, TableEnemyShot);
    EXPECT_EQ(bullet->Power, 2);
    EXPECT_EQ(bullet->HitShape, ShapeCircle);
    EXPECT_EQ(bullet->HitW, 3);
    // The aim point is the player's body centre in whole pixels: 100.9 + 16 and 50.2 + 16 drop to
    // (116, 66). The speed is 2.5.
    Vec2 aim = VelocityToward(200, 100, 116, 66, 2.5);
    EXPECT_DOUBLE_EQ(bullet->VelX, aim.X);
    EXPECT_DOUBLE_EQ(bullet->VelY, aim.Y);
    Scene.Step(10);
    EXPECT_EQ(bullet->DeadFlag, 0);
    // Ten steps move it by ten times its velocity from the spawn point.
    EXPECT_DOUBLE_EQ(bullet->PosX, 200 + 10 * aim.X);
    // The player's body across its way: the contact ends it, whether it hurt or not.
    new BodyStandIn(int(bullet->PosX) - 40, int(bullet->PosY) - 30);
    ASSERT_TRUE(Scene.H.RunUntil([&] { return bullet->DeadFlag == 1; }, 30));
    EXPECT_EQ(bullet->Hits[0].Kind, HitKindPlayer);
}

// The shot is a circle of radius 3 about its position: a body that only touches it from outside is missed.
TEST_F(TovikEnemyButterflyTaskTest, BulletTouchesABodyOverlappingTheCircleOfRadiusThreeAboutItsPosition) {
    struct Case {
        int BodyX, BodyY; // the 32 x 32 body's top-left, the shot standing at (200, 100)
        bool Dies;
    };
    // The box edges are compared with the radius. A left edge at 203 is exactly 3 from x 200 and
    // misses, while 202 hits. A body at 165 ends at 197, also 3 away, and misses, while 166 hits.
    // The rows work the same way, with 103 and 102 below and 65 and 66 above.
    const Case cases[] = {{203, 90, false},  {202, 90, true},  {165, 90, false}, {166, 90, true},
                          {190, 103, false}, {190, 102, true}, {190, 65, false}, {190, 66, true}};
    for (const Case& c : cases) {
        auto* bullet = new TovikEnemyBulletTask(200, 100);
        // Zero velocity keeps the shot at (200, 100) for the whole case.
        bullet->VelX = bullet->VelY = 0.0;
        auto* body = new BodyStandIn(c.BodyX, c.BodyY);
        Scene.Step(2);
        // A shot that died may be gone already: look for it rather than through the pointer.
        bullet = Scene.H.FindTask<TovikEnemyBulletTask>();
        EXPECT_EQ(bullet == nullptr || bullet->DeadFlag == 1, c.Dies) << c.BodyX << ", " << c.BodyY;
        if (bullet)
            bullet->DeadFlag = 1;
        body->DeadFlag = 1;
        // One more frame sweeps the dead tasks, and the assert below checks that none is left for
        // the next case.
        Scene.Step(1);
        ASSERT_EQ(Scene.H.FindTask<TovikEnemyBulletTask>(), nullptr);
    }
}

TEST_F(TovikEnemyButterflyTaskTest, BulletEndsMoreThan32PixelsOutsideTheView) {
    struct Case {
        int X, Y;
        double VelX, VelY;
        bool Dies;
    };
    // The view is 512 x 288, and after one move a shot dies once it is more than 32 pixels outside
    // it. For x: 541 + 3 = 544 lives, 545 dies; -29 - 3 = -32 lives, -33 dies. For y: 317 + 3 =
    // 320 lives, 321 dies.
    const Case cases[] = {{541, 100, 3, 0, false}, {542, 100, 3, 0, true},  {-29, 100, -3, 0, false},
                          {-30, 100, -3, 0, true}, {100, 317, 0, 3, false}, {100, 318, 0, 3, true}};
    for (const Case& c : cases) {
        auto* bullet = new TovikEnemyBulletTask(c.X, c.Y);
        bullet->VelX = c.VelX;
        bullet->VelY = c.VelY;
        Scene.Step(1);
        EXPECT_EQ(bullet->DeadFlag == 1, c.Dies) << c.X << ", " << c.Y;
        bullet->DeadFlag = 1;
    }
}

TEST_F(TovikEnemyButterflyTaskTest, DrawsItsSpriteAroundItsCentre) {
    ASSERT_TRUE(Scene.WaitForFadeIn());
    auto* b = SpawnFlying(200, 100);
    RunUntilFrame(b, 8);
    Scene.Step(1);
    // With SrcX at 16 the sprite is the 16 x 16 cell at (16, 16) of the etc sheet, drawn with its
    // top-left 8 pixels up and left of the position.
    ASSERT_EQ(b->SrcX, 16);
    int left = int(b->PosX) - 8, top = int(b->PosY) - 8;
    EXPECT_EQ(Scene.H.Pixel(left, top), EtcSheetColour(16, 16));
    EXPECT_EQ(Scene.H.Pixel(left + 15, top + 15), EtcSheetColour(31, 31));
    // The pixel just left of the sprite shows the black background.
    EXPECT_EQ(Scene.H.Pixel(left - 1, top), 0xFF000000u);
}

// The shot's frames with their left halves see-through, over a pick-up: there the dark halo drawn under the shot
// darkens the pick-up; the right halves show the shot upright, its two frames taking turns every four frames.
TEST(TovikEnemyBulletDrawing, DrawsTheShotUprightOverADarkHaloAndAlternatesItsFramesEveryFourFrames) {
    ScoreAttackScene scene(SceneMap{}, [](Harness& h) {
        // Black on x 0..7 and 16..23 of rows 304..319 makes the left half of each of the two shot
        // frames see-through.
        WriteCommonSheet(h, [](int x, int y) { return y >= 304 && y < 320 && x < 32 && x % 16 < 8; });
    });
    ASSERT_TRUE(scene.WaitForFadeIn());
    auto* item = new TovikItemTask(200, 100, nullptr);
    auto* bullet = new TovikEnemyBulletTask(200, 100);
    bullet->VelX = bullet->VelY = 0.0;
    // The pick-up is drawn with its top-left at (184, 84) from sheet row 368, so screen (x, y)
    // shows sheet (SrcX + x - 184, 368 + y - 84).
    auto under = [&](int x, int y) { return CommonSheetColour(item->SrcX + x - 184, 368 + y - 84); };
    auto darkened = [](uint32_t d, uint32_t s) {
        auto div255 = [](uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            // The halo subtracts its own colour, scaled by 188 / 255, from the pixel below it,
            // channel by channel, stopping at 0.
            const int c = int(d >> shift & 255) - int(div255((s >> shift & 255) * 188));
            out |= uint32_t(std::max(c, 0)) << shift;
        }
        return out;
    };
    // The shot covers x 192..207 and y 92..107.
    const int frames[] = {0, 0, 0, 0, 16, 16, 16, 16, 0};
    // Frames 0 and 16 each last four updates, and then frame 0 comes back.
    for (int srcX : frames) {
        scene.Step(1);
        ASSERT_EQ(bullet->SrcX, srcX);
        for (int y : {92, 100, 107}) {
            EXPECT_EQ(scene.H.Pixel(191, y), under(191, y)) << y;
            // In the left half the shot is see-through, so the pixel shows the pick-up darkened by
            // the halo, which is read from sheet x 32..39.
            EXPECT_EQ(scene.H.Pixel(192, y), darkened(under(192, y), CommonSheetColour(32, 304 + y - 92))) << y;
            EXPECT_EQ(scene.H.Pixel(199, y), darkened(under(199, y), CommonSheetColour(39, 304 + y - 92))) << y;
            // In the right half the shot's own pixel covers the others, drawn upright from srcX +
            // 8 onward.
            EXPECT_EQ(scene.H.Pixel(200, y), CommonSheetColour(srcX + 8, 304 + y - 92)) << y;
            EXPECT_EQ(scene.H.Pixel(207, y), CommonSheetColour(srcX + 15, 304 + y - 92)) << y;
            EXPECT_EQ(scene.H.Pixel(208, y), under(208, y)) << y;
        }
        // Rows 91 and 108 lie just outside the shot's 16 rows and show the pick-up unchanged.
        EXPECT_EQ(scene.H.Pixel(200, 91), under(200, 91));
        EXPECT_EQ(scene.H.Pixel(200, 108), under(200, 108));
    }
}
