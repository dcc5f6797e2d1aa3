// The spider and its respawner on a small map with a floor, driven through the real frame loop; the spider's
// reactions to player attacks are the pattern every ordinary enemy shares.
#include "enemies/BugbotSpiderTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "effects/FireEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/harness/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// The map is 64 by 18 tiles; with the floor in row 17 at y 272, each tile is 16 px, so the map is
// 1024 x 288 px.
constexpr int MapW = 64, MapH = 18;
constexpr int FloorTop = 272; // the last row is solid
// This is the start object's y and the hover height that the generator hands each spider; later
// checks compare the spider's TargetY and its bobbing with it.
constexpr int TargetY = 100;

// OtherType carries the attack id that picks the reaction. In these tests, 10 knocks down with a
// platform box, 16 is a hard hit that slides with no box, and 20 stuns.
HitRecord Attack(int32_t id, int32_t power = 1) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = power;
    record.OtherType = id;
    return record;
}

class SpiderTest : public ::testing::Test {
protected:
    // A generator (kind 61) placed at (x, TargetY) as a start object, so it is built before the first frame.
    void StartWithGenerator(int x, bool withSheet = false) {
        // One byte per tile, row by row. Byte 16 across the last row makes the floor, and every
        // other byte stays zero; the wall test later writes 16 and 0 into the loaded layer the
        // same way.
        std::string tiles(size_t(MapW) * MapH, '\0');
        for (int col = 0; col < MapW; ++col)
            tiles[size_t(MapH - 1) * MapW + col] = char(16);
        h.WriteDataFile("map/spider.lyr", tiles);
        if (withSheet)
            StageEnemyFixture::WriteCoordinateSheet(h, "enemy6");
        // With a sheet, the map lists one graphic, enemy6, so the drawing test can compare screen
        // pixels with the coordinate sheet; without one, it lists none.
        std::string graphics = withSheet ? "1\nenemy6\n" : "0\n";
        // The single object line puts kind 61 at (x, TargetY); everything else in the text stays
        // the same between tests.
        h.WriteDataFile("map/spider.txt", "21,64,18,0,-1\n1\nspider,0,0,0,0\n" + graphics + "1,0\n" +
                                              std::to_string(x) + "," + std::to_string(TargetY) +
                                              ",16,16,61,0,0\n1,20\n"
                                              "chip,spider,15,64,18,12,0\n");
        // This is a second map that only the leaving-the-map test switches to.
        h.WriteDataFile("map/other.txt", SimpleMapText(21, 32, 18, {"other,0,0,0,0"}));
        h.Start();
        h.StartMapScene("./map/spider.txt", false);
        // An ASSERT inside a void helper ends only this helper, not the test that called it.
        ASSERT_TRUE(Current().Valid);
        // Stage 21 has no score attack, so no player: the test publishes the player's state itself. A player
        // standing still at the left of the map keeps the camera at (0, 0).
        PlayerX = 40.0;
        PlayerY = 200.0;
        PlayerWidth = 32;
        PlayerHeight = 32;
        // The generator exists only once the map scene has started, so it is looked up after
        // StartMapScene.
        Generator = h.FindTask<SpiderGenerateTask>();
        ASSERT_NE(Generator, nullptr);
    }

    // Runs frames until the generator's spider exists; the frames it took.
    int RunUntilSpider(int maxFrames) {
        // Spider is reassigned on every check, so it ends null if maxFrames pass without a live
        // spider; in that case the result equals maxFrames.
        int frames = 0;
        while (!(Spider = FindLiveSpider()) && frames < maxFrames) {
            // If a spider already lives before the first check, no frame runs and the result is 0.
            h.RunFrames(1);
            ++frames;
        }
        return frames;
    }

    // This returns the first spider in table order that is not flagged dead. A burning spider that
    // has been flagged dead but not yet removed is skipped, and so is a spider the test is waiting
    // to see replaced.
    BugbotSpiderTask* FindLiveSpider() const {
        for (auto* spider : h.Tasks<BugbotSpiderTask>())
            if (!spider->DeadFlag)
                return spider;
        return nullptr;
    }

    // A spider hovering at its height.
    void StartWithHoveringSpider(int x = 200, bool withSheet = false) {
        StartWithGenerator(x, withSheet);
        RunUntilSpider(100);
        ASSERT_NE(Spider, nullptr);
        // By the first test, the descent from -56 takes 54 frames, well inside the 100-frame
        // bound.
        ASSERT_TRUE(h.RunUntil([&] { return Spider->State == BugbotSpiderTask::Hover; }, 100));
    }

    Harness h;
    SpiderGenerateTask* Generator = nullptr;
    BugbotSpiderTask* Spider = nullptr;
};
} // namespace

TEST_F(SpiderTest, GeneratorBuildsTheFirstSpiderAfterItsWaitAndTheSpiderComesDownOnItsThread) {
    StartWithGenerator(200);
    // The object is placed as kind 61, but the generator reports type 60, the same type as its
    // spider.
    EXPECT_EQ(Generator->TypeId, 60);
    EXPECT_EQ(Generator->TaskTable, TableGeneral);
    EXPECT_EQ(Generator->PosY, -56.0);
    EXPECT_GE(Generator->Jitter, -10);
    EXPECT_LE(Generator->Jitter, 10);
    int jitter = Generator->Jitter;

    // The counter starts at 260 and the spider comes once it reaches 300 + jitter.
    EXPECT_EQ(RunUntilSpider(100), 41 + jitter);
    EXPECT_EQ(Generator->LiveCount, 1);
    // LiveCount counts the spider the generator just built, and Counter restarts from 0 toward the
    // next one.
    EXPECT_EQ(Generator->Counter, 0);
    EXPECT_EQ(Spider->TaskTable, TableEnemy);
    EXPECT_EQ(Spider->TypeId, 60);
    EXPECT_EQ(Spider->PosX, 200.0);
    EXPECT_EQ(Spider->PosY, -56.0);
    EXPECT_EQ(Spider->TargetY, TargetY);
    // The spider keeps a pointer into its generator's count. Later tests check that this pointer
    // is cleared at knock-down and released when a stunned spider is deleted.
    EXPECT_EQ(Spider->LiveCounter, &Generator->LiveCount);

    // Straight down at 3 px a frame, through nothing, until it is below its height.
    int frames = 0;
    while (Spider->State == BugbotSpiderTask::Descend) {
        h.RunFrames(1);
        ++frames;
    }
    // 54 steps of 3 px take it from -56 to 106, six px below TargetY.
    EXPECT_EQ(frames, 54);
    EXPECT_EQ(Spider->PosY, 106.0);
    // The hook is 8 px right of the position (208) at the same y.
    EXPECT_EQ(Spider->HookX, 208);
    EXPECT_EQ(Spider->HookY, 106);
    // Then it bobs toward its height at no more than half a pixel a frame, braking by 0.05 a frame.
    h.RunFrames(1);
    // The first bob step moves it 0.5; the next is 0.05 slower, which shows the braking.
    EXPECT_EQ(Spider->VelY, 0.5);
    EXPECT_EQ(Spider->PosY, 106.5);
    h.RunFrames(1);
    EXPECT_DOUBLE_EQ(Spider->VelY, 0.45);
    // While LiveCount is 1, the generator builds no second spider.
    EXPECT_EQ(h.Tasks<BugbotSpiderTask>().size(), 1u) << "one spider at a time";
}

TEST_F(SpiderTest, OnScreenSpiderChargesAtFrame70OfItsHoverAndFiresThreeBulletsDownward) {
    StartWithHoveringSpider();
    // Frame 69 of the hover.
    h.RunFrames(69);
    EXPECT_EQ(Spider->State, BugbotSpiderTask::Hover) << "no volley before frame 70";
    h.RunFrames(1);
    EXPECT_EQ(Spider->State, BugbotSpiderTask::Shoot);
    EXPECT_EQ(Spider->VelY, 0.0);
    double x = Spider->PosX, y = Spider->PosY;

    // The charge shows nothing for its first three frames, appears at radius 30 on the fourth, and
    // shrinks one pixel a frame: 20 after ten more frames.
    h.RunFrames(3);
    EXPECT_EQ(Spider->ChargeRadius, 0);
    h.RunFrames(1);
    EXPECT_EQ(Spider->ChargeRadius, 30);
    EXPECT_EQ(Spider->SrcX, 0);
    EXPECT_EQ(Spider->SrcY, 168);
    h.RunFrames(10);
    EXPECT_EQ(Spider->ChargeRadius, 20);
    // The bullets come on the 44th frame after the spider entered Shoot.
    h.RunFrames(29);
    EXPECT_TRUE(h.Tasks<EnemyBulletTask>().empty());
    h.RunFrames(1);
    auto bullets = h.Tasks<EnemyBulletTask>();
    ASSERT_EQ(bullets.size(), 3u);
    struct Case {
        double vx, vy;
    } cases[] = {{1.0, 2.0 * std::cos(M_PI / 6)}, {0.0, 2.0}, {-1.0, 2.0 * std::cos(M_PI / 6)}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(bullets[i]->VelX, cases[i].vx, 1e-9) << i;
        EXPECT_NEAR(bullets[i]->VelY, cases[i].vy, 1e-9) << i;
        // Each bullet starts 24 px right of the spider's x.
        EXPECT_NEAR(bullets[i]->PosX, x + 24 + cases[i].vx, 1e-9) << i << ": built, then moved once";
    }
    EXPECT_EQ(Spider->PosY, y) << "it hangs still while it shoots";

    // Shoot lasts 64 frames in all before the hover resumes.
    h.RunFrames(19);
    EXPECT_EQ(Spider->State, BugbotSpiderTask::Shoot);
    h.RunFrames(1);
    EXPECT_EQ(Spider->State, BugbotSpiderTask::Hover);
    // y grows downward, so a spider below its height restarts its bob at -0.5, moving up.
    EXPECT_EQ(Spider->VelY, y > TargetY ? -0.5 : 0.5);
}

TEST_F(SpiderTest, OffScreenSpiderNeverShootsButKeepsBobbing) {
    // At x 700 the spider is outside the view while ScrollX stays 0, so the check at frame 70 of
    // the hover never sends it to Shoot.
    StartWithHoveringSpider(700);
    ASSERT_EQ(ScrollX, 0);
    for (int i = 0; i < 300; ++i) {
        h.RunFrames(1);
        ASSERT_EQ(Spider->State, BugbotSpiderTask::Hover) << i;
    }
    EXPECT_TRUE(h.Tasks<EnemyBulletTask>().empty());
    EXPECT_FALSE(Spider->DeadFlag);
    // Three hundred frames of bobbing keep it within 8 px of its height.
    EXPECT_NEAR(Spider->PosY, TargetY, 8.0);
}

TEST_F(SpiderTest, KnockDownFreesTheGeneratorAtOnceThenTheSpiderFallsBurnsOutAndTheNextOneComes) {
    // This sound file lets SeDragon load, so its headless play position can show whether the flare
    // sound has started.
    WriteOggVorbis(h.DataPath("se/dragon.ogg").string(), 44100, 10 * 44100);
    StartWithHoveringSpider();
    // The knock-back below is checked with the player standing still.
    PlayerVelX = 0.0;
    Harness::FeedHit(Spider, Attack(10));
    h.RunFrames(1);
    EXPECT_EQ(Spider->State, EnemyKnockedDown);
    EXPECT_EQ(Spider->Hp, 0);
    EXPECT_EQ(Spider->HitShape, ShapeNone);
    EXPECT_EQ(Spider->LiveCounter, nullptr);
    // The count is freed at the knock-down, not when the spider is deleted, so the generator's
    // wait starts here.
    EXPECT_EQ(Generator->LiveCount, 0) << "counted toward the next spider from the knock-down";
    EXPECT_EQ(Gauge, 1);
    // GaugeCounted records that this spider has given its point, so its later deletion adds none;
    // the gauge check after it burns out confirms this.
    EXPECT_EQ(Spider->GaugeCounted, 1);
    // The player is left of it: knocked right and up, and its body became a platform box that follows it.
    EXPECT_NEAR(Spider->VelX, 2.8, 1e-9);
    // This is the knock-back KnockY of -2.5 plus one frame of the 0.4 fall, the same 0.4 a held
    // spider gets from rest.
    EXPECT_NEAR(Spider->VelY, -2.5 + 0.4, 1e-9);
    ASSERT_GT(Spider->BoxIndex, 0);
    // The box is 32 px wide, from x + 8 to x + 40, and 48 px tall from the spider's y; it moves
    // with the spider as it falls.
    const SolidBox& box = SolidBoxes[Spider->BoxIndex];
    EXPECT_EQ(box.Kind, BoxSetAside);
    int x = int(Spider->PosX), y = int(Spider->PosY);
    EXPECT_EQ(box.Left, x + 8);
    EXPECT_EQ(box.Top, y);
    EXPECT_EQ(box.Right, x + 40);
    EXPECT_EQ(box.Bottom, y + 48);
    // Its thread bursts into smoke from the body up to the top of the map.
    int smokes = 0;
    // One puff every 16 px while above -16. From y 102 that gives 102, 86, …, 6, -10: eight puffs.
    for (int s = y; s > -16; s -= 16)
        ++smokes;
    EXPECT_EQ(int(h.Tasks<SmallSmokeEffectTask>().size()), smokes);

    // Saved now because the respawn check needs the jitter in force at the knock-down.
    int jitter = Generator->Jitter;
    int64_t knockedDownAt = h.Frame();

    ASSERT_TRUE(h.RunUntil([&] { return Spider->Landed != 0; }, 120));
    // The box bottom, y + 48, meets the floor top at 272, so PosY is 224.
    EXPECT_EQ(Spider->PosY + 8 + 40, FloorTop) << "the body box rests on the floor";
    ASSERT_TRUE(h.RunUntil([&] { return Spider->State == EnemyBurnOut; }, 120));
    // Its state machine sees state 11 from frame 1 on: it blinks to frame 15, burns from 16.
    int boxIndex = Spider->BoxIndex;
    h.RunFrames(15);
    EXPECT_EQ(Spider->Alpha, 255);
    EXPECT_EQ(Spider->SrcX, 96);
    EXPECT_TRUE(h.Tasks<FireEffectTask>().empty());
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeDragon]), 0) << "silent while it blinks";
    h.RunFrames(1);
    // 735 is 44100 / 60.
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeDragon]), 735) << "the flare as it starts to burn";
    // From frame 16 alpha drops 8 a frame.
    EXPECT_EQ(Spider->Alpha, 247);
    EXPECT_EQ(Spider->SrcX, 144);
    EXPECT_EQ(Spider->SrcY, 56);
    EXPECT_EQ(Spider->DrawLayer, 16);
    EXPECT_EQ(h.Tasks<FireEffectTask>().size(), 0u) << "flames on every third frame: 18, 21, 24...";
    // This reaches frame 26: flames at 18, 21 and 24.
    h.RunFrames(10);
    EXPECT_EQ(Spider->BoxIndex, boxIndex) << "kept until frame 26";
    EXPECT_EQ(h.Tasks<FireEffectTask>().size(), 3u);
    h.RunFrames(1);
    EXPECT_EQ(Spider->BoxIndex, -1);
    EXPECT_EQ(SolidBoxes[boxIndex].Kind, BoxFree);
    // Frames 16 to 27 are twelve steps of 8, so alpha is 159 when the box is freed.
    EXPECT_EQ(Spider->Alpha, 255 - 8 * 12);
    BugbotSpiderTask* burning = Spider;
    // Saved under its own name so the wait keeps watching this spider whatever Spider points to.
    ASSERT_TRUE(h.RunUntil([&] { return burning->DeadFlag != 0; }, 40));
    EXPECT_EQ(burning->Alpha, 0);
    EXPECT_EQ(Gauge, 1) << "one gauge point per spider";

    ASSERT_TRUE(h.RunUntil([&] { return FindLiveSpider() != nullptr; }, 400));
    // The next spider comes 300 + jitter frames after the knock-down, for example 290 with jitter
    // -10.
    EXPECT_EQ(h.Frame() - knockedDownAt, 300 + jitter);
}

TEST_F(SpiderTest, StunnedSpiderHangsStillAsAPlatformThenBobsBackFromWhereItWas) {
    StartWithHoveringSpider();
    h.RunFrames(5);
    // Attack id 20 stuns the spider.
    Harness::FeedHit(Spider, Attack(20));
    h.RunFrames(1);
    ASSERT_EQ(Spider->State, EnemyStunned);
    double x = Spider->PosX, y = Spider->PosY;
    ASSERT_GT(Spider->BoxIndex, 0);
    int boxIndex = Spider->BoxIndex;
    // A stun also turns the body into a platform box 8 px right of x and 48 px tall, like a
    // knock-down.
    EXPECT_EQ(SolidBoxes[boxIndex].Kind, BoxSetAside);
    EXPECT_EQ(SolidBoxes[boxIndex].Left, int(x) + 8);
    EXPECT_EQ(SolidBoxes[boxIndex].Bottom, int(y) + 48);
    // Power is 0 through the stun and back to 2 once the spider hovers again.
    EXPECT_EQ(Spider->Power, 0);
    EXPECT_EQ(Spider->Hp, 1) << "a stun does no damage";
    EXPECT_EQ(Generator->LiveCount, 1);

    for (int frame = 1; frame < 60; ++frame) {
        // For the stun's first eight frames the spider cannot be hit at all; after that its box
        // shape returns while it still hangs still.
        EXPECT_EQ(Spider->HitShape, frame - 1 < 8 ? ShapeNone : ShapeBox) << frame;
        h.RunFrames(1);
        ASSERT_EQ(Spider->State, EnemyStunned) << frame;
        EXPECT_EQ(Spider->PosX, x);
        EXPECT_EQ(Spider->PosY, y);
    }
    // The 60th frame ends the stun and frees the box.
    h.RunFrames(1);
    EXPECT_EQ(Spider->State, BugbotSpiderTask::Hover);
    EXPECT_EQ(SolidBoxes[boxIndex].Kind, BoxFree);
    EXPECT_EQ(Spider->BoxIndex, -1);
    EXPECT_EQ(Spider->Power, 2);
    EXPECT_EQ(Spider->HitShape, ShapeBox);
    EXPECT_EQ(Spider->VelY, y > TargetY ? -0.5 : 0.5);
    EXPECT_EQ(Spider->PosY, y + Spider->VelY) << "it bobs on from where it was stunned";
}

TEST_F(SpiderTest, KnockDownWhileStunnedTakesNoKnockBackWhileThePlayerHoldsIt) {
    StartWithHoveringSpider();
    struct Case {
        int32_t playerState;
        double vx, vy;
    } cases[] = {{9, 0.0, 0.4}, {0, 2.8, -2.5 + 0.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerState);
        // Built with no live counter, so the generator's count stays out of this case.
        auto* spider = new BugbotSpiderTask(300, 100, 100, nullptr);
        h.RunFrames(1);
        Harness::FeedHit(spider, Attack(20));
        // Three frames into the stun, the knock-down hit lands while the spider is still stunned.
        h.RunFrames(3);
        ASSERT_EQ(spider->State, EnemyStunned);
        PlayerState = c.playerState;
        Harness::FeedHit(spider, Attack(10));
        h.RunFrames(1);
        EXPECT_EQ(spider->State, EnemyKnockedDown);
        EXPECT_NEAR(spider->VelX, c.vx, 1e-9);
        EXPECT_NEAR(spider->VelY, c.vy, 1e-9);
        ASSERT_GT(spider->BoxIndex, 0);
        // The knock-down keeps the stun's box entry instead of taking a new one.
        EXPECT_EQ(SolidBoxes[spider->BoxIndex].Kind, BoxSetAside) << "the stun's box is kept";
        // Reset so the next case and later frames see a player who is not holding anything.
        PlayerState = 0;
    }
}

TEST_F(SpiderTest, SpiderWhoseBoxIsTakenOverDiesAtOnceAndCountsForTheGaugeOnce) {
    StartWithHoveringSpider();
    // Stunned (no gauge point yet), and knocked back by an attack of id 10 (which gave its point already).
    auto* stunned = Spider;
    // No live counter, so only the stunned spider from the generator affects LiveCount.
    auto* knocked = new BugbotSpiderTask(300, 100, 100, nullptr);
    h.RunFrames(1);
    Harness::FeedHit(stunned, Attack(20));
    Harness::FeedHit(knocked, Attack(10));
    h.RunFrames(1);
    ASSERT_EQ(stunned->State, EnemyStunned);
    ASSERT_EQ(knocked->State, EnemyKnockedDown);
    ASSERT_EQ(Gauge, 1);
    ASSERT_GT(stunned->BoxIndex, 0);
    ASSERT_GT(knocked->BoxIndex, 0);
    EXPECT_EQ(Generator->LiveCount, 1) << "a stunned spider still counts";

    // Someone else owns the entries now.
    SolidBoxes[stunned->BoxIndex].Kind = BoxSolid;
    SolidBoxes[knocked->BoxIndex].Kind = BoxFree;
    int stunnedBox = stunned->BoxIndex;
    h.RunFrames(1);
    // A lost box ends the spider in the same frame: flagged dead, with Hp 0 and no box index.
    for (BugbotSpiderTask* spider : {stunned, knocked}) {
        EXPECT_TRUE(spider->DeadFlag);
        EXPECT_EQ(spider->State, EnemyBoxLost);
        EXPECT_EQ(spider->BoxIndex, -1);
        EXPECT_EQ(spider->Hp, 0);
    }
    // Only the stunned spider adds a point here, since the knocked-down one already gave its own.
    EXPECT_EQ(Gauge, 2) << "the stunned one's point; the knocked-down one had given its own";
    // The flagged spiders are deleted on this frame; their count and boxes are handled then.
    h.RunFrames(1);
    // A spider never frees an entry it no longer owns.
    EXPECT_EQ(SolidBoxes[stunnedBox].Kind, BoxSolid) << "the new owner's box is left alone";
    EXPECT_EQ(Generator->LiveCount, 0) << "the stunned spider let go of its count when it was deleted";
}

TEST_F(SpiderTest, HardHitSpiderSlidesAfterLandingUntilSlowerThanOnePixelAFrame) {
    StartWithHoveringSpider();
    PlayerState = 0;
    // Attack id 16 sets HardHit: a 5 px a frame throw with no platform box.
    Harness::FeedHit(Spider, Attack(16));
    h.RunFrames(1);
    ASSERT_EQ(Spider->State, EnemyKnockedDown);
    EXPECT_EQ(Spider->HardHit, 1);
    EXPECT_EQ(Spider->BoxIndex, -1) << "a heavy hit is no knock-back hit: no platform box";
    // This is 5 px a frame already slowed once by 0.95 on the hit's frame.
    EXPECT_DOUBLE_EQ(Spider->VelX, 5.0 * 0.95);
    ASSERT_TRUE(h.RunUntil([&] { return Spider->Landed != 0; }, 100));
    // On the floor it keeps sliding, 5% slower each frame, until below 1 px a frame.
    double vx = Spider->VelX;
    ASSERT_GT(vx, 1.0);
    int expectedFrames = 0;
    // This counts slide frames while the speed is 1 or more. From 2.0 that is 2.0, 1.9, 1.805, …
    // down to about 1.03: 14 frames.
    for (double v = vx; v >= 1.0; v *= 0.95)
        ++expectedFrames;
    // Slide i moves vx * 0.95^i. The last counted frame is left to the check below, where the
    // spider starts to burn.
    for (int i = 1; i < expectedFrames; ++i) {
        double x = Spider->PosX;
        h.RunFrames(1);
        ASSERT_EQ(Spider->State, EnemyKnockedDown) << i;
        EXPECT_NEAR(Spider->PosX - x, vx * std::pow(0.95, i), 1e-9);
    }
    h.RunFrames(1);
    EXPECT_EQ(Spider->State, EnemyBurnOut);
    EXPECT_EQ(Spider->HardHit, 0);
}

TEST_F(SpiderTest, LeavingTheMapDeletesGeneratorAndSpidersInOneSweepWithoutDanglingWrites) {
    // Run once starting from a fresh harness and once re-entering the same map, passing keep as
    // the scene switch's second argument.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        if (!keep) {
            StartWithHoveringSpider();
        } else {
            h.StartMapScene("./map/spider.txt", false);
            Generator = h.FindTask<SpiderGenerateTask>();
            RunUntilSpider(100);
            ASSERT_NE(Spider, nullptr);
        }
        Harness::FeedHit(Spider, Attack(20));
        h.RunFrames(1);
        ASSERT_EQ(Spider->State, EnemyStunned);
        // Whatever keep is, switching maps removes the generator and the stunned spider at once,
        // even though the stunned spider still points at the generator's count.
        h.StartMapScene("./map/other.txt", keep);
        ASSERT_TRUE(Current().Valid);
        EXPECT_TRUE(h.Tasks<BugbotSpiderTask>().empty());
        EXPECT_TRUE(h.Tasks<SpiderGenerateTask>().empty());
        // Two more frames run after the sweep with neither task left.
        h.RunFrames(2);
    }
}

TEST_F(SpiderTest, SpiderRefusedByAFullTableHoldsNoCountAndTheNextFrameTriesAgain) {
    StartWithGenerator(200);
    std::vector<Character*> fillers;
    // This fills the enemy table with plain characters until its count reaches TaskTableSize, so
    // registering a spider fails.
    while (TaskCounts[TableEnemy] < TaskTableSize) {
        auto* filler = new Character(-1, 0, 0);
        filler->CharRegist(TableEnemy);
        fillers.push_back(filler);
    }
    // Sixty frames is past the longest wait of 51 frames, yet the refused spider takes no count.
    h.RunFrames(60);
    EXPECT_EQ(Generator->LiveCount, 0);
    EXPECT_EQ(FindLiveSpider(), nullptr);
    // Flagged fillers leave the table on the next frame, and the generator builds its spider in
    // that same frame.
    for (Character* filler : fillers)
        filler->DeadFlag = 1;
    h.RunFrames(1);
    EXPECT_NE(FindLiveSpider(), nullptr) << "its wait is long over";
    EXPECT_EQ(Generator->LiveCount, 1);
}

TEST_F(SpiderTest, SpiderDrawsItsThreadItsBodyAndAChargeFlashThatShowsOnceItShrinks) {
    using StageEnemyFixture::SheetPixel;
    StartWithGenerator(200, true);
    RunUntilSpider(100);
    ASSERT_NE(Spider, nullptr);
    // Once y is 40 or more, the two thread pieces above the body are inside the view.
    ASSERT_TRUE(h.RunUntil([&] { return Spider->PosY >= 40; }, 60));
    int y = int(Spider->PosY);
    // The body (0, 112) at its position; the thread (240, 0) in 16-px pieces from its y up, 16 px right of x.
    EXPECT_EQ(h.Pixel(200 + 20, y + 30), SheetPixel(20, 112 + 30));
    // y - 13 is row 3 of the first piece, which starts 16 px above y; y - 18 is row 14 of the
    // piece above that.
    EXPECT_EQ(h.Pixel(216 + 5, y - 13), SheetPixel(240 + 5, 3));
    EXPECT_EQ(h.Pixel(216 + 12, y - 16 - 2), SheetPixel(240 + 12, 14));
    EXPECT_EQ(h.Pixel(216 - 1, y - 13), 0xFF000000u) << "nothing beside the thread";

    ASSERT_TRUE(h.RunUntil([&] { return Spider->ChargeRadius == 30; }, 200));
    y = int(Spider->PosY);
    // The flash is white, additive at 255 - 9 r: nothing at radius 30, a glow once it is smaller.
    EXPECT_EQ(h.Pixel(200 + 24, y + 65), 0xFF000000u) << "radius 30: alpha 0";
    h.RunFrames(10);
    ASSERT_EQ(Spider->ChargeRadius, 20);
    // 255 - 9 × 20 = 75.
    EXPECT_NE(h.Pixel(200 + 24, y + 57), 0xFF000000u) << "radius 20: alpha 75";
    EXPECT_EQ(h.Pixel(200 + 24, y + 61), 0xFF000000u) << "outside the circle";
}

TEST_F(SpiderTest, HoveringSpiderStepsItsLegsThroughThreePosesTwelveFramesEach) {
    // Runs 48 frames, one full cycle of four poses.
    StartWithHoveringSpider(700); // off screen: it never stops to shoot
    const int poses[4] = {0, 48, 96, 48};
    for (int i = 0; i < 48; ++i) {
        h.RunFrames(1);
        // Frame has moved on by one since the pose was chosen.
        EXPECT_EQ(Spider->SrcX, poses[((Spider->Frame - 1) / 12) % 4]) << Spider->Frame;
        EXPECT_EQ(Spider->SrcY, 112);
    }
}

TEST_F(SpiderTest, KnockedDownSpiderDropsItsFlashBlinksAndBurstsItsThreadIntoSmoke) {
    StartWithHoveringSpider();
    ASSERT_TRUE(h.RunUntil([&] { return Spider->ChargeRadius == 20; }, 200));
    PlayerVelX = 0.0;
    Harness::FeedHit(Spider, Attack(10));
    h.RunFrames(1);
    ASSERT_EQ(Spider->State, EnemyKnockedDown);
    // The flash is cleared in the same frame as the knock-down.
    EXPECT_EQ(Spider->ChargeRadius, 0) << "no flash once knocked down";
    // This is the knocked-down picture.
    EXPECT_EQ(Spider->SrcX, 96);
    EXPECT_EQ(Spider->SrcY, 168);
    // One puff every 16 px from its new y up to the top of the map, at x + 24 on layer 16 (each puff keeps the
    // corner of its 16-px picture).
    const int x = int(Spider->PosX), y = int(Spider->PosY);
    std::vector<SmallSmokeEffectTask*> smokes = h.Tasks<SmallSmokeEffectTask>();
    ASSERT_FALSE(smokes.empty());
    for (size_t i = 0; i < smokes.size(); ++i) {
        EXPECT_EQ(smokes[i]->PosX + 8, x + 24.0) << i;
        // Puffs sit in table order from the body upward, one 16 px step each.
        EXPECT_EQ(smokes[i]->PosY + 8, y - 16.0 * int(i)) << i;
        EXPECT_EQ(smokes[i]->DrawLayer, 16) << i;
        EXPECT_EQ(smokes[i]->StepPeriod, 4) << i;
        EXPECT_EQ(smokes[i]->StartDelay, 0) << i;
    }
    // The last puff is the first step that is above -16.
    EXPECT_GT(smokes.back()->PosY + 8, -16.0);
    EXPECT_LE(smokes.back()->PosY + 8 - 16, -16.0);
    std::vector<int> layers;
    for (int i = 0; i < 8; ++i) {
        layers.push_back(Spider->DrawLayer);
        h.RunFrames(1);
        EXPECT_EQ(Spider->ChargeRadius, 0);
    }
    // Through these eight frames the layer switches between 16 and 0 every two frames.
    EXPECT_EQ(layers, (std::vector<int>{16, 16, 0, 0, 16, 16, 0, 0}));

    // Its flames rise on layer 15 once it burns.
    ASSERT_TRUE(h.RunUntil([&] { return !h.Tasks<FireEffectTask>().empty(); }, 200));
    for (FireEffectTask* flame : h.Tasks<FireEffectTask>())
        EXPECT_EQ(flame->DrawLayer, 15);
}

TEST_F(SpiderTest, KnockedDownSpiderFallsAgainstWallsWithItsBodyBoxAndIsGoneFarBelowTheView) {
    StartWithHoveringSpider();
    // A wall from row 5 down, its left side at x 256: the body box (x + 8, 32 px wide) stops 2 px short of it.
    for (int row = 5; row < MapH; ++row)
        Current().Layers[0].Tiles[row * MapW + 16] = 16;
    // No floor under the spider's fall.
    for (int col = 10; col < 16; ++col)
        Current().Layers[0].Tiles[(MapH - 1) * MapW + col] = 0;
    PlayerVelX = 0.0;
    Harness::FeedHit(Spider, Attack(10));
    h.RunFrames(1);
    ASSERT_EQ(Spider->State, EnemyKnockedDown);
    ASSERT_GT(Spider->VelX, 0.0);
    double lastY = Spider->PosY;
    // lastY holds the last height seen while the spider was alive.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (Spider->DeadFlag)
                return true;
            lastY = Spider->PosY;
            return false;
        },
        200));
    // 256 - 2 - 32 - 8 = 214: a box left edge 8 px right of x, 32 px wide, stopping 2 px short of
    // the wall.
    EXPECT_NEAR(Spider->PosX, 256.0 - 2 - 32 - 8, 1e-9);
    EXPECT_LE(lastY - ScrollY, 416.0);
    EXPECT_GT(Spider->PosY - ScrollY, 416.0);
}

TEST_F(SpiderTest, PlayerAttacksReachTheSpiderThroughItsHurtBox) {
    struct Case {
        const char* Name;
        int Left, Top, Right, Bottom; // of the attack, from the spider's position truncated
        bool Hits;
    } cases[] = {
        // The hurt box starts 4 px below and 6 px right of the position (y 102.25 here); an attack that only
        // touches its edge does not reach it.
        {"above, into its top", 10, -20, 30, 5, true},
        {"above, short of its top", 10, -20, 30, 4, false},
        {"left, into its side", -20, 10, 7, 30, true},
        {"left, touching its side", -20, 10, 6, 30, false},
    };
    // Called once to write the files and start the harness; each case then restarts the map for a
    // fresh spider.
    StartWithGenerator(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        h.StartMapScene("./map/spider.txt", false);
        Generator = h.FindTask<SpiderGenerateTask>();
        RunUntilSpider(100);
        ASSERT_NE(Spider, nullptr);
        // Waiting for Shoot holds the spider still, so the box lines up with a fixed position.
        ASSERT_TRUE(h.RunUntil([&] { return Spider->State == BugbotSpiderTask::Shoot; }, 300));
        ASSERT_EQ(Spider->PosY, 102.25) << "it hangs still while it shoots";
        const int x = int(Spider->PosX), y = int(Spider->PosY);
        // The attack box has id 10, the knock-down attack. For the side cases its right edge is x
        // + 7, overlapping the hurt box at x + 6 by one pixel, or x + 6, only touching it.
        new StageEnemyFixture::AttackBox(10, x + c.Left, y + c.Top, c.Right - c.Left, c.Bottom - c.Top);
        h.RunFrames(1);
        EXPECT_EQ(Spider->State == EnemyKnockedDown, c.Hits);
    }
}

// A knock-down on the stun's last frame while the player holds the spider records the blow but
// does not apply it.
TEST_F(SpiderTest, AKnockDownOnTheStunsLastFrameLeavesAHeldSpiderWhereItHangs) {
    StartWithHoveringSpider();
    h.RunFrames(5);
    Harness::FeedHit(Spider, Attack(20));
    // Ten frames into the stun.
    h.RunFrames(10);
    ASSERT_EQ(Spider->State, EnemyStunned);
    Spider->StunTimer = 1; // the stun's last frame
    PlayerState = 9;       // the player hangs on to it
    const double x = Spider->PosX, y = Spider->PosY;
    Harness::FeedHit(Spider, Attack(10));
    h.RunFrames(1);
    PlayerState = 0;
    EXPECT_EQ(Spider->State, EnemyKnockedDown);
    // KnockX and KnockY are stored, but velocity starts from rest.
    EXPECT_EQ(Spider->KnockX, 2.8) << "the blow would throw it";
    EXPECT_EQ(Spider->KnockY, -2.5);
    EXPECT_EQ(Spider->PosX, x) << "but it only starts to fall";
    EXPECT_EQ(Spider->PosY, y);
    EXPECT_EQ(Spider->VelX, 0.0);
    // One frame of the 0.4 fall from rest.
    EXPECT_EQ(Spider->VelY, 0.4);
}
