// The RollingHead and its arena gates, driven through the real frame loop in a fixture of the pit.
#include "bosses/RollingHeadTask.h"
#include "bosses/RollingHeadGateTask.h"

#include "bosses/BossLifeGaugeTask.h"
#include "bosses/PlatformMissileTask.h"
#include "bosses/SpikeBulletTask.h"
#include "bosses/SplitBigBulletTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "effects/FireEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/bosses/PitScene.h"
#include "tests/core/FixtureFiles.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/player/ScoreAttackScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {
constexpr int GateX = 6144;

HitRecord PlayerAttack(int id, int power = 1) {
    HitRecord hit;
    hit.Kind = HitKindPlayerAttack;
    hit.Power = power;
    hit.OtherType = id;
    return hit;
}

class RollingHeadTest : public ::testing::Test {
protected:
    // A head already past its first update, placed and put into a state by hand.
    RollingHeadTask* HeadAt(double x, double y, int state) {
        auto* head = new RollingHeadTask();
        pit.H.RunFrames(1);
        head->PosX = x;
        head->PosY = y;
        head->VelX = head->VelY = 0.0;
        head->State = state;
        head->Frame = 0;
        return head;
    }
    // The states the head passes through until it reaches `last` (or maxFrames run), each once per visit.
    std::vector<int> StatesUntil(RollingHeadTask* head, int last, int maxFrames) {
        std::vector<int> seen{head->State};
        for (int n = 0; n < maxFrames && seen.back() != last; ++n) {
            pit.H.RunFrames(1);
            if (head->State != seen.back())
                seen.push_back(head->State);
        }
        return seen;
    }

    PitScene pit;
};

} // namespace

TEST_F(RollingHeadTest, GatesOpenOnEvenFramesOnceTheViewReachesTheArenaAndTheUpperOneBuildsTheHead) {
    pit.HoldView(5950);
    auto* upper = new RollingHeadGateTask(224, 0);
    auto* lower = new RollingHeadGateTask(240, 1);
    pit.H.RunFrames(21);
    EXPECT_EQ(upper->ClosedCells, 16);
    EXPECT_EQ(PitScene::TileAt(0, GateX + 120, 224 + 8), 16);

    // Both gates have counted 21 frames: the first even frame of their own counter comes one update later.
    pit.HoldView(PitScene::ViewX);
    pit.H.RunFrames(1);
    EXPECT_EQ(upper->ClosedCells, 16);
    pit.H.RunFrames(3);
    EXPECT_EQ(upper->ClosedCells, 14);
    EXPECT_EQ(lower->ClosedCells, 14);
    // One tile every 4 frames: the upper bar from its right end, the lower bar from its left end.
    EXPECT_EQ(PitScene::TileAt(0, GateX + 120, 232), 0);
    EXPECT_EQ(PitScene::TileAt(0, GateX + 104, 232), 16);
    EXPECT_EQ(PitScene::TileAt(0, GateX, 248), 0);
    EXPECT_EQ(PitScene::TileAt(0, GateX + 16, 248), 16);

    pit.H.RunFrames(27);
    EXPECT_EQ(upper->ClosedCells, 1);
    EXPECT_TRUE(pit.H.Tasks<RollingHeadTask>().empty());
    pit.H.RunFrames(1);
    EXPECT_EQ(upper->ClosedCells, 0);
    EXPECT_EQ(upper->State, 1);
    EXPECT_EQ(lower->State, 1);
    EXPECT_EQ(pit.H.Tasks<RollingHeadTask>().size(), 1u);
    for (int x = GateX; x < GateX + 128; x += 16) {
        EXPECT_EQ(PitScene::TileAt(0, x, 232), 0) << x;
        EXPECT_EQ(PitScene::TileAt(0, x, 248), 0) << x;
    }
}

// Only the upper bar builds the head: the lower bar opening alone builds nothing.
TEST_F(RollingHeadTest, TheLowerBarOpeningAloneBuildsNoHead) {
    auto* lower = new RollingHeadGateTask(240, 1);
    ASSERT_TRUE(pit.H.RunUntil([&] { return lower->State == 1; }, 40));
    pit.H.RunFrames(2);
    EXPECT_TRUE(pit.H.Tasks<RollingHeadTask>().empty());
}

// The upper bar: its two 8 x 32 end posts, then its cells left to right from the post at its left end, the first
// and the last with their end pictures; the lower bar: its cells right to left with no posts. The cells keep the
// sheet's clear parts, so the post shows through the first cell.
TEST(RollingHeadGateDrawTest, TheBarsDrawTheirPostsAndClosedCellsFromTheirEnds) {
    using StageEnemyFixture::SheetPixel;
    const uint32_t none = 0xFF000000u;
    struct Spot {
        int Dx, Dy; // from the bar's position in the view
        uint32_t Colour;
    };
    struct Case {
        const char* Name;
        int Kind, Cells;
        std::vector<Spot> Spots;
    };
    const Case cases[] = {
        {"upper, shut",
         0,
         16,
         {{0, 0, SheetPixel(464, 112)},
          {1, 1, SheetPixel(449, 97)},
          {7, 15, SheetPixel(471, 127)},
          {8, 0, SheetPixel(464, 96)},
          {119, 15, SheetPixel(471, 111)},
          {120, 0, SheetPixel(472, 112)},
          {127, 15, SheetPixel(479, 127)},
          {0, 16, SheetPixel(448, 112)},
          {127, 31, SheetPixel(463, 127)},
          {8, 16, none},
          {128, 0, none},
          {0, 32, none}}},
        {"upper, three cells",
         0,
         3,
         {{23, 0, SheetPixel(471, 96)}, {24, 0, none}, {120, 0, SheetPixel(456, 96)}, {127, 31, SheetPixel(463, 127)}}},
        {"lower, shut",
         1,
         16,
         {{120, 0, SheetPixel(472, 112)},
          {112, 0, SheetPixel(464, 96)},
          {0, 0, SheetPixel(464, 112)},
          {7, 15, SheetPixel(471, 127)},
          {0, 16, none},
          {127, 16, none}}},
        {"lower, two cells", 1, 2, {{111, 0, none}, {119, 15, SheetPixel(471, 111)}, {127, 0, SheetPixel(479, 112)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PitScene pit(31, PitScene::ViewX, {"head"});
        // One clear texel in the end cell's picture.
        std::vector<uint32_t> pixels(512 * 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                pixels[size_t(y) * 512 + x] = x == 465 && y == 113 ? 0xFF000000u : SheetPixel(x, y);
        WritePng(pit.H.DataPath("graphics/head.png").string(), 512, 512, pixels.data());
        pit.H.StartMapScene("./map/pit.txt", false);
        pit.HoldView(PitScene::ViewX);
        for (BlackOutOffTask* fade : pit.H.Tasks<BlackOutOffTask>())
            fade->DeadFlag = 1;
        auto* gate = new RollingHeadGateTask(224, c.Kind);
        gate->State = 3; // shut: it stays as it is put
        gate->ClosedCells = c.Cells;
        pit.H.RunFrames(1);
        ASSERT_NE(gate->Graphic, 0);
        const int x = GateX - ScrollX, y = 224 - ScrollY;
        for (const Spot& s : c.Spots)
            EXPECT_EQ(pit.H.Pixel(x + s.Dx, y + s.Dy), s.Colour) << s.Dx << " " << s.Dy;
    }
}

TEST_F(RollingHeadTest, GatesCloseForGoodOnlyOnceOpenForSixtyFramesAndThePlayerIsBelowTheirLine) {
    struct Case {
        double PlayerY;
        int ShutAfter; // updates after the opening one; -1: never within 200
    };
    const Case cases[] = {{240.0, -1}, {241.0, 61 + 32}};
    for (const Case& c : cases) {
        PitScene scene;
        auto* upper = new RollingHeadGateTask(224, 0);
        auto* lower = new RollingHeadGateTask(240, 1);
        PitScene::PlacePlayer(6200, c.PlayerY);
        ASSERT_TRUE(scene.H.RunUntil([&] { return upper->State == 1; }, 40));
        int shutAt = -1;
        for (int n = 1; n <= 200 && shutAt < 0; ++n) {
            scene.H.RunFrames(1);
            if (n == 60) {
                EXPECT_EQ(upper->State, 1) << c.PlayerY;
            }
            if (upper->State == 3)
                shutAt = n;
        }
        EXPECT_EQ(shutAt, c.ShutAfter) << c.PlayerY;
        if (shutAt < 0)
            continue;
        EXPECT_EQ(lower->State, 3);
        // Shut for good: the player climbing back changes nothing.
        PitScene::PlacePlayer(6200, 100);
        scene.H.RunFrames(100);
        EXPECT_EQ(upper->State, 3);
        EXPECT_EQ(upper->ClosedCells, 16);
        for (int x = GateX; x < GateX + 128; x += 16) {
            EXPECT_EQ(PitScene::TileAt(0, x, 232), 16) << x;
            EXPECT_EQ(PitScene::TileAt(0, x, 248), 16) << x;
        }
    }
}

TEST_F(RollingHeadTest, SettlesOntoItsRestingHeightThenRollsOneTurnAndChoosesMissilesFirst) {
    auto* head = new RollingHeadTask();
    EXPECT_EQ(head->Hp, 52);
    EXPECT_EQ(head->Persistent, 1);
    ASSERT_TRUE(pit.H.RunUntil([&] { return head->State == 1; }, 200));
    EXPECT_EQ(head->PosY, 344.0);
    EXPECT_EQ(head->VelY, 0.0);
    EXPECT_EQ(pit.H.Tasks<BossLifeGaugeTask>().size(), 1u);

    // Rolling right it turns once past x 6368 and stops when its tilt is almost level.
    ASSERT_TRUE(pit.H.RunUntil([&] { return head->RollDir == 0; }, 200));
    EXPECT_EQ(head->TurnsLeft, 0);
    EXPECT_GT(head->PosX, 6360.0);
    ASSERT_TRUE(pit.H.RunUntil([&] { return head->State == 2; }, 200));
    EXPECT_EQ(head->VelX, 0.0);
    EXPECT_EQ(head->Angle, 0.0);
    EXPECT_EQ(head->TurnsLeft, 1);
    EXPECT_EQ(head->RollDir, 0); // right of centre: the next roll goes left
    EXPECT_GT(head->PosX, 6368.0);
    pit.H.RunFrames(1);
    EXPECT_EQ(head->State, 4);
    EXPECT_EQ(head->AttackCount, 1);
    EXPECT_EQ(head->TableIndex, 1);
    EXPECT_EQ(pit.H.Tasks<BossLifeGaugeTask>().size(), 1u);
}

TEST_F(RollingHeadTest, EveryFourthChoiceIsAFastRollAndTheOthersFollowTheAttackTable) {
    struct Case {
        double X;
        int Count, Index;
        int State, RollDir, CountAfter, IndexAfter;
        int SplitSide; // -1 none
    };
    const Case cases[] = {
        {6100, 1, 3, 9, 1, 2, 3, -1},   {6300, 5, 3, 9, 0, 6, 3, -1},   {6100, 0, 4, 3, -1, 1, 5, 1},
        {6300, 2, 10, 3, -1, 3, 11, 0}, {6300, 3, 12, 4, -1, 4, 0, -1},
    };
    for (const Case& c : cases) {
        RollingHeadTask* head = HeadAt(c.X, 344, 2);
        head->AttackCount = c.Count;
        head->TableIndex = c.Index;
        pit.H.RunFrames(1);
        EXPECT_EQ(head->State, c.State) << c.Count;
        if (c.RollDir >= 0) {
            EXPECT_EQ(head->RollDir, c.RollDir) << c.Count;
        }
        EXPECT_EQ(head->AttackCount, c.CountAfter) << c.Count;
        EXPECT_EQ(head->TableIndex, c.IndexAfter) << c.Count;
        EXPECT_EQ(head->SplitDue[0], c.SplitSide == 0 ? 1 : 0) << c.Count;
        EXPECT_EQ(head->SplitDue[1], c.SplitSide == 1 ? 1 : 0) << c.Count;
        head->DeadFlag = 1;
        pit.H.RunFrames(1);
    }
}

TEST_F(RollingHeadTest, SplitBulletLeavesTheSideFacingTheCentreAfterItsOrbHasGrown) {
    RollingHeadTask* head = HeadAt(6300, 344, 2);
    head->TableIndex = 4;
    pit.H.RunFrames(1);
    ASSERT_EQ(head->State, 3);
    ASSERT_EQ(head->SplitDue[0], 1);
    pit.H.RunFrames(9);
    EXPECT_DOUBLE_EQ(head->SplitGlow[0], 1.0);
    pit.H.RunFrames(30);
    EXPECT_TRUE(pit.H.Tasks<SplitBigBulletTask>().empty());
    pit.H.RunFrames(1);
    auto balls = pit.H.Tasks<SplitBigBulletTask>();
    ASSERT_EQ(balls.size(), 1u);
    // Thrown from (x - 48, y - 24) down the diagonal to the left; it has made its first move already.
    EXPECT_LT(balls[0]->PosX, 6300.0 - 48);
    EXPECT_NEAR(balls[0]->PosX - (6300.0 - 48), -(balls[0]->PosY - (344.0 - 24)), 1e-9);
    EXPECT_EQ(balls[0]->Flip, 1); // type 4, thrown out to the left
    EXPECT_LT(balls[0]->VelX, 0.0);
    EXPECT_EQ(head->SplitDue[0], 0);
    EXPECT_EQ(head->SplitGlow[0], 0.0);
    pit.H.RunFrames(79);
    EXPECT_EQ(head->State, 3);
    pit.H.RunFrames(1);
    EXPECT_EQ(head->State, 1);
}

TEST_F(RollingHeadTest, MissilesLeaveTowardTheFarSideAndTheDashSmashesTheBarOnItsTrack) {
    PitScene::PlacePlayer(6100, 100);
    RollingHeadTask* head = HeadAt(6100, 344, 2);
    ASSERT_TRUE(pit.H.RunUntil([&] { return !pit.H.Tasks<PlatformMissileTask>().empty(); }, 80));
    EXPECT_EQ(head->State, 4);
    EXPECT_EQ(head->Frame, 58);
    EXPECT_EQ(head->PosY, 424.0);
    EXPECT_EQ(head->BreakBoxes, 0);
    PlatformMissileTask* low = pit.H.Tasks<PlatformMissileTask>()[0];
    EXPECT_EQ(low->PosX, 6100.0 + 28);
    EXPECT_EQ(low->PosY, 424.0 - 8);
    EXPECT_EQ(low->AuxY, 3.0);

    // Back up to y 344 at 4 a frame from frame 97, the second leaves the frame after it arrives.
    const int64_t firstAt = pit.H.Frame();
    pit.H.RunFrames(41);
    EXPECT_EQ(head->PosY, 416.0) << "a twentieth of the way up a frame since frame 97";
    ASSERT_TRUE(pit.H.RunUntil([&] { return pit.H.Tasks<PlatformMissileTask>().size() == 2; }, 80));
    EXPECT_EQ(pit.H.Frame() - firstAt, 60);
    EXPECT_EQ(head->State, 5);
    EXPECT_EQ(head->PosY, 344.0);
    PlatformMissileTask* high = pit.H.Tasks<PlatformMissileTask>()[1];
    EXPECT_EQ(high->PosY, 344.0 - 8);
    EXPECT_EQ(high->AuxY, 3.0);

    ASSERT_TRUE(pit.H.RunUntil([&] { return head->State == 6; }, 200));
    ASSERT_GT(high->MissileBox, 0);
    EXPECT_EQ(SolidBoxes[high->MissileBox].Kind, BoxSolid);
    // The player stands high during the run-up: the head dashes along y 312 and breaks the upper bar.
    ASSERT_TRUE(pit.H.RunUntil([&] { return head->State != 6; }, 200));
    EXPECT_EQ(head->State, 8);
    EXPECT_EQ(head->BreakBoxes, 1);
    bool highGone = true;
    for (PlatformMissileTask* m : Alive<PlatformMissileTask>(pit.H))
        highGone = highGone && m != high;
    EXPECT_TRUE(highGone);
}

TEST_F(RollingHeadTest, DashTakesTheTrackThePlayerStoodOnDuringTheRunUp) {
    struct Case {
        double RunUpY, LaterY;
        int EndState;
        double EndY;
    };
    const Case cases[] = {{320, 320, 7, 424}, {319, 319, 8, 312}, {319, 400, 8, 312}, {400, 100, 7, 424}};
    for (const Case& c : cases) {
        PitScene::PlacePlayer(6100, c.RunUpY);
        RollingHeadTask* head = HeadAt(6100, 344, 6);
        pit.H.RunFrames(3);
        EXPECT_EQ(head->RollDir, 1);
        ASSERT_TRUE(pit.H.RunUntil([&] { return head->VelX > 0.0; }, 60));
        PitScene::PlacePlayer(6100, c.LaterY);
        ASSERT_TRUE(pit.H.RunUntil([&] { return head->State != 6; }, 300));
        EXPECT_EQ(head->State, c.EndState) << c.RunUpY;
        EXPECT_EQ(head->PosY, c.EndY) << c.RunUpY;
        EXPECT_GT(head->PosX, 6368.0);
        EXPECT_EQ(head->RollDir, 0);
        // Both ways end settled at the resting height, rolling again.
        ASSERT_TRUE(pit.H.RunUntil([&] { return head->State == 1; }, 200));
        EXPECT_EQ(head->PosY, 344.0);
        head->DeadFlag = 1;
        pit.H.RunFrames(1);
    }
}

TEST_F(RollingHeadTest, FastRollBrakesAtTheCentreAndTheSpinScattersFourteenSpikes) {
    RollingHeadTask* head = HeadAt(6020, 344, 2);
    head->AttackCount = 1;
    ASSERT_TRUE(pit.H.RunUntil([&] { return head->State == 11; }, 200));
    EXPECT_EQ(head->PosX, PitScene::ViewX + 256.0);
    EXPECT_EQ(head->VelX, 0.0);
    std::set<int> numbers, growing;
    int spinFrames = 0;
    while (head->State == 11 && spinFrames < 200) {
        pit.H.RunFrames(1);
        ++spinFrames;
        if (spinFrames == 20) {
            EXPECT_EQ(head->JawOpen, 320);
            EXPECT_EQ(head->SpikeCharge, 1);
        }
        for (SpikeBulletTask* spike : pit.H.Tasks<SpikeBulletTask>()) {
            if (numbers.insert(spike->SpikeNumber).second) {
                EXPECT_NEAR(std::hypot(spike->VelX, spike->VelY), 1.2, 1e-9);
                if (spike->Grows)
                    growing.insert(spike->SpikeNumber);
            }
        }
    }
    EXPECT_EQ(spinFrames, 174);
    EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(growing, (std::set<int>{2, 5, 9, 12}));
    EXPECT_EQ(head->State, 1);
    EXPECT_EQ(head->TurnsLeft, 2);
    EXPECT_EQ(head->JawOpen, 0);
    EXPECT_EQ(head->SpikeCharge, 0);
}

TEST_F(RollingHeadTest, HeavyBlowKnocksTheHeadDownClearingShotsUntilItSlides) {
    PitScene::PlacePlayer(6300, 400);
    RollingHeadTask* head = HeadAt(6200, 344, 1);
    new EnemyBulletTask(6100, 300, 6100, 400, 0.5, 0, 0);
    Harness::FeedHit(head, PlayerAttack(16));
    pit.H.RunFrames(1);
    EXPECT_EQ(head->State, 20);
    EXPECT_EQ(head->Hp, 51);
    EXPECT_EQ(ClearEnemyShots, 1);
    EXPECT_EQ(head->PosY, 344.0 + 12);
    EXPECT_EQ(head->PosX, 6200.0 + 6); // toward the player's centre
    std::vector<int> states = StatesUntil(head, 1, 400);
    EXPECT_EQ(states, (std::vector<int>{20, 21, 13, 7, 1}));
    EXPECT_TRUE(Alive<EnemyBulletTask>(pit.H).empty());
    EXPECT_EQ(ClearEnemyShots, 0);
    EXPECT_EQ(head->PosY, 344.0);
}

// The slide after a knock-down loses a twentieth of its speed a frame, 62 frames from 6 down to below a quarter,
// wherever it is. Against the view's edge (x 5952..6464, the head's 32 px either side of its centre) it holds the
// head where it is meanwhile, and only the slowing ends the slide.
TEST_F(RollingHeadTest, AtTheViewsEdgeTheSlideHoldsTheHeadUntilItHasSlowedBelowAQuarter) {
    struct Case {
        const char* Name;
        double X, VelX;
        double EndX; // where it waits for its recovery
    };
    const Case cases[] = {
        {"pressed against the right edge", 6440, 6.0, 6440},
        {"pressed against the left edge", 5980, -6.0, 5980},
        {"sliding into the right edge", 6400, 6.0, 6434.389548245312},
        {"sliding into the left edge", 6000, -6.0, 5983.74075},
        {"sliding clear of both edges", 6200, 6.0, 6309.0106407697122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PitScene scene;
        PitScene::PlacePlayer(6200, 400);
        auto* head = new RollingHeadTask();
        scene.H.RunFrames(1);
        head->PosX = c.X;
        head->PosY = 424;
        head->VelX = c.VelX;
        head->VelY = 0.0;
        head->State = 21;
        head->Frame = 0;
        int frames = 0;
        for (; frames < 100 && head->State == 21; ++frames)
            scene.H.RunFrames(1);
        EXPECT_EQ(frames, 62);
        EXPECT_EQ(head->State, 13);
        EXPECT_EQ(head->PosX, c.EndX);
        EXPECT_EQ(head->VelX, 0.0);
    }
}

// The knock-down follows the knock that the blows leave, hurting or not: a downward attack that was already in
// contact on the frame before does no new damage but still knocks the head down.
TEST_F(RollingHeadTest, AHeavyBlowKnocksTheHeadDownWhetherOrNotItHurtsThisFrame) {
    struct Case {
        const char* Name;
        bool HeldFromBefore;
        int Hp;
    };
    const Case cases[] = {{"a new blow", false, 51}, {"a blow pressing on from the frame before", true, 52}};
    for (const Case& c : cases) {
        PitScene scene;
        PitScene::PlacePlayer(6300, 400);
        auto* head = new RollingHeadTask();
        scene.H.RunFrames(1);
        head->State = 1;
        head->Frame = 10;
        if (c.HeldFromBefore)
            head->PrevHits[0] = PlayerAttack(16);
        Harness::FeedHit(head, PlayerAttack(16));
        scene.H.RunFrames(1);
        EXPECT_EQ(head->State, 20) << c.Name;
        EXPECT_EQ(head->Hp, c.Hp) << c.Name;
        EXPECT_EQ(head->VelY, 12.0) << c.Name;
    }
}

TEST_F(RollingHeadTest, DefeatSweepsTheScreenBurnsTheArenaScenerySwitchesNoMapAndLetsShotsFlyAgain) {
    struct Case {
        int Stage;
        int Burnt; // 0 where the scenery burns, else the tile stays
    };
    const Case cases[] = {{31, 0}, {32, 45}};
    for (const Case& c : cases) {
        PitScene scene(c.Stage);
        const int x0 = PitScene::ViewX;
        PitScene::SetTileAt(2, x0 + 8, 232, 45);
        PitScene::SetTileAt(2, x0 + 504, 472, 61);
        PitScene::SetTileAt(2, x0 + 24, 232, 44);
        auto* head = new RollingHeadTask();
        scene.H.RunFrames(1);
        head->State = 1;
        head->Hp = 1;
        Harness::FeedHit(head, PlayerAttack(10));
        scene.H.RunFrames(1);
        EXPECT_EQ(head->State, 30) << c.Stage;
        EXPECT_EQ(head->HitShape, ShapeNone);
        EXPECT_EQ(ClearEnemyShots, 1);
        EXPECT_GE(HitStopRequest, 15);
        EXPECT_EQ(scene.H.Tasks<WideAtkCollisionTask>().size(), 1u);
        EXPECT_EQ(PitScene::TileAt(2, x0 + 8, 232), c.Burnt) << c.Stage;
        EXPECT_EQ(PitScene::TileAt(2, x0 + 504, 472), c.Burnt == 0 ? 0 : 61) << c.Stage;
        EXPECT_EQ(PitScene::TileAt(2, x0 + 24, 232), 44);
        std::set<std::pair<int, int>> flames; // centred on the burnt tiles' probe points
        for (FireEffectTask* fire : scene.H.Tasks<FireEffectTask>())
            flames.insert({int(fire->PosX) + 16, int(fire->PosY) + 16});
        using Points = std::set<std::pair<int, int>>;
        const Points burnt = c.Burnt == 0 ? Points{{x0 + 8, 232}, {x0 + 504, 472}} : Points{};
        EXPECT_EQ(flames, burnt) << c.Stage;

        ASSERT_TRUE(scene.H.RunUntil([&] { return scene.H.Tasks<RollingHeadTask>().empty(); }, 220));
        EXPECT_EQ(PendingSubMap, -1);
        EXPECT_EQ(GeneratorsEnabled, 1);
        EXPECT_EQ(GameMode, 0);
        EXPECT_EQ(ClearEnemyShots, 0);
    }
}

TEST_F(RollingHeadTest, FreesTheSolidBoxesOnItsOutlineWhileBreakingBoxes) {
    struct Case {
        int Left, Top, W, H;
        uint8_t Breaking;
        bool Freed;
    };
    // The head at (6200, 344) probes the outline of (6176, 304)-(6224, 376) and its two middle lines.
    const Case cases[] = {
        {6170, 330, 12, 8, 1, true},
        {6170, 330, 12, 8, 0, false},
        {6180, 310, 10, 10, 1, false},
        {6195, 370, 10, 12, 1, true},
    };
    for (const Case& c : cases) {
        RollingHeadTask* head = HeadAt(6200, 344, 13);
        head->BreakBoxes = c.Breaking;
        const int box = AddSolidBox(c.Left, c.Top, c.Left + c.W, c.Top + c.H, BoxSolid, 0, 0);
        pit.H.RunFrames(1);
        EXPECT_EQ(SolidBoxes[box].Kind, c.Freed ? BoxFree : BoxSolid) << c.Left << ',' << c.Top;
        EXPECT_EQ(head->ProbeResult < 0, c.Freed) << c.Left << ',' << c.Top;
        SolidBoxes[box].Kind = BoxFree;
        head->DeadFlag = 1;
        pit.H.RunFrames(1);
    }
}

TEST_F(RollingHeadTest, HeadSurvivesAKeptMapSwitchAndLooksItsSheetUpOnTheNewMap) {
    pit.H.WriteDataFile("map/next.txt", SimpleMapText(32, 64, 36, {"next,160,96,0,0"}));
    RollingHeadTask* head = HeadAt(6200, 344, 13);
    EXPECT_EQ(head->SheetStage, 31);
    pit.H.StartMapScene("./map/next.txt", true);
    pit.H.RunFrames(1);
    ASSERT_EQ(pit.H.Tasks<RollingHeadTask>().size(), 1u);
    EXPECT_EQ(pit.H.Tasks<RollingHeadTask>()[0], head);
    EXPECT_EQ(head->SheetStage, 32);
    EXPECT_EQ(head->PosX, 6200.0 + 160 - PitScene::ViewX);
}

// The whole fight through the real frame loop: the gates open and build the head; it settles, rolls, launches
// missiles, dashes, brakes for the spike spin and spits a split bullet, is knocked down once and worn down by
// blows until it burns out. The table pins each change of state by the frame (counted from the head's first
// update), the head's position and its hit points, so every speed, turning point and brake of the fight shows.
TEST_F(RollingHeadTest, AWholeFightFromTheOpeningGatesToTheLastExplosionSwitchesNoMap) {
    PitScene::PlacePlayer(6400, 416); // on the floor of the pit, below the gates' line
    auto* upper = new RollingHeadGateTask(224, 0);
    auto* lower = new RollingHeadGateTask(240, 1);
    ASSERT_TRUE(pit.H.RunUntil([&] { return !pit.H.Tasks<RollingHeadTask>().empty(); }, 100));
    RollingHeadTask* head = pit.H.Tasks<RollingHeadTask>()[0];

    struct Change {
        int T, State, X, Y, Hp;
        bool operator==(const Change&) const = default;
    };
    const std::vector<Change> expected = {
        {0, 0, 6208, 144, 52},     {58, 1, 6208, 344, 52},    {128, 2, 6407, 344, 52},   {129, 4, 6407, 344, 52},
        {246, 5, 6407, 344, 52},   {321, 6, 6407, 344, 52},   {474, 7, 6000, 424, 52},   {510, 1, 6000, 344, 52},
        {632, 2, 6408, 344, 52},   {633, 9, 6408, 344, 52},   {654, 10, 6366, 344, 52},  {720, 11, 6208, 344, 52},
        {894, 1, 6208, 344, 52},   {1084, 2, 6008, 344, 52},  {1085, 4, 6008, 344, 52},  {1202, 5, 6008, 344, 52},
        {1277, 6, 6008, 344, 52},  {1401, 21, 6390, 424, 51}, {1479, 13, 6281, 424, 51}, {1503, 7, 6281, 424, 51},
        {1539, 1, 6281, 344, 51},  {1627, 2, 6009, 344, 41},  {1628, 4, 6009, 344, 41},  {1745, 5, 6009, 344, 41},
        {1820, 6, 6009, 344, 41},  {1973, 7, 6416, 424, 41},  {2009, 1, 6416, 344, 41},  {2131, 2, 6008, 344, 31},
        {2132, 4, 6008, 344, 31},  {2249, 5, 6008, 344, 31},  {2324, 6, 6008, 344, 31},  {2477, 7, 6415, 424, 31},
        {2513, 1, 6415, 344, 31},  {2635, 2, 6007, 344, 21},  {2636, 9, 6007, 344, 21},  {2657, 10, 6049, 344, 21},
        {2720, 11, 6208, 344, 21}, {2894, 1, 6208, 344, 21},  {3084, 2, 6008, 344, 6},   {3085, 3, 6008, 344, 6},
        {3205, 1, 6008, 344, 6},   {3301, 30, 6348, 343, -4},
    };
    std::vector<Change> seen;
    std::vector<double> splitSpeeds;
    int t = 0;
    for (; t < 4000 && !pit.H.Tasks<RollingHeadTask>().empty(); ++t) {
        if (seen.empty() || head->State != seen.back().State)
            seen.push_back({t, head->State, int(head->PosX), int(head->PosY), head->Hp});
        for (SplitBigBulletTask* bullet : pit.H.Tasks<SplitBigBulletTask>())
            if (bullet->Frame == 1)
                splitSpeeds.push_back(std::hypot(bullet->VelX, bullet->VelY));
        // A downward blow during the first dash of the second cycle, then a blow of 5 (doubled against the broken
        // guard) every second while it rolls.
        if (t == 1400)
            Harness::FeedHit(head, PlayerAttack(16));
        if (t >= 1500 && t % 60 == 0 && head->State == 1 && Frozen == 0)
            Harness::FeedHit(head, PlayerAttack(10, 5));
        pit.H.RunFrames(1);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(t, 3478) << "gone 160 frames into its death, after the hit-stop of its last blow";
    // Thrown at 7 toward the centre and slowed by a tenth in its first frame; seen again, at rest, on the first
    // frame of its burst.
    ASSERT_EQ(splitSpeeds.size(), 2u);
    EXPECT_NEAR(splitSpeeds[0], 6.3, 1e-9);
    EXPECT_EQ(splitSpeeds[1], 0.0);
    // The gates shut behind the player for good; the defeat asks for no map.
    EXPECT_EQ(upper->State, 3);
    EXPECT_EQ(lower->State, 3);
    EXPECT_EQ(PitScene::TileAt(0, GateX, 232), 16);
    EXPECT_EQ(PitScene::TileAt(0, GateX + 112, 248), 16);
    EXPECT_EQ(GameMode, 0);
    EXPECT_EQ(PendingSubMap, -1);
    EXPECT_EQ(Current().StageValue, 31);
}

// The roll turns in the frame its next position would pass x 6368 going right or x 6048 going left.
TEST_F(RollingHeadTest, TheRollTurnsExactlyWherePassingTheEndsOfThePit) {
    struct Case {
        double X, VelX; // before the frame; the roll adds 0.2 toward its direction first
        int RollDir;
        int RollDirAfter, TurnsLeftAfter;
    };
    const Case cases[] = {
        {6364.3, 4.0, 1, 0, 0},  // next x 6368.5
        {6363.7, 4.0, 1, 1, 1},  // next x 6367.9
        {6051.7, -4.0, 0, 1, 0}, // next x 6047.5
        {6052.3, -4.0, 0, 0, 1}, // next x 6048.1
        {6364.0, 3.8, 1, 1, 1},  // next x 6368 exactly: not yet past
        {6052.0, -3.8, 0, 0, 1}, // next x 6048 exactly
    };
    for (const Case& c : cases) {
        RollingHeadTask* head = HeadAt(c.X, 344, 1);
        head->Frame = 10;
        head->VelX = c.VelX;
        head->RollDir = c.RollDir;
        head->TurnsLeft = 1;
        pit.H.RunFrames(1);
        EXPECT_EQ(head->RollDir, c.RollDirAfter) << c.X;
        EXPECT_EQ(head->TurnsLeft, c.TurnsLeftAfter) << c.X;
        head->DeadFlag = 1;
        pit.H.RunFrames(1);
    }
}

// The body shows the guard-broken row while the guard meter is below 48 and the standing row again once it is
// full; each change starts a glow of 255 that fades by 8 a frame, and nothing glows while the meter stays full.
TEST_F(RollingHeadTest, EachChangeOfTheGuardRowStartsAGlowThatFadesByEightAFrame) {
    RollingHeadTask* head = HeadAt(6200, 344, 13);
    head->Frame = -1000; // recovering, still, for the whole test
    struct Step {
        int Meter; // set before the frame
        int Row, Flash;
    };
    const Step steps[] = {
        {48, 0, 0}, {48, 0, 0}, {47, 224, 247}, {47, 224, 239}, {0, 224, 231}, {48, 0, 247}, {48, 0, 239}, {48, 0, 231},
    };
    int n = 0;
    for (const Step& s : steps) {
        head->GuardMeter = s.Meter;
        pit.H.RunFrames(1);
        EXPECT_EQ(head->GuardRow, s.Row) << n;
        EXPECT_EQ(head->GuardFlash, s.Flash) << n;
        ++n;
    }
    pit.H.RunFrames(29);
    EXPECT_EQ(head->GuardFlash, -1) << "faded out";
    pit.H.RunFrames(1);
    EXPECT_EQ(head->GuardFlash, -1);
}

// Whole, the head is its 110 x 110 picture from one pixel inside its 112 x 112 cell (the guard-broken row 224 to
// the right), centred on its position; opened, it is its 112 x 112 skull with the crown and jaw pieces on top.
TEST(RollingHeadDrawTest, TheWholeHeadIsA110PixelPictureAndTheOpenHeadItsThreePieces) {
    using StageEnemyFixture::SheetPixel;
    struct Spot {
        int Dx, Dy; // from the head's position in the view
        uint32_t Colour;
    };
    struct Case {
        const char* Name;
        uint8_t Whole;
        int GuardRow, Crown, Jaw;
        std::vector<Spot> Spots;
    };
    const uint32_t none = 0xFF000000u;
    const Case cases[] = {
        {"whole",
         1,
         0,
         0,
         0,
         {{-55, -55, SheetPixel(1, 1)},
          {54, 54, SheetPixel(110, 110)},
          {-56, 0, none},
          {55, 0, none},
          {0, -56, none},
          {0, 55, none}}},
        {"whole, guard broken", 1, 224, 0, 0, {{-55, -55, SheetPixel(225, 1)}, {54, 54, SheetPixel(334, 110)}}},
        {"opened",
         0,
         0,
         48,
         80,
         {{-56, -56, SheetPixel(0, 224)},
          {55, 55, SheetPixel(111, 335)},
          {56, 0, none},
          {-24, -49, SheetPixel(176, 48)},
          {23, -26, SheetPixel(176 + 47, 48 + 23)},
          {-32, 8, SheetPixel(112, 80)},
          {31, 47, SheetPixel(112 + 63, 80 + 39)}}},
        {"opened, guard broken", 0, 224, 0, 0, {{-56, -56, SheetPixel(224, 224)}, {-24, -49, SheetPixel(400, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PitScene pit(31, PitScene::ViewX, {"head"});
        for (BlackOutOffTask* fade : pit.H.Tasks<BlackOutOffTask>())
            fade->DeadFlag = 1;
        auto* head = new RollingHeadTask();
        pit.H.RunFrames(1);
        ASSERT_NE(head->Graphic, 0);
        head->PosX = 6200;
        head->PosY = 344;
        head->State = 13;
        head->Frame = -1000;
        head->Whole = c.Whole;
        head->GuardMeter = c.GuardRow ? 0 : 48;
        head->GuardRow = c.GuardRow;
        head->CrownOpen = c.Crown;
        head->JawOpen = c.Jaw;
        pit.H.RunFrames(1);
        ASSERT_EQ(head->GuardFlash, 0);
        const int x = 6200 - ScrollX, y = 344 - ScrollY;
        for (const Spot& s : c.Spots)
            EXPECT_EQ(pit.H.Pixel(x + s.Dx, y + s.Dy), s.Colour) << s.Dx << " " << s.Dy;
    }
}
