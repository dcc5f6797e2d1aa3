// The Dredger's hands on their own, driven through the real frame loop: the body's side of the command protocol
// (anchor, command word, velocity copy) is played by the test.
#include "bosses/DredgerHandTask.h"

#include "core/OnlyCollisionTask.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/ExplodeCircle2Task.h"
#include "effects/ExplodeEffectTask.h"
#include "effects/FallingObjectTask.h"
#include "enemies/EnemyBulletTask.h"
#include "enemies/SwordTailInWaterfallTask.h"
#include "tests/enemies/WaterfallScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

using namespace WaterfallScene;

namespace {
constexpr double Pi = std::numbers::pi;

// What the body hands to a hand: its anchor, its command word and its velocity copy.
struct BodyLink {
    // The hand is given pointers to these fields, so the test plays the body's side by writing
    // them between frames and reads back what the hand writes into Word: 0 once it takes a command
    // and -1 once it has finished one.
    double AnchorX = 0.0, AnchorY = 0.0;
    int32_t Word = 0;
    double VelX = 0.0, VelY = 0.0;
};

class DredgerHandTest : public ::testing::Test {
protected:
    // An arena 500 by 30 tiles with the camera at (7296, 192) and the dredger sheet loaded; the
    // player is placed at (7300, 200) in state 2.
    void SetUp() override {
        SceneSetup setup;
        setup.WidthTiles = 500;
        setup.HeightTiles = 30;
        setup.CameraX = 7296;
        setup.CameraY = 192;
        setup.Graphics = {"dredger"};
        Start(h, setup);
        PlacePlayer(7300, 200, 2);
    }
    // The body's left hand (the platform) or its right hand (the claw) with the anchor at (ax, ay).
    DredgerHandTask* Hand(int kind, double ax, double ay) {
        link.AnchorX = ax;
        link.AnchorY = ay;
        // The hand starts 16 px outward of its anchor, to the left for the platform hand and to
        // the right for the claw: an anchor at 7456 puts a platform hand at x 7440.
        int x = kind == DredgerHandTask::PlatformHand ? int(ax) - 16 : int(ax) + 16;
        // The hand keeps these pointers into link, so link must outlive every hand; the fixture
        // owns both the harness and link.
        return new DredgerHandTask(x, int(ay), kind, kind, &link.AnchorX, &link.AnchorY, &link.Word, &link.VelX,
                                   &link.VelY);
    }
    Harness h;
    BodyLink link;
};
} // namespace

TEST_F(DredgerHandTest, HandTakesACommandInTheFrameItIsGivenWhileAnEqualOneWaitsUntilTheStateDiffers) {
    auto* hand = Hand(DredgerHandTask::PlatformHand, 7456, 312);
    h.RunFrames(1);
    EXPECT_EQ(hand->TaskTable, TableEnemyShot);
    EXPECT_EQ(hand->DrawLayer, 18) << "in front of the body, and over the player's search light";
    EXPECT_EQ(hand->State, DredgerHandTask::Idle);
    // A command is a plain write into the word; the hand sees it in its next update.
    link.Word = DredgerHandTask::Home;
    h.RunFrames(1);
    EXPECT_EQ(hand->State, DredgerHandTask::Home);
    EXPECT_EQ(link.Word, 0) << "taken at once";
    // The same command given again while the hand is still in that state has to wait in the word.
    link.Word = DredgerHandTask::Home;
    int frames = 0;
    // The 60-frame bound stops the loop if the hand never arrives home.
    while (hand->State == DredgerHandTask::Home && frames < 60) {
        h.RunFrames(1);
        ++frames;
        if (hand->State == DredgerHandTask::Home) {
            ASSERT_EQ(link.Word, DredgerHandTask::Home) << "the same command stays in the word";
        }
    }
    EXPECT_EQ(hand->State, DredgerHandTask::Done);
    // The platform hand's home is 48 px left of and 32 px below its anchor, here (7408, 344).
    EXPECT_EQ(hand->HandX, 7456 - 48);
    EXPECT_EQ(hand->HandY, 312 + 32);
    h.RunFrames(1);
    EXPECT_EQ(hand->State, DredgerHandTask::Done) << "home again at once";
    EXPECT_EQ(link.Word, 0) << "the waiting command was taken once the state differed";
    h.RunFrames(1);
    // Finishing the command sets the word to -1 and returns the hand to Idle, one frame after the
    // waiting command was taken.
    EXPECT_EQ(link.Word, -1);
    EXPECT_EQ(hand->State, DredgerHandTask::Idle);
    // The task's position sits 32 px left of and above the hand point on both axes, here (7376,
    // 312).
    EXPECT_EQ(hand->PosX, 7456 - 48 - 32);
    EXPECT_EQ(hand->PosY, 312 + 32 - 32);
}

TEST_F(DredgerHandTest, StepOutStopsAtTheArenaEdgeAndAHandAlreadyBeyondItReportsDoneInTheSameFrame) {
    struct Case {
        const char* Name;
        int Kind;
        double AnchorX;
        bool DoneAtOnce;
    } cases[] = {
        {"platform hand left of the arena", DredgerHandTask::PlatformHand, 7370, true},
        {"platform hand inside", DredgerHandTask::PlatformHand, 7400, false},
        {"claw right of the arena", DredgerHandTask::Claw, 7776, true},
        {"claw inside", DredgerHandTask::Claw, 7700, false},
    };
    // Both kinds are tried with one anchor beyond their arena edge and one inside it, so that both
    // the frame-zero finish and the stepwise walk are covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The link is cleared so that a -1 left in the word by the last case is not read by the
        // new hand.
        link = BodyLink{};
        auto* hand = Hand(c.Kind, c.AnchorX, 312);
        h.RunFrames(1);
        link.Word = DredgerHandTask::StepOut;
        double x = hand->HandX;
        h.RunFrames(1);
        if (c.DoneAtOnce) {
            EXPECT_EQ(link.Word, -1);
            EXPECT_EQ(hand->State, DredgerHandTask::Idle);
            EXPECT_EQ(hand->HandX, x);
        } else {
            EXPECT_EQ(link.Word, 0);
            // A step-out moves the hand point 0.5 px a frame outward, to the right for the claw
            // and to the left for the platform hand.
            EXPECT_EQ(hand->HandX, x + (c.Kind == DredgerHandTask::Claw ? 0.5 : -0.5)) << "outward";
            ASSERT_TRUE(h.RunUntil([&] { return link.Word == -1; }, 400));
            if (c.Kind == DredgerHandTask::Claw) {
                // The claw stops on the first step that carries its hand point past x 7776, so it
                // ends at most half a step beyond that edge.
                EXPECT_GT(hand->HandX, 7776);
                EXPECT_LE(hand->HandX, 7776.5);
            } else {
                // The platform hand stops at the first position at or just past 7328, so its PosX
                // ends in [7328, 7328.5).
                EXPECT_LT(hand->PosX - 0.5, 7328);
                EXPECT_GE(hand->PosX, 7328);
            }
        }
        // Killing the hand and running one frame sweeps it before the next case builds a new hand
        // on the same link.
        hand->DeadFlag = 1;
        h.RunFrames(1);
    }
}

TEST_F(DredgerHandTest, VolleysFireCannonsAt100AndTheTurretAt130InThreePassesWithSwordTailsBetween) {
    auto* hand = Hand(DredgerHandTask::PlatformHand, 7456, 312);
    h.RunFrames(1);
    link.Word = DredgerHandTask::Volleys;
    struct Shot {
        int32_t Kind;
        double VelX, VelY;
    };
    // The std::map keeps updates in ascending order, so the volley list built below comes out
    // sorted.
    std::map<int, std::vector<Shot>> shots; // by the update that fired them, read while they live
    std::vector<int> swordTails;
    int doneAt = -1;
    for (int update = 0; update <= 320; ++update) {
        // The sword tails are counted before the frame runs, so a larger count afterwards marks
        // the update that built one.
        size_t tails = h.Tasks<SwordTailInWaterfallTask>().size();
        h.RunFrames(1);
        // A shot fired in this update has had only its first update; addresses of swept shots are reused.
        for (auto* shot : h.Tasks<EnemyBulletTask>())
            if (shot->Frame == 1)
                shots[update].push_back({shot->Kind, shot->VelX, shot->VelY});
        if (h.Tasks<SwordTailInWaterfallTask>().size() > tails)
            swordTails.push_back(update);
        if (doneAt < 0 && link.Word == -1)
            doneAt = update;
    }
    std::vector<int> volleyUpdates;
    for (auto& [update, fired] : shots)
        volleyUpdates.push_back(update);
    // There are three passes 85 frames apart, each with a cannon triple followed 30 frames later
    // by a turret shot.
    EXPECT_EQ(volleyUpdates, (std::vector<int>{100, 130, 185, 215, 270, 300}));
    for (int update : {100, 185, 270}) {
        ASSERT_EQ(shots[update].size(), 3u) << update;
        for (const Shot& shot : shots[update]) {
            EXPECT_EQ(shot.Kind, 11);
            // Cannon shots are kind 11, flying level to the right and away from the platform hand
            // on the arena's left.
            EXPECT_GT(shot.VelX, 0.0) << "level, toward the arena";
            EXPECT_NEAR(shot.VelY, 0.0, 1e-9);
        }
    }
    for (int update : {130, 215, 300}) {
        ASSERT_EQ(shots[update].size(), 1u) << update;
        EXPECT_EQ(shots[update][0].Kind, 1);
        // atan2(VelX, -VelY) at pi/4 means VelX equals -VelY with VelX positive, so the turret
        // fires up and to the right at 45 degrees.
        EXPECT_NEAR(std::atan2(shots[update][0].VelX, -shots[update][0].VelY), Pi / 4, 1e-6);
    }
    // Only two sword tails rise, one after each of the first two passes; none follows the last.
    EXPECT_EQ(swordTails, (std::vector<int>{140, 225}));
    EXPECT_EQ(doneAt, 310);
    // After the volleys the hand is left patrolling with FollowX cleared.
    EXPECT_EQ(hand->State, DredgerHandTask::Patrol);
    EXPECT_EQ(hand->FollowX, 0);
}

TEST_F(DredgerHandTest, PlatformCarriesAStandingPlayerAndComesDownOnOneUnderItInTheWater) {
    auto* hand = Hand(DredgerHandTask::PlatformHand, 7456, 400); // the hand point at y 400, in the water
    // The velocity copy is what the platform passes on to its box, so the box moves about 1.5 px a
    // frame.
    link.VelX = 1.5;
    h.RunFrames(1);
    // The test needs a box slot above index 0.
    ASSERT_GT(hand->BoxIndex, 0);
    // This reference into the box table follows the slot as the hand moves the box each frame.
    const SolidBox& box = SolidBoxes[hand->BoxIndex];
    EXPECT_EQ(box.Kind, BoxSolid);
    EXPECT_EQ(box.Right - box.Left, 80);
    EXPECT_EQ(box.Bottom - box.Top, 48);
    EXPECT_EQ(box.Top, int(hand->PosY) + 8);
    // The player is placed 48 px above the box top, 20 px in from its left edge; underIt puts the
    // player at y 380, in the water below the box.
    auto stand = [&] { PlacePlayer(box.Left + 20, box.Top - 48, 0); };
    auto underIt = [&] { PlacePlayer(box.Left + 20, 380, 0); };
    struct Step {
        const char* Name;
        bool InWater;
        bool Carried;
        int HitShape;
    } steps[] = {
        {"standing on it", false, true, ShapeNone},
        {"under it in the water", true, false, ShapeBox},
        {"standing on it in the frame after it was parked", false, false, ShapeNone},
        {"standing on it again", false, true, ShapeNone},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        if (s.InWater)
            underIt();
        else
            stand();
        // PushX is cleared so that each step sees only the push from that frame.
        PushX = 0.0;
        h.RunFrames(1);
        EXPECT_EQ(hand->HitShape, s.HitShape);
        if (s.InWater) {
            // With a player under it in the water, the hand parks its box far to the right and
            // hurts through a box shape instead.
            EXPECT_GT(box.Left, 9000) << "parked out of reach";
        } else if (s.Carried) {
            EXPECT_GE(box.Dx, 1.0);
            // A carried player is pushed by exactly the box's own motion for the frame.
            EXPECT_EQ(PushX, box.Dx) << "the box's own motion";
        } else {
            // The frame after parking, the box is still out of reach, so a standing player is not
            // carried until the following step.
            EXPECT_EQ(PushX, 0.0);
        }
    }
    // The index is kept because the dead hand is not read again.
    int index = hand->BoxIndex;
    hand->DeadFlag = 1;
    h.RunFrames(1);
    // The box is moved beyond x ScrollX + 1000 and above y -900.
    EXPECT_GT(SolidBoxes[index].Left, ScrollX + 1000) << "its box is moved out of every player's reach";
    EXPECT_LT(SolidBoxes[index].Top, -900);
}

TEST_F(DredgerHandTest, ClawHurtsInFrontThroughItsCircleAndItsTipAndBothHandsBurstApartOnCommand30) {
    struct Case {
        const char* Name;
        int Kind;
        double AnchorX;
        int BurstFrame;
    } cases[] = {{"claw", DredgerHandTask::Claw, 7648, 240},
                 {"platform hand", DredgerHandTask::PlatformHand, 7456, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        link = BodyLink{};
        auto* hand = Hand(c.Kind, c.AnchorX, 312);
        // Both kinds of hand hit with power 2.
        EXPECT_EQ(hand->Power, 2);
        PlacePlayer(7400, 300, 0);
        h.RunFrames(1);
        OnlyCollisionTask* tip = hand->Collider;
        if (c.Kind == DredgerHandTask::Claw) {
            // The claw hurts through a circle only while the player is in front of it, here at x
            // 7400, to its left.
            EXPECT_EQ(hand->HitShape, ShapeCircle) << "the player is in front of it";
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->TaskTable, TableEnemyShot);
            EXPECT_EQ(tip->Power, 2);
            // The tip sits 10 px right of and 46 px below the claw's position, and it is 36 by 12
            // px.
            EXPECT_EQ(tip->PosX, int(hand->PosX) + 110 - 100);
            EXPECT_EQ(tip->PosY, int(hand->PosY) + 46);
            EXPECT_EQ(tip->HitW, 36);
            EXPECT_EQ(tip->HitH, 12);
            PlacePlayer(7760, 300, 0);
            h.RunFrames(1);
            EXPECT_EQ(hand->HitShape, ShapeNone) << "behind it";
        } else {
            EXPECT_EQ(tip, nullptr);
        }
        link.Word = DredgerHandTask::Burst;
        h.RunFrames(1);
        EXPECT_EQ(hand->State, DredgerHandTask::Burst);
        EXPECT_EQ(hand->HitShape, ShapeNone);
        EXPECT_EQ(hand->Collider, nullptr);
        if (tip) {
            EXPECT_TRUE(tip->DeadFlag);
        }
        // Bursting shakes each arm point by at most 2 px horizontally.
        for (int k = 0; k < DredgerHandTask::ArmPoints; ++k) {
            EXPECT_GE(hand->ArmShakeX[k], -2);
            EXPECT_LE(hand->ArmShakeX[k], 2);
        }
        // The pieces of an earlier burst go first: a new piece may be built where a swept one lay, so pieces are
        // counted, never told apart by address.
        for (auto* piece : h.Tasks<FallingObjectTask>())
            piece->DeadFlag = 1;
        // The hand lives through BurstFrame frames counted from the command, 240 for the claw and
        // 200 for the platform hand, and bursts in the frame after.
        h.RunFrames(c.BurstFrame - 1);
        EXPECT_TRUE(h.Tasks<FallingObjectTask>().empty());
        EXPECT_FALSE(hand->DeadFlag);
        EXPECT_EQ(link.Word, 0);
        h.RunFrames(1);
        EXPECT_TRUE(hand->DeadFlag);
        EXPECT_EQ(link.Word, -1) << "as it bursts";
        // The burst leaves ten falling pieces and nine circle explosions, plus a single explode
        // effect.
        EXPECT_EQ(h.Tasks<FallingObjectTask>().size(), 10u) << "nine arm pieces and the hand";
        EXPECT_EQ(h.Tasks<ExplodeCircle2Task>().size(), 9u);
        EXPECT_EQ(h.Tasks<ExplodeEffectTask>().size(), 1u);
        // The explosions are swept before the next case so that its counts start from zero.
        h.RunFrames(1);
        for (auto* task : h.Tasks<ExplodeCircle2Task>())
            task->DeadFlag = 1;
        for (auto* task : h.Tasks<ExplodeEffectTask>())
            task->DeadFlag = 1;
        h.RunFrames(1);
    }
}

// The claw strikes at a player in front of it and comes back home.
TEST_F(DredgerHandTest, ClawStrikesAtThePlayerAndComesBackHome) {
    auto* hand = Hand(DredgerHandTask::Claw, 7648, 312);
    PlacePlayer(7500, 330, 0);
    h.RunFrames(1);
    link.Word = DredgerHandTask::Strike;
    std::vector<std::pair<int, int>> states; // (state, update)
    int update = 0;
    // The loop runs until the claw reports done with -1, or for at most 400 updates.
    for (; update < 400 && link.Word != -1; ++update) {
        h.RunFrames(1);
        // Only changes of state are recorded, each with the update in which it was first seen.
        if (states.empty() || states.back().first != hand->State)
            states.push_back({hand->State, update});
    }
    // It lunges until it leaves its reach (frame 62), brakes, then speeds home and is done once within 12 px of
    // home (7696, 344) on both axes, where it stops.
    EXPECT_EQ(states, (std::vector<std::pair<int, int>>{
                          {DredgerHandTask::Strike, 0}, {DredgerHandTask::Return, 62}, {DredgerHandTask::Idle, 145}}));
    // The claw's home is 48 px right of and 32 px below its anchor, at (7696, 344); it stops
    // inside the 12 px window, short of that point.
    EXPECT_NEAR(hand->HandX, 7687.682847, 1e-6);
    EXPECT_NEAR(hand->HandY, 344.993023, 1e-6);
}

// Rising before its slam, the platform hand flashes: on three frames of every six its flash picture (sheet point
// (416, 0)) is added over it.
TEST_F(DredgerHandTest, ARisingPlatformFlashesOnThreeFramesOfEverySix) {
    auto* hand = Hand(DredgerHandTask::PlatformHand, 7456, 312);
    h.RunFrames(1);
    link.Word = DredgerHandTask::RiseAndSlam;
    // The probe reads 40 px into the plain picture at sheet point (224, 96).
    const uint32_t plain = StageEnemyFixture::SheetPixel(224 + 40, 96 + 40);
    const uint32_t flashed = 0xFFD0B082u; // plain + SheetPixel(416 + 40, 40), channel by channel
    std::vector<int> flashes;
    for (int update = 1; update <= 20; ++update) {
        h.RunFrames(1);
        // Screen coordinates are world coordinates minus the camera at (7296, 192), 40 px into the
        // hand's picture.
        const uint32_t seen = h.Pixel(int(hand->PosX) - 7296 + 40, int(hand->PosY) - 192 + 40);
        ASSERT_TRUE(seen == plain || seen == flashed) << update;
        if (seen == flashed)
            flashes.push_back(update);
    }
    // The flash shows on updates 12 to 14 and 18 to 20, three frames on and three off.
    EXPECT_EQ(flashes, (std::vector<int>{12, 13, 14, 18, 19, 20})) << "from frame 8 of the command on";
}

// Bursting, the hand shakes, and the turret on it shakes with it: its top row stays 16 px above the shaken hand.
TEST_F(DredgerHandTest, ABurstingPlatformShakesWithItsTurret) {
    auto* hand = Hand(DredgerHandTask::PlatformHand, 7456, 312);
    h.RunFrames(1);
    link.Word = DredgerHandTask::Burst;
    std::set<int> shakesY;
    for (int update = 1; update <= 8; ++update) {
        h.RunFrames(1);
        SCOPED_TRACE(update);
        // Each probe follows the shaken first arm point: 32 px into the hand, and on the turret's
        // top row 16 px above the hand.
        const int x = int(hand->PosX) - 7296 + hand->ArmShakeX[0] + 32;
        const int top = int(hand->PosY) - 192 + hand->ArmShakeY[0] - 16;
        EXPECT_EQ(h.Pixel(x, top), StageEnemyFixture::SheetPixel(272 + 24, 160));
        // Black just above shows that the turret's top row moved with the shake, not only the
        // hand.
        EXPECT_EQ(h.Pixel(x, top - 1), 0xFF000000u);
        shakesY.insert(hand->ArmShakeY[0]);
    }
    // At least three different vertical offsets show that the hand really moved during those eight
    // frames.
    EXPECT_GE(shakesY.size(), 3u) << "it did shake";
}
