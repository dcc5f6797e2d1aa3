#include "bosses/UroboneTask.h"

#include "bosses/TurnLaserTask.h"
#include "core/FrameState.h"
#include "core/OnlyCollisionTask.h"
#include "core/SolidBox.h"
#include "effects/FireEffectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "gimmicks/BridgeTreeTask.h"
#include "tests/bosses/ArenaFixture.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using StageEnemyFixture::SheetPixel;
using StageEnemyFixture::Strike;

constexpr int CameraX = 6144; // the view's centre is at 6400, between the pillars at 6232 and 6584

ArenaLayout ForestArena(int nextStage = 22) {
    ArenaLayout layout;
    layout.WidthTiles = 420;
    layout.CameraX = CameraX;
    layout.Stage = 21;
    layout.NextStage = nextStage;
    layout.Graphic = "urobone";
    return layout;
}

// Built off the right edge of the view, as the forest event builds it.
UroboneTask* SwimIn(Arena& arena) {
    arena.PlaceObserver(CameraX + 300, 200);
    return new UroboneTask(CameraX + 512);
}

// The state frames at which the boss built its vertical lasers while it stayed in its state (no hit-stop runs in
// these scenes, so the boss updates every frame). A laser is new when it has run its first update: the boss's table
// runs before the enemy shots' table, so a laser built by the boss has counted one frame after the step that built
// it. Lasers are not told apart by address: a dead laser's memory may hold the next one. A turning laser's second
// beam is not the boss's.
std::vector<int> NewLaserFrames(Arena& arena, UroboneTask* boss, int state, int maxFrames) {
    std::vector<int> frames;
    for (int n = 0; n < maxFrames && boss->State == state && arena.Step(); ++n)
        for (TurnLaserTask* laser : arena.H.Tasks<TurnLaserTask>())
            if (laser->Frame == 1 && laser->Direction == 2)
                frames.push_back(boss->State == state ? boss->Frame - 1 : -1);
    return frames;
}

TEST(UroboneTaskTest, SwimsInAndStopsAtTheViewCentreForFourLasersWithItsBodyFrozen) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 3; }, 120));
    EXPECT_EQ(boss->PosX, CameraX + 256 - 48.0);
    EXPECT_EQ(boss->LaserStance, 1);
    EXPECT_EQ(boss->NextStop, 0);
    const std::vector<double> bodyX(boss->SegX, boss->SegX + UroboneTask::SegmentCount);

    EXPECT_EQ(NewLaserFrames(arena, boss, 3, 240), (std::vector<int>{62, 107, 152, 197}));
    EXPECT_EQ(boss->HeadAngle, -3.141592653589793 / 2);
    EXPECT_EQ(std::vector<double>(boss->SegX, boss->SegX + UroboneTask::SegmentCount), bodyX);

    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 0; }, 40));
    EXPECT_EQ(boss->HeadAngle, 0.0);
    EXPECT_EQ(boss->VelX, -6.0);
    EXPECT_EQ(boss->LaserStance, 0);
}

// Lasers at the centre, down the left pillar, along the bottom, up the right pillar into the hover, the hop, up
// again and along the top: only that climb up the right pillar leads back to the lasers.
TEST(UroboneTaskTest, CirclesThePillarsAndStopsForLasersOnlyAfterClimbingTheRightOne) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    std::vector<int> states{boss->State};
    for (int n = 0; n < 1300 && arena.Step(); ++n)
        if (boss->State != states.back())
            states.push_back(boss->State);
    EXPECT_EQ(states, (std::vector<int>{0, 3, 0, 1, 0, 2, 4, 5, 6, 2, 0, 3}));
}

// The hover's laser is armed at its frame 54 only when the player is low enough; otherwise the hover goes back to
// frame 23 and neither the laser nor the tail bullet of frame 60 ever comes.
TEST(UroboneTaskTest, TheHoverFiresOnlyAtAPlayerLowEnough) {
    struct Case {
        double PlayerY;
        size_t Lasers, Bullets;
    };
    const Case cases[] = {{150, 1, 1}, {-40, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PlayerY);
        Arena arena(ForestArena());
        UroboneTask* boss = SwimIn(arena);
        ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 5; }, 800));
        arena.PlaceObserver(CameraX + 300, c.PlayerY);
        arena.Step(95);
        EXPECT_EQ(boss->State, 5);
        EXPECT_EQ(arena.H.Tasks<TurnLaserTask>().size(), c.Lasers);
        for (TurnLaserTask* laser : arena.H.Tasks<TurnLaserTask>())
            EXPECT_EQ(laser->Direction, 1);
        EXPECT_EQ(arena.H.Tasks<EnemyBulletTask>().size(), c.Bullets);
        EXPECT_EQ(boss->LaserCount, int(c.Lasers));
    }
}

// The platform follows the body where it lies along the top or the bottom of the arena, and is parked far above
// the map when no segment lies at either row.
TEST(UroboneTaskTest, TheBodyIsAPlatformOnlyWhereItLiesAlongTheTopOrTheBottom) {
    struct Case {
        double SegmentY;
        int Top, Left, Right;
    };
    // A segment counts as lying along a row within 4 pixels either way.
    const Case cases[] = {{32, 24, 6292, 6508},   {28, 24, 6292, 6508},   {36, 24, 6292, 6508}, {216, 208, 6292, 6508},
                          {212, 208, 6292, 6508}, {220, 208, 6292, 6508}, {27, -1000, -1, -1},  {37, -1000, -1, -1},
                          {221, -1000, -1, -1},   {100, -1000, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SegmentY);
        Arena arena(ForestArena());
        UroboneTask* boss = SwimIn(arena);
        ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 3; }, 120)); // the body stands still meanwhile
        for (int i = 0; i < UroboneTask::SegmentCount; ++i) {
            boss->SegX[i] = 6300 + i * 200.0 / 59;
            boss->SegY[i] = c.SegmentY;
        }
        arena.Step();
        ASSERT_GE(boss->BodyBox, 1);
        const SolidBox& box = SolidBoxes[boss->BodyBox];
        EXPECT_EQ(box.Top, c.Top);
        EXPECT_EQ(box.Bottom, c.Top + 16);
        if (c.Left >= 0) {
            EXPECT_EQ(box.Left, c.Left);
            EXPECT_EQ(box.Right, c.Right);
        }
    }
}

// A player standing on the body along the bottom rides with it, except in states 12 and 13 near the left pillar.
TEST(UroboneTaskTest, TheBodyCarriesAPlayerStandingOnIt) {
    struct Case {
        int PlayerState;
        bool Carried;
    };
    const Case cases[] = {{0, true}, {12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PlayerState);
        Arena arena(ForestArena());
        UroboneTask* boss = SwimIn(arena);
        ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 1; }, 800));
        ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 0; }, 400));
        const SolidBox& box = SolidBoxes[boss->BodyBox];
        ASSERT_EQ(box.Top, 208);
        arena.PlaceObserver(box.Left + 4, 208 - 32);
        ASSERT_LT(PlayerX, boss->ArenaLeft + 32);
        PlayerState = c.PlayerState;
        PlayerOnGround = 1;
        PushX = 0;
        arena.Step();
        ASSERT_EQ(box.Top, 208);
        EXPECT_EQ(PushX, c.Carried ? boss->VelX : 0.0);
    }
}

TEST(UroboneTaskTest, AKnockDownDropsItToTheFloorWithEverySegmentDragged) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 0 && boss->Frame > 5 && boss->PosY < 0; }, 400));
    for (int32_t& state : boss->SegState)
        state = UroboneTask::Carried;
    Strike(boss, 16);
    arena.Step();
    EXPECT_EQ(boss->State, 20);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 21; }, 60));
    EXPECT_EQ(boss->PosY, 176.0);
    EXPECT_EQ(boss->DrawLayer, 18);
    for (int i = 0; i < UroboneTask::SegmentCount; ++i)
        EXPECT_EQ(boss->SegState[i], UroboneTask::Dragged) << i;
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 10; }, 200));
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 2; }, 400));
}

// Whether or not the next map has another stage value, and even when the switch finds no map to go to, the kept
// switch removes the colliders and the serpent neither keeps nor rebuilds any. A switch to the next map also empties
// the solid-box table: the serpent then has no body platform there, and leaves the next map's own boxes alone.
TEST(UroboneTaskTest, AfterAMapChangeItKeepsNoCollidersAndLeavesTheNextMapsBoxesAlone) {
    struct Case {
        const char* Map;
        int Load;
        int Stage;
        bool Switched;
    };
    const Case cases[] = {
        {"./map/next.txt", -5, 22, true}, {"./map/next.txt", -5, 21, true}, {"./map/missing.txt", -1, 21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Map << " " << c.Stage);
        Arena arena(ForestArena(c.Stage));
        UroboneTask* boss = SwimIn(arena);
        arena.Step(5);
        EXPECT_EQ(arena.H.Tasks<OnlyCollisionTask>().size(), 6u);
        const int bodyBox = boss->BodyBox;
        ASSERT_GE(bodyBox, 1);
        EXPECT_EQ(arena.H.StartMapScene(c.Map, true), c.Load) << "only the mapchip sheets are missing";
        ASSERT_EQ(Current().StageValue, c.Stage);
        const int platform = AddSolidBox(CameraX + 300, 200, CameraX + 340, 216, BoxSolid, 0, 1);
        ASSERT_GE(platform, 1);
        if (c.Switched) {
            ASSERT_EQ(platform, bodyBox) << "the next map's box takes the serpent's old place";
        }
        arena.Step(10);
        EXPECT_EQ(boss->BodyBox, c.Switched ? -1 : bodyBox);
        EXPECT_EQ(SolidBoxes[platform].Kind, BoxSolid);
        EXPECT_EQ(SolidBoxes[platform].Left, CameraX + 300);
        EXPECT_EQ(SolidBoxes[platform].Top, 200);
        EXPECT_EQ(SolidBoxes[platform].Right, CameraX + 340);
        EXPECT_EQ(SolidBoxes[platform].Bottom, 216);
        ASSERT_EQ(Alive<UroboneTask>(arena.H).size(), 1u);
        EXPECT_TRUE(arena.H.Tasks<OnlyCollisionTask>().empty());
        EXPECT_EQ(boss->NoColliders, 1);
        EXPECT_EQ(boss->TailCollider, nullptr);
        EXPECT_EQ(boss->JawCollider[0], nullptr);
        EXPECT_EQ(boss->RibCollider[2], nullptr);
    }
}

// The defeat sheds the body segment by segment, flies the head to the right pillar, plants the bridge tree there
// and switches to the next map with the tasks kept.
TEST(UroboneTaskTest, TheDefeatShedsTheBodyAndLeavesTheBridgeTree) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 0 && boss->Frame > 5; }, 400));
    boss->Hp = 1;
    Strike(boss, 10);
    arena.Step();
    EXPECT_EQ(boss->State, 30);
    EXPECT_EQ(boss->HitShape, ShapeNone);
    EXPECT_EQ(ClearEnemyShots, 1);
    EXPECT_EQ(GeneratorsEnabled, 0);
    EXPECT_EQ(PendingSubMap, 1);
    for (int i = 0; i < UroboneTask::SegmentCount; ++i)
        EXPECT_EQ(boss->SegState[i], UroboneTask::Carried) << i;

    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 32; }, 800));
    EXPECT_EQ(boss->ArenaLeft, 6400);
    EXPECT_EQ(boss->SegState[0], UroboneTask::Carried);
    for (int i = 1; i < UroboneTask::SegmentCount; ++i) {
        EXPECT_EQ(boss->SegState[i], UroboneTask::Falling) << i;
        EXPECT_EQ(boss->SegLayer[i], 18) << i << ": the shed bones fall in front of the pillars";
    }

    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 33; }, 400));
    // The boss goes in the sweep of the switch that follows its last frame: watch the tables, not the pointer.
    ASSERT_TRUE(arena.StepUntil([&] { return arena.H.Tasks<UroboneTask>().empty(); }, 400));
    arena.Step(2);
    EXPECT_NE(std::string(Current().Path).find("next"), std::string::npos);
    EXPECT_TRUE(arena.H.Tasks<UroboneTask>().empty());
    EXPECT_EQ(Alive<BridgeTreeTask>(arena.H).size(), 1u) << "the tree went along into the next map";
}

// The head passes behind the pillars on layer 20 and in front of them on layer 18.
TEST(UroboneTaskTest, TheHeadIsDrawnBehindOrInFrontOfThePillarByItsLayer) {
    struct Case {
        int Layer;
        bool PillarShown;
    };
    const Case cases[] = {{20, true}, {18, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Layer);
        Arena arena(ForestArena());
        UroboneTask* boss = SwimIn(arena);
        arena.Step();
        boss->State = 10; // resuming: nothing moves before its frame 20
        boss->Frame = 0;
        boss->PosX = 6232 - 48;
        boss->PosY = 0;
        boss->VelX = boss->VelY = 0;
        boss->DrawLayer = c.Layer;
        arena.Step();
        // Screen (70, 70): inside the head (x 40..136, y 0..80) and the left pillar (x 64..112), clear of the body.
        EXPECT_EQ(arena.H.Pixel(70, 70) == SheetPixel(192 + 6, 96 + 6), c.PillarShown);
        EXPECT_EQ(arena.H.Pixel(70, 100), SheetPixel(192 + 6, 96 + 4)) << "below the head the pillar shows";
    }
}

// The hover follows the player's height at 2.5 a frame until its laser is armed at frame 54, holds still through the
// shot at frame 84, and after it follows the player again from frame 24 of the next round. The tail charges (its
// glow swells) from frame 30 to the tail shot at frame 60.
TEST(UroboneTaskTest, TheHoverFollowsThePlayerBetweenItsArmedLasersAndChargesItsTailFrom30To60) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 5; }, 800));
    arena.PlaceObserver(CameraX + 300, 60);
    struct Stamp {
        int Lasers, Frame, Y10, ShotArmed, LaserArmed;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> seen;
    for (int n = 0; n < 220 && arena.Step(); ++n) {
        if (boss->LaserCount == 1)
            arena.PlaceObserver(CameraX + 300, 150); // the player drops after the first laser
        const int frame = boss->Frame - 1;
        if (frame == 1 || frame == 23 || frame == 24 || frame == 29 || frame == 30 || frame == 53 || frame == 54 ||
            frame == 59 || frame == 60 || frame == 83 || frame == 84)
            seen.push_back({boss->LaserCount, frame, int(boss->PosY * 10), boss->ShotArmed, boss->LaserArmed});
    }
    const std::vector<Stamp> expected = {
        {0, 1, 1251, 0, 0},  {0, 23, 701, 0, 0},  {0, 24, 676, 0, 0},  {0, 29, 551, 0, 0},  {0, 30, 526, 1, 0},
        {0, 53, 476, 1, 0},  {0, 54, 476, 1, 1},  {0, 59, 476, 1, 1},  {0, 60, 476, 0, 1},  {0, 83, 476, 0, 1},
        {1, 84, 476, 0, 0},  {1, 23, 476, 0, 0},  {1, 24, 501, 0, 0},  {1, 29, 626, 0, 0},  {1, 30, 651, 1, 0},
        {1, 53, 1226, 1, 0}, {1, 54, 1226, 1, 1}, {1, 59, 1226, 1, 1}, {1, 60, 1226, 0, 1}, {1, 83, 1226, 0, 1},
        {2, 84, 1226, 0, 0}, {2, 23, 1226, 0, 0}, {2, 24, 1251, 0, 0}, {2, 29, 1270, 0, 0}, {2, 30, 1270, 1, 0},
        {2, 53, 1270, 1, 0}, {2, 54, 1270, 1, 1}, {2, 59, 1270, 1, 1}, {2, 60, 1270, 0, 1},
    };
    EXPECT_EQ(seen, expected);
}

// A player on the body while it stands still for the lasers is not pushed: only the states that move the body
// carry it.
TEST(UroboneTaskTest, TheStillBodyOfTheLaserStanceCarriesNobody) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 3; }, 120));
    for (int i = 0; i < UroboneTask::SegmentCount; ++i) {
        boss->SegX[i] = 6300 + i * 200.0 / 59;
        boss->SegY[i] = 216;
    }
    arena.Step();
    const SolidBox& box = SolidBoxes[boss->BodyBox];
    ASSERT_EQ(box.Top, 208);
    arena.PlaceObserver(6400, 208 - 32);
    PlayerState = 0;
    PlayerOnGround = 1;
    for (int n = 0; n < 3; ++n) {
        PushX = 0;
        arena.Step();
        EXPECT_EQ(PushX, 0.0) << n;
    }
}

// Knocked down during the lasers it slides along the floor, its head turning back from straight down by a twelfth
// of pi a frame, and once slowed below 0.25 it waits 20 frames before it heads back at up to 3 a frame.
TEST(UroboneTaskTest, AfterTheKnockDownTheHeadTurnsBackWhileItSlidesAndItResumesAtFrame20) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 3 && boss->Frame == 100; }, 400));
    Strike(boss, 16);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 21; }, 60));
    std::vector<double> angles;
    while (boss->State == 21 && boss->HeadAngle != 0.0 && arena.Step())
        angles.push_back(boss->HeadAngle);
    const double pi = 3.141592653589793;
    ASSERT_EQ(angles.size(), 7u); // the sixth step lands a rounding short of 0
    for (size_t k = 0; k < angles.size(); ++k)
        EXPECT_NEAR(angles[k], std::min(0.0, -pi / 2 + pi / 12 * double(k + 1)), 1e-9) << k;

    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 10; }, 100));
    struct Stamp {
        int Frame, X100;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> seen;
    for (int n = 0; n < 40 && boss->State == 10 && arena.Step(); ++n)
        if (boss->Frame - 1 >= 18 && boss->Frame - 1 <= 39)
            seen.push_back({boss->Frame - 1, int(boss->PosX * 100)});
    const std::vector<Stamp> expected = {
        {18, 646701}, {19, 646701}, {20, 646681}, {21, 646641}, {22, 646581}, {23, 646501}, {24, 646401}, {25, 646281},
        {26, 646141}, {27, 645981}, {28, 645801}, {29, 645601}, {30, 645381}, {31, 645141}, {32, 644881}, {33, 644601},
        {34, 644301}, {35, 644001}, {36, 643701}, {37, 643401}, {38, 643101}, {39, 642801},
    };
    EXPECT_EQ(seen, expected);
}

// The defeat's sprite rows and facing, change by change: the head turns through its turned rows while it sheds
// its body, every 8 frames while it settles and while it flies to the right pillar. The flames along the body come
// one or two a frame (three where the head's own flame joins).
TEST(UroboneTaskTest, TheDefeatTurnsTheHeadThroughItsRowsAndBurnsAlongTheBody) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 0 && boss->Frame > 5; }, 400));
    boss->Hp = 1;
    Strike(boss, 10);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 31; }, 400));
    std::vector<int> flames;
    for (int n = 0; n < 30 && arena.Step(); ++n) {
        int fresh = 0;
        for (FireEffectTask* flame : arena.H.Tasks<FireEffectTask>())
            fresh += flame->Frame == 1 ? 1 : 0;
        flames.push_back(fresh);
    }
    EXPECT_EQ(flames, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 1, 1, 2, 1, 1, 2, 2, 1,
                                        1, 2, 2, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 1, 3}));

    struct Change {
        int State, Frame, SrcY, Flip;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> seen{{boss->State, boss->Frame - 1, boss->SrcY, boss->Flip}};
    for (int n = 0; n < 500 && boss->State != 33 && arena.Step(); ++n) {
        const Change now{boss->State, boss->Frame - 1, boss->SrcY, boss->Flip};
        if (now.State != seen.back().State || now.SrcY != seen.back().SrcY || now.Flip != seen.back().Flip)
            seen.push_back(now);
    }
    for (int n = 0; n < 30 && arena.Step(); ++n) {
        const Change now{boss->State, boss->Frame - 1, boss->SrcY, boss->Flip};
        if (now.SrcY != seen.back().SrcY || now.Flip != seen.back().Flip)
            seen.push_back(now);
    }
    const std::vector<Change> expected = {
        {31, 30, 80, 0},  {31, 46, 0, 0},  {31, 59, 160, 0},  {31, 78, 160, 1},  {31, 99, 0, 1},  {31, 112, 80, 1},
        {31, 131, 80, 0}, {31, 152, 0, 0}, {31, 165, 160, 0}, {31, 184, 160, 1}, {31, 205, 0, 1}, {31, 218, 80, 1},
        {31, 237, 80, 0}, {31, 258, 0, 0}, {31, 271, 160, 0}, {32, 0, 160, 0},   {32, 8, 160, 1}, {32, 16, 0, 1},
        {33, 0, 0, 1},    {33, 8, 80, 1},  {33, 16, 80, 0},   {33, 24, 0, 0},
    };
    EXPECT_EQ(seen, expected);
}

// Beaten, the head flees rising at 1 a frame and stops at y 40; a head already above that line (swimming along the
// top) stops where it is. Its y after its first frame of the flight and when it starts to shed its body:
TEST(UroboneTaskTest, ABeatenHeadRisesNoHigherThanY40AndOneAboveItStaysThere) {
    struct Case {
        double Y;
        double FirstY, LastY;
    };
    const Case cases[] = {{-8, -8, -8}, {30, 30, 30}, {100.5, 99.5, 40}, {100, 99, 40}, {60, 59, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Y);
        Arena arena(ForestArena());
        UroboneTask* boss = SwimIn(arena);
        ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 0 && boss->Frame > 5; }, 400));
        // Its head centre at x 6100: flying right at 4 a frame it passes 6400 only after 75 frames.
        boss->PosX = 6052;
        boss->PosY = c.Y;
        boss->Hp = 1;
        Strike(boss, 10);
        arena.Step();
        ASSERT_EQ(boss->State, 30);
        EXPECT_EQ(boss->PosY, c.FirstY);
        ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 31; }, 200));
        EXPECT_EQ(boss->PosY, c.LastY);
    }
}

// While it hovers, the body takes a share of the head's rise: a segment above y 215 moves by the head's speed
// times its distance from the line y 216 over the head's distance from it, and never above y 40; a segment at y 215
// or below stays where it lies.
TEST(UroboneTaskTest, TheHoveringHeadLiftsOnlyTheSegmentsAboveY215ByTheirShareOfItsRise) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 5 && boss->Frame == 10; }, 800));
    arena.PlaceObserver(CameraX + 300, 60); // high above it: the head rises at 2.5 a frame
    ASSERT_EQ(boss->BodySquash, 1);
    struct Case {
        double Y, After;
    };
    // The head rises from 127 to 124.5: a segment's share is 2.5 x (216 - y) / 49.
    const Case cases[] = {{216, 216}, {215.5, 215.5}, {215, 215}, {214.5, 214.4234693877551}, {120, 115.10204081632654},
                          {41, 40}};
    for (size_t k = 0; k < std::size(cases); ++k)
        boss->SegY[10 + k] = cases[k].Y;
    arena.Step();
    ASSERT_EQ(boss->VelY, -2.5);
    ASSERT_EQ(boss->PosY, 124.5);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(boss->SegY[10 + k], cases[k].After) << cases[k].Y;
}

// The neck (the first segment drawn) has its own piece of the sheet, beside the body's, and both are drawn with the
// colour key: where the neck's piece is see-through the segment behind it shows.
TEST(UroboneTaskTest, TheNeckSegmentIsDrawnWithItsOwnPieceOverTheOnesBehindIt) {
    ArenaLayout layout = ForestArena();
    layout.SeeThrough = [](int x, int y) { return x >= 208 && x < 210 && y >= 32 && y < 34; };
    Arena arena(layout);
    UroboneTask* boss = SwimIn(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return boss->State == 3; }, 120)); // the body stands still meanwhile
    for (int i = 0; i < UroboneTask::SegmentCount; ++i) {
        boss->SegX[i] = 6600;
        boss->SegY[i] = 260;
        boss->SegFacing[i] = 0;
    }
    // Segments 3 and 1 (drawn in that order) at screen (248..263, 192..207), segment 5 at (148..163, 192..207).
    for (int i : {1, 3}) {
        boss->SegX[i] = 6400;
        boss->SegY[i] = 200;
    }
    boss->SegX[5] = 6300;
    boss->SegY[5] = 200;
    arena.Step();
    EXPECT_EQ(arena.H.Pixel(250, 193), SheetPixel(208 + 2, 32 + 1));
    EXPECT_EQ(arena.H.Pixel(248, 192), SheetPixel(192, 32)) << "segment 3 through the neck's see-through corner";
    EXPECT_EQ(arena.H.Pixel(150, 193), SheetPixel(192 + 2, 32 + 1));
}

} // namespace

// The whole fight through the real frame loop: the serpent swims in, fires its lasers at the centre, spirals down
// the left pillar and up the right one into the hover and the hop, comes back along the top for the lasers, is
// knocked down to the floor once, and is worn down by blows until it sheds its body, flies to the right pillar,
// leaves the bridge tree there and leads on to the next map with the tasks kept. The table pins each change of
// state by the frame, the head's position and its hit points.
TEST(UroboneTaskTest, AWholeFightFromTheSwimInToTheNextMap) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);

    struct Change {
        int T, State, X, Y, Hp;
        bool operator==(const Change&) const = default;
    };
    const std::vector<Change> expected = {
        {0, 0, 6656, -8, 60},      {55, 3, 6352, -8, 60},     {306, 0, 6346, -8, 60},    {355, 1, 6178, -6, 60},
        {471, 0, 6197, 176, 60},   {565, 2, 6539, 174, 60},   {589, 4, 6516, 137, 60},   {600, 5, 6493, 127, 60},
        {1018, 6, 6493, 127, 60},  {1088, 2, 6493, 125, 60},  {1173, 0, 6507, -8, 60},   {1205, 3, 6352, -8, 60},
        {1401, 20, 6352, 4, 59},   {1433, 21, 6358, 176, 59}, {1495, 10, 6467, 176, 59}, {1617, 2, 6179, 174, 51},
        {1876, 0, 6163, 176, 23},  {1977, 2, 6541, 174, 15},  {2001, 4, 6517, 137, 7},   {2012, 5, 6494, 127, 7},
        {2041, 30, 6490, 126, -1}, {2093, 31, 6346, 90, -1},  {2374, 32, 6415, 8, -1},   {2444, 33, 6271, 3, -1},
    };
    std::vector<Change> seen;
    int t = 0;
    for (; t < 4000 && !arena.H.Tasks<UroboneTask>().empty(); ++t) {
        if (seen.empty() || boss->State != seen.back().State)
            seen.push_back({t, boss->State, int(boss->PosX), int(boss->PosY), boss->Hp});
        // A downward blow during the second round of lasers, then a blow of 4 (doubled against the broken guard)
        // every second.
        if (t == 1400)
            Strike(boss, 16);
        if (t >= 1500 && t % 60 == 0 && Frozen == 0 && boss->State < 20)
            Strike(boss, 10, 4);
        arena.Step();
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(t, 2500);
    EXPECT_EQ(Maps[CurrentMap].StageValue, 22) << "the next map, loaded by the hit-stop of the last blow";
    EXPECT_EQ(GameMode, 0);
    auto trees = arena.H.Tasks<BridgeTreeTask>();
    ASSERT_EQ(trees.size(), 1u) << "the bridge tree outlives the switch";
}

// A segment that comes onto the view's centre line or a pillar's line from the left has crossed it; one still
// short of it has not.
TEST(UroboneTaskTest, ASegmentReachingALineFromTheLeftHasCrossedIt) {
    Arena arena(ForestArena());
    UroboneTask* boss = SwimIn(arena);
    arena.Step(10); // swimming in: the body follows the head
    ASSERT_EQ(boss->State, 0);
    ASSERT_EQ(boss->LaserStance, 0);
    ASSERT_EQ(boss->BodySquash, 0);
    ASSERT_LT(boss->TurnCount, 4);
    struct Case {
        double Line;     // 0: the view's centre
        double From, To; // from the line
        uint8_t Crossed;
    };
    const Case cases[] = {
        {0, -0.5, 0.0, 1},     {0, -0.5, -0.1, 0},   {6232, -0.5, 0.0, 1},
        {6232, -0.5, -0.1, 0}, {6584, -0.5, 0.0, 1}, {6584, -0.5, -0.1, 0},
    };
    const int i = UroboneTask::SegmentCount - 1;
    for (const Case& c : cases) {
        const int scrollX = ScrollX;
        const double line = c.Line == 0 ? ScrollX + 256 : c.Line;
        boss->SegCrossed[i] = 0;
        boss->SegState[i] = UroboneTask::Carried; // carried before its fourth turn: a crossing stays recorded
        boss->SegLastX[i] = line + c.From;
        boss->SegX[i] = line + c.To;
        boss->SegX[i - 1] = boss->SegLastX[i - 1] = line + c.To; // its neighbour holds it there
        arena.Step();
        ASSERT_EQ(ScrollX, scrollX);
        EXPECT_EQ(boss->SegCrossed[i], c.Crossed) << line << " " << c.To;
    }
}
