// The Dredger fought through the real frame loop in its arena, with its hands, up to its defeat and the switch to
// the next map. No player task runs: the tests publish the player's state themselves.
#include "bosses/DredgerTask.h"

#include "bosses/BossLifeGaugeTask.h"
#include "bosses/DredgerHandTask.h"
#include "bosses/EnemyBigBulletTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/OnlyCollisionTask.h"
#include "core/Progress.h"
#include "core/TaskTables.h"
#include "effects/FallingObjectTask.h"
#include "effects/SplashHorizontalTask.h"
#include "effects/SplashWaterfallTask.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/JumpManInWaterfallTask.h"
#include "enemies/SwordTailInWaterfallTask.h"
#include "tests/bosses/StateTimeline.h"
#include "tests/enemies/WaterfallScene.h"
#include "tests/player/ScoreAttackScene.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

using namespace WaterfallScene;

namespace {
class DredgerTest : public ::testing::Test {
protected:
    void StartArena(bool withNextMap = false, std::vector<std::string> graphics = {}) {
        SceneSetup setup;
        setup.Graphics = graphics;
        setup.WidthTiles = 500;
        setup.HeightTiles = 30;
        setup.CameraX = 7296;
        setup.CameraY = 192;
        setup.WithNextMap = withNextMap;
        Start(h, setup);
        PlacePlayer(7340, 380, 0);
    }
    // Builds the body and runs its intro until the frame after it has risen out of the waterfall.
    DredgerTask* Emerged() {
        auto* body = new DredgerTask(0, 0);
        EXPECT_TRUE(h.RunUntil([&] { return body->State == DredgerTask::Emerge && body->Frame == 21; }, 400));
        return body;
    }
    // A body that stands still and never moves on (it waits for hands that do not exist).
    DredgerTask* Waiting() {
        auto* body = new DredgerTask(0, 0);
        body->State = DredgerTask::Wait;
        return body;
    }
    DredgerHandTask* HandOfKind(int kind) {
        for (auto* hand : h.Tasks<DredgerHandTask>())
            if (hand->HandKind == kind && !hand->DeadFlag)
                return hand;
        return nullptr;
    }
    // Tasks built during the last frame: they have had exactly their first update, as their tables run after
    // the boss's. Swept tasks' memory is handed to new ones, so tasks are told apart by age, never by address.
    template <class T> std::vector<T*> BuiltLastFrame() {
        std::vector<T*> found;
        for (T* task : h.Tasks<T>())
            if (task->Frame == 1)
                found.push_back(task);
        return found;
    }
    Harness h;
};
} // namespace

TEST_F(DredgerTest, IntroDropsThreeJumpersThenTheSilhouetteRisesAndAtEmergenceTheHandsAndGaugeComeWithSplashes) {
    StartArena();
    auto* body = new DredgerTask(3, 4);
    EXPECT_EQ(body->PosX, 7440);
    EXPECT_EQ(body->PosY, 136);
    EXPECT_EQ(body->TaskTable, TableEnemy);
    EXPECT_EQ(body->DrawLayer, 19);
    EXPECT_EQ(body->Hp, 80);
    EXPECT_EQ(body->Persistent, 1);
    EXPECT_EQ(body->GraphicStage, 23);
    EXPECT_EQ(body->HurtX, 112);
    EXPECT_EQ(body->HurtW, 32);
    h.RunFrames(3);
    auto jumpers = h.Tasks<JumpManInWaterfallTask>();
    ASSERT_EQ(jumpers.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(jumpers[k]->PosX, 7400 + 128 * k);
        EXPECT_EQ(jumpers[k]->FallDelay, k == 2 ? 0 : 64 - 32 * k - 1) << "counted down once already";
    }
    std::vector<int> glow;
    int updates = 3;
    while (body->State == DredgerTask::Intro) {
        h.RunFrames(1);
        if (updates >= 160 && updates <= 164)
            glow.push_back(body->CoreGlow);
        ++updates;
        ASSERT_EQ(body->HitShape, ShapeNone);
        ASSERT_LT(updates, 400);
    }
    EXPECT_EQ(glow, (std::vector<int>{40, 80, 118, 156, 154}));
    EXPECT_EQ(updates, 270) << "the silhouette reaches alpha 100 on frame 269";
    EXPECT_EQ(body->BodyAlpha, 100);
    for (int frame = 1; frame < 20; ++frame) {
        h.RunFrames(1);
        ASSERT_EQ(body->BodyMode, DredgerTask::Silhouette);
        ASSERT_EQ(body->HitShape, ShapeNone);
    }
    EXPECT_TRUE(h.Tasks<DredgerHandTask>().empty());
    h.RunFrames(1);
    EXPECT_EQ(body->BodyMode, DredgerTask::Normal);
    EXPECT_EQ(body->BodyAlpha, 255);
    EXPECT_EQ(body->HitShape, ShapeCircle);
    EXPECT_EQ(body->GaugeBuilt, 1);
    EXPECT_EQ(h.Tasks<BossLifeGaugeTask>().size(), 1u);
    EXPECT_EQ(BuiltLastFrame<SplashWaterfallTask>().size(), 31u + 6u + 6u)
        << "the body's splash points and each hand's emergence";
    auto* left = HandOfKind(DredgerHandTask::PlatformHand);
    auto* right = HandOfKind(DredgerHandTask::Claw);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->Flip, 0);
    EXPECT_EQ(right->Flip, 1);
    EXPECT_EQ(left->State, DredgerHandTask::Home) << "command 1 taken in the frame it was given";
    EXPECT_EQ(right->State, DredgerHandTask::Home);
    EXPECT_EQ(body->LeftCommand, 0);
    EXPECT_EQ(body->RightCommand, 0);
    EXPECT_EQ(left->CommandWord, &body->LeftCommand);
    EXPECT_EQ(right->CommandWord, &body->RightCommand);
    EXPECT_EQ(body->LeftAnchorX, 7456);
    EXPECT_EQ(body->RightAnchorX, 7648);
    EXPECT_EQ(body->LeftAnchorY, 312);
}

TEST_F(DredgerTest, BigBulletsChargeAfterThePlayerStayed120FramesAboveAndFireTwice40FramesApartTheFirstOnItsSide) {
    struct Case {
        const char* Name;
        double PlayerX;
        int State;
        uint8_t OnGround;
        int DipAt; // the update at which the player drops below the line for one frame; -1 never
        int ChargeAt;
        int FirstX, SecondX; // muzzle x of the first and the second big bullet
    } cases[] = {
        {"player on the left", 7300, 0, 1, -1, 120, 7528, 7576},
        {"player on the right", 7700, 0, 1, -1, 120, 7576, 7528},
        {"clinging", 7300, 1, 0, -1, 120, 7528, 7576},
        {"a dip below the line starts the count again", 7300, 0, 1, 60, 181, 7528, 7576},
        {"standing state in the air", 7300, 0, 0, -1, -1, 0, 0},
        {"a state that does not count", 7300, 2, 1, -1, -1, 0, 0},
    };
    StartArena();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* body = Waiting();
        int chargeAt = -1;
        std::vector<std::pair<int, double>> shots;
        for (int update = 0; update < 300; ++update) {
            PlacePlayer(c.PlayerX, update == c.DipAt ? 260 : 100, c.State);
            PlayerOnGround = c.OnGround;
            h.RunFrames(1);
            if (chargeAt < 0 && body->ShotPending[0])
                chargeAt = update;
            for (auto* shot : BuiltLastFrame<EnemyBigBulletTask>())
                shots.push_back({update, shot->PosX - shot->VelX});
        }
        EXPECT_EQ(chargeAt, c.ChargeAt);
        if (c.ChargeAt < 0) {
            EXPECT_TRUE(shots.empty());
        } else {
            ASSERT_EQ(shots.size(), 2u);
            EXPECT_EQ(shots[0].first, c.ChargeAt + 60);
            EXPECT_EQ(shots[1].first, c.ChargeAt + 100);
            EXPECT_NEAR(shots[0].second, c.FirstX, 1.0);
            EXPECT_NEAR(shots[1].second, c.SecondX, 1.0);
            EXPECT_FALSE(body->ShotPending[0] || body->ShotPending[1]);
        }
        body->DeadFlag = 1;
        for (auto* shot : h.Tasks<EnemyBigBulletTask>())
            shot->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(DredgerTest, HeavyHitsPressTheBodyDown12PxEachUntilOneWouldCarryItBelow208ThenItRisesBackAndGlidesOn) {
    StartArena();
    PlacePlayer(7300, 300, 0);
    auto* body = Waiting();
    h.RunFrames(1);
    std::vector<double> ys;
    for (int hit = 0; hit < 7; ++hit) {
        Strike(body, 16);
        h.RunFrames(1);
        ASSERT_TRUE(h.RunUntil([] { return Frozen == 0 && HitStopRequest == 0; }, 60));
        ys.push_back(body->PosY);
        if (hit == 0) {
            EXPECT_EQ(body->State, DredgerTask::PressedDown);
            EXPECT_EQ(body->Hp, 79);
            EXPECT_EQ(body->PosX, 7440 - 6) << "6 px toward the player, once";
            EXPECT_EQ(body->LeftCommand, DredgerHandTask::Reset);
            EXPECT_EQ(body->RightCommand, DredgerHandTask::Reset);
        }
        h.RunFrames(3);
        ASSERT_EQ(body->PosY, ys.back()) << "it moves only in frames with a heavy hit";
    }
    EXPECT_EQ(ys, (std::vector<double>{148, 160, 172, 184, 196, 208, 208}));
    EXPECT_EQ(body->Hp, 79) << "heavy hits do no harm while it is pressed down";
    EXPECT_EQ(body->State, DredgerTask::Recover);
    EXPECT_EQ(body->PosX, 7434);
    // It lies low until frame 101 of its recovery, rises at 2 px a frame to its home and glides on from there.
    ASSERT_TRUE(h.RunUntil([&] { return body->PosY < 208; }, 120));
    EXPECT_EQ(body->Frame, 102);
    ASSERT_TRUE(h.RunUntil([&] { return body->State != DredgerTask::Recover; }, 60));
    EXPECT_EQ(body->PosY, 136);
    EXPECT_EQ(body->State, DredgerTask::GlideRight) << "from the middle, after no glide to the right";
}

TEST_F(DredgerTest, FightGlidesRightToRestNearItsTargetWithSwordTailsAndBackToTheMiddleOfTheView) {
    StartArena();
    auto* body = Emerged();
    ASSERT_TRUE(h.RunUntil([&] { return body->State == DredgerTask::GlideRight; }, 400))
        << "the claw's strike comes back";
    std::vector<int> tails;
    std::vector<double> tailX;
    int frame = 0;
    while (body->State == DredgerTask::GlideRight && frame < 400) {
        h.RunFrames(1);
        for (auto* tail : BuiltLastFrame<SwordTailInWaterfallTask>()) {
            if (tail->State != SwordTailInWaterfallTask::Slide)
                continue; // its frame restarts as it surfaces
            tails.push_back(body->Frame - 1);
            tailX.push_back(tail->PosX);
        }
        ++frame;
    }
    EXPECT_EQ(tails, (std::vector<int>{5, 45}));
    EXPECT_EQ(tailX, (std::vector<double>{7440, 7376}));
    EXPECT_EQ(body->State, DredgerTask::Wait);
    EXPECT_EQ(body->WentRight, 1);
    EXPECT_EQ(body->VelX, 0.0);
    EXPECT_NEAR(body->PosX + 112, 7696, 5.0);
    ASSERT_TRUE(h.RunUntil([&] { return body->State == DredgerTask::GlideBackLeft; }, 600));
    ASSERT_TRUE(h.RunUntil([&] { return body->State != DredgerTask::GlideBackLeft; }, 400));
    EXPECT_EQ(body->State, DredgerTask::StrikeState);
    EXPECT_EQ(body->AfterState, DredgerTask::GlideLeft);
    EXPECT_NEAR(body->PosX + 112, ScrollX + 256, 5.0);
}

TEST_F(DredgerTest, DefeatReplacesTheHandsCommandsBurnsDriftsSwitchesMapKeepingTheBodyAndSinksIt) {
    StartArena(true);
    auto* body = Emerged();
    ASSERT_TRUE(h.RunUntil([&] { return body->State == DredgerTask::StrikeState && body->Frame == 5; }, 400));
    auto* claw = HandOfKind(DredgerHandTask::Claw);
    ASSERT_NE(claw, nullptr);
    EXPECT_EQ(claw->State, DredgerHandTask::Strike) << "busy with a command";
    body->Hp = 1;
    Strike(body, 10);
    h.RunFrames(1);
    EXPECT_EQ(body->State, DredgerTask::Defeat);
    EXPECT_EQ(body->Hp, 0);
    EXPECT_EQ(body->HitShape, ShapeNone);
    EXPECT_EQ(body->GuardMeter, 0);
    EXPECT_EQ(ClearEnemyShots, 1);
    EXPECT_EQ(GeneratorsEnabled, 0);
    EXPECT_EQ(PendingSubMap, 1);
    EXPECT_GE(HitStopRequest + Frozen, 1);
    EXPECT_EQ(BossDeathX[0], int(body->PosX) + 112);
    EXPECT_EQ(BossDeathY[0], int(body->PosY) + 104);
    for (auto* hand : h.Tasks<DredgerHandTask>())
        EXPECT_EQ(hand->State, DredgerHandTask::Burst) << "taken at once";
    auto* sweep = h.FindTask<WideAtkCollisionTask>();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->PosX, ScrollX - 64);
    EXPECT_EQ(sweep->HitW, 640);
    EXPECT_EQ(sweep->HitH, 480);

    ASSERT_TRUE(h.RunUntil([&] { return h.Tasks<DredgerHandTask>().empty(); }, 300));
    EXPECT_EQ(body->LeftCommand, -1);
    EXPECT_EQ(body->RightCommand, -1);
    EXPECT_NEAR(body->PosX + 112, ScrollX + 256, 1.0) << "drifted to the middle of the view";
    ASSERT_TRUE(h.RunUntil([&] { return Current().StageValue == 24; }, 200)) << "the next map follows";
    ASSERT_EQ(h.FindTask<DredgerTask>(), body) << "the body is kept";
    EXPECT_EQ(ClearEnemyShots, 0);
    EXPECT_EQ(body->PosX + 112, 160 + 256) << "moved with the camera";
    h.RunFrames(3);
    EXPECT_EQ(body->State, DredgerTask::Fade);
    EXPECT_EQ(body->CoreVisible, 0);
    EXPECT_EQ(body->GraphicStage, 24) << "its sheet looked up again on the new map";
    ASSERT_TRUE(h.RunUntil([&] { return body->State == DredgerTask::Sink; }, 200));
    EXPECT_EQ(body->BodyMode, DredgerTask::Sinking);
    EXPECT_EQ(body->BodyAlpha, 100);
    h.RunFrames(2);
    auto* splash = h.FindTask<SplashHorizontalTask>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->PosX, ScrollX + 200);
    EXPECT_EQ(splash->PosY, 36 * 16 - 92);
    EXPECT_EQ(splash->Cells, 7);
    ClearEnemyShots = 1;
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<DredgerTask>() == nullptr; }, 200));
    EXPECT_EQ(ClearEnemyShots, 0) << "cleared when the body goes";
}

TEST_F(DredgerTest, RisenBodyDrawsItsBodyAndItsCoreFromItsSheet) {
    StartArena(false, {"dredger"});
    auto* body = Emerged();
    ASSERT_EQ(body->FlashTimer, 0);
    struct Case {
        const char* Name;
        int BodyX, BodyY; // a point of the body, from its top-left
        int SrcX, SrcY;
    } cases[] = {{"body", 10, 100, 10, 100}, {"core", 100, 80, 224 + 20, 24}};
    for (const Case& c : cases) {
        int x = int(body->PosX) + c.BodyX - ScrollX;
        int y = int(body->PosY) + c.BodyY - ScrollY;
        EXPECT_EQ(h.Pixel(x, y), StageEnemyFixture::SheetPixel(c.SrcX, c.SrcY)) << c.Name;
    }
}

TEST_F(DredgerTest, MapSwitchesTakeTheHandsAndTheClawTipCleanlyWhileAKeptSwitchLeavesTheBodyRunning) {
    StartArena(true);
    auto* body = Emerged();
    ASSERT_TRUE(h.RunUntil([&] { return HandOfKind(DredgerHandTask::Claw)->Collider != nullptr; }, 10));
    h.StartMapScene("./map/next.txt", true);
    EXPECT_TRUE(h.Tasks<DredgerHandTask>().empty());
    EXPECT_TRUE(h.Tasks<OnlyCollisionTask>().empty());
    ASSERT_EQ(h.FindTask<DredgerTask>(), body);
    h.RunFrames(120); // it goes on commanding hands that are gone
    EXPECT_FALSE(body->DeadFlag);
    h.StartMapScene("./map/scene.txt", false);
    EXPECT_TRUE(h.Tasks<DredgerTask>().empty());
}

TEST_F(DredgerTest, GlideThatStartsOnItsTargetRestsAtOnceInsteadOfGatheringSpeedTheWrongWay) {
    StartArena();
    auto* body = Waiting();
    body->PosX = ScrollX + 256 - 112;
    body->State = DredgerTask::GlideBackLeft;
    body->Frame = 0;
    h.RunFrames(6);
    EXPECT_EQ(body->State, DredgerTask::StrikeState);
    EXPECT_EQ(body->AfterState, DredgerTask::GlideLeft);
    EXPECT_EQ(body->VelX, 0.0);
    EXPECT_EQ(body->PosX, ScrollX + 256 - 112);
}

// The whole fight as the stage event starts it: the intro with its jumpers, the emergence, one full round of its
// moves with the player standing still in the water at the left, then blows fed one at a time until it is beaten,
// the kept switch to the next map on frame 308 of its defeat and the sinking there. Each state is stamped with the
// frame of the fight in which the body entered it and where it stood.
TEST_F(DredgerTest, AWholeFightFromTheIntroToTheMapSwitchAndTheSinking) {
    StartArena(true);
    auto* body = new DredgerTask(0, 0);
    StateTimeline timeline(body);
    using Shot = std::pair<int, double>; // the frame of the sweep that fired it, and its speed
    std::vector<Shot> sweep;
    std::vector<int> foamFrames; // frames of the fight that found foam drops falling
    for (int frame = 1; frame <= 2585; ++frame) {
        const int state = body->State, stateFrame = body->Frame; // as the body fires during this frame
        h.RunFrames(1);
        timeline.Watch(frame);
        if (state == DredgerTask::Sweep)
            for (auto* shot : h.Tasks<EnemyBulletTask>())
                if (shot->Frame == 1)
                    sweep.push_back({stateFrame, std::round(std::hypot(shot->VelX, shot->VelY) * 1e6) / 1e6});
        if (frame == 289 || frame == 290)
            if (!h.Tasks<FallingObjectTask>().empty())
                foamFrames.push_back(frame);
    }
    // The foam falls only once the body has risen out of the waterfall (frame 20 of its emergence, 290 of the fight).
    EXPECT_EQ(foamFrames, (std::vector<int>{290}));
    // Two crossing streams at 1.2, a pair every 8 frames from frame 80 to 216 and from 370 to 506.
    std::vector<Shot> expectedSweep;
    for (int first : {80, 370})
        for (int f = first; f <= first + 136; f += 8)
            expectedSweep.insert(expectedSweep.end(), 2, {f, 1.2});
    EXPECT_EQ(sweep, expectedSweep);
    const std::vector<StateStamp> expected = {
        {0, 0, 7440, 136},       // the silhouette behind the waterfall
        {1, 270, 7440, 136},     // emerges with its hands
        {2, 330, 7440, 136},     // the claw strikes
        {3, 481, 7440, 136},     // glides right
        {4, 546, 7586.25, 136},  // waits for its hands
        {5, 865, 7586.25, 136},  // glides back to the middle
        {2, 931, 7437.68, 136},  // the claw strikes
        {6, 1083, 7437.68, 136}, // glides left
        {4, 1132, 7358.32, 136}, // waits for the slam and the volleys
        {7, 1676, 7358.32, 136}, // glides back to the middle
        {8, 1726, 7441.71, 136}, // sweeps the water
        {2, 2585, 7441.71, 136}, // and the round begins again
    };
    ASSERT_NO_FATAL_FAILURE(ExpectTimeline(timeline.Stamps(), expected));

    std::vector<int> hp;
    while (body->Hp > 0 && hp.size() < 12) {
        Strike(body, 10, 10);
        h.RunFrames(1);
        hp.push_back(body->Hp);
        if (body->Hp <= 0)
            break;
        ASSERT_TRUE(h.RunUntil([] { return Frozen == 0 && HitStopRequest == 0; }, 100));
        h.RunFrames(1);
    }
    EXPECT_EQ(hp, (std::vector<int>{70, 60, 40, 20, 0})) << "the guard breaks under the second blow";
    EXPECT_EQ(body->State, DredgerTask::Defeat);
    EXPECT_EQ(PendingSubMap, 1);
    ASSERT_TRUE(h.RunUntil([&] { return body->Frame == 308; }, 400));
    EXPECT_EQ(Current().StageValue, 23) << "still on the arena through frame 307";
    h.RunFrames(1);
    EXPECT_EQ(body->Frame, 309);
    EXPECT_EQ(Current().StageValue, 24) << "the switch asked for on frame 308 has happened";
    EXPECT_TRUE(h.Tasks<DredgerHandTask>().empty());
    // On the next map: the core falls out on frame 310, the body fades for 78 frames and sinks for 102.
    std::vector<std::pair<int, int>> after; // (state, frames since the switch)
    for (int n = 1; n <= 400 && h.FindTask<DredgerTask>(); ++n) {
        h.RunFrames(1);
        if (!h.FindTask<DredgerTask>())
            after.push_back({-1, n});
        else if (after.empty() ? body->State != DredgerTask::Defeat : body->State != after.back().first)
            after.push_back({body->State, n});
    }
    EXPECT_EQ(after, (std::vector<std::pair<int, int>>{{31, 2}, {32, 80}, {-1, 182}}));
}

// A risen body lowered to y 300 (screen y 108) with the camera at (7296, 192) and no sheet of its own: only what is
// added over the black water shows. Its cannons' mouths are then at screen (181, 204) and (330, 204), the
// charging big bullets' centres at (232, 164) and (280, 164).
class DredgerGlowTest : public DredgerTest {
protected:
    DredgerTask* Lowered() {
        WriteCommonSheet(h, [](int, int) { return false; });
        StartArena();
        auto* body = Waiting();
        body->BodyMode = DredgerTask::Normal;
        body->BodyAlpha = 255;
        body->PosY = 300;
        return body;
    }
};

// While the sweep charges, each cannon glows with three nested white discs of radius r, 2r and 3r added at 90,
// r pulsing between 7 and 5 every three frames.
TEST_F(DredgerGlowTest, ChargingCannonsGlowWithThreeNestedWhiteDiscsThatPulse) {
    auto* body = Lowered();
    body->State = DredgerTask::Sweep;
    body->Frame = 20; // the charge begins
    struct Case {
        int Updates;
        int R;
    };
    const Case cases[] = {{1, 7}, {3, 7}, {4, 5}, {6, 5}, {7, 7}};
    const uint32_t black = 0xFF000000u, one = 0xFF5A5A5Au, two = 0xFFB4B4B4u, three = 0xFFFFFFFFu;
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Updates);
        h.RunFrames(c.Updates - done);
        done = c.Updates;
        ASSERT_EQ(body->CannonCharge[0], 1);
        for (auto [cx, out] : {std::pair{181, 1}, std::pair{330, -1}}) {
            SCOPED_TRACE(cx);
            const struct {
                int D;
                uint32_t Colour;
            } probes[] = {{0, three},         {c.R, three},   {c.R + 1, two},      {2 * c.R, two},
                          {2 * c.R + 1, one}, {3 * c.R, one}, {3 * c.R + 1, black}};
            for (const auto& p : probes)
                EXPECT_EQ(h.Pixel(cx + out * p.D, 204), p.Colour) << p.D;
            EXPECT_EQ(h.Pixel(cx, 204 - 3 * c.R), one) << "a disc, not a ring";
        }
    }
}

// A pending big bullet shows at its muzzle as a 32 x 32 picture of the common sheet's row 128, growing by 5 % a
// frame of the count to full size and cycling through eight pictures every two frames.
TEST_F(DredgerGlowTest, APendingBigBulletGrowsAtItsMuzzle) {
    auto* body = Lowered();
    body->ShotPending[0] = body->ShotPending[1] = 1;
    body->ShotCounter = 10;
    struct Case {
        int Updates;
        int Counter, SrcX;
        int Left, Right; // the outermost pixels drawn on its centre row, from the centre
    };
    const Case cases[] = {{1, 11, 160, -9, 8}, {10, 20, 64, -16, 15}, {19, 29, 192, -16, 15}};
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Updates);
        h.RunFrames(c.Updates - done);
        done = c.Updates;
        EXPECT_EQ(body->ShotCounter, c.Counter);
        for (int cx : {232, 280}) {
            SCOPED_TRACE(cx);
            EXPECT_EQ(h.Pixel(cx + c.Left - 1, 164), 0xFF000000u);
            EXPECT_EQ(h.Pixel(cx + c.Right + 1, 164), 0xFF000000u);
            if (c.Left == -16) {
                EXPECT_EQ(h.Pixel(cx - 16, 164), CommonSheetColour(c.SrcX, 128 + 16));
                EXPECT_EQ(h.Pixel(cx + 15, 164), CommonSheetColour(c.SrcX + 31, 128 + 16));
                EXPECT_EQ(h.Pixel(cx, 164 - 16), CommonSheetColour(c.SrcX + 16, 128));
            } else {
                EXPECT_NE(h.Pixel(cx + c.Left, 164), 0xFF000000u);
                EXPECT_NE(h.Pixel(cx + c.Right, 164), 0xFF000000u);
            }
        }
    }
}
