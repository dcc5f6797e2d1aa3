// The helicopter's construction and its stage sequence on the first stage's opening map, driven through the real
// frame loop.
#include "bosses/SiliusBladerTask.h"

#include "bosses/EnemyBigBulletTask.h"
#include "bosses/ValvarmTask.h"
#include "bosses/WideAtkCollisionTask.h"
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "effects/WhiteOutExplodeEffectTask.h"
#include "screens/BlackOutOffTask.h"
#include "screens/StageTitleTask.h"
#include "tests/bosses/HeliFixture.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {
// Radians per degree, so the sweep's limits on GunAngle can be written in degrees.
constexpr double Degree = std::numbers::pi / 180.0;

// The opening map (stage 10) places the helicopter with its corner at (0, 40): its centre is (212, 144).
class HeliSequenceTest : public ::testing::Test {
protected:
    // Writes the helicopter sheet and two maps, seq at stage 10 with the helicopter object and
    // next at stage 12. nextMapHasHeli decides whether next lists the "heli" picture, which the
    // ending tests check after the switch. heightTiles lets a test make seq taller, so the camera
    // has room to sit below the top.
    void Start(bool nextMapHasHeli = true, int heightTiles = 18) {
        WriteHeliSheet(h, "heli");
        // The first list names both maps, and next is the one the ending switches to. The object
        // is a 424 x 208 helicopter of type 36 with its corner at (0, 40).
        h.WriteDataFile("map/seq.txt", HeliMapText(10, 32, heightTiles, {"seq,0,0,0,0", "next,0,0,0,0"}, {"heli"},
                                                   {"0,40,424,208,36,0,0"}));
        h.WriteDataFile("map/next.txt", HeliMapText(12, 32, 18, {"next,0,0,0,0"},
                                                    nextMapHasHeli ? std::vector<std::string>{"etc", "heli"}
                                                                   : std::vector<std::string>{"etc"}));
        ASSERT_TRUE(StartHeliScene(h, "seq"));
        PlacePlayer(400.0, 200.0);
        // The helicopter is the task the map object built. The pointer is only good while that
        // task lives, which is why the ending test reads its values before it goes.
        heli = h.FindTask<SiliusBladerTask>();
        ASSERT_NE(heli, nullptr);
    }

    // Lets the sequence start and runs it until the Valvarm has been dropped.
    void RunToTheFight() {
        // Only a ScrollLock of exactly LockDown lets the sequence start, as the waiting test
        // shows. State 2 is where the helicopter waits once it has dropped the Valvarm.
        Current().ScrollLock = LockDown;
        ASSERT_TRUE(h.RunUntil([&] { return heli->State == 2; }, 80));
    }

    // Frames run until the next update of the helicopter: a hit-stop freezes it meanwhile.
    void StepHeli() {
        // Frame counts the helicopter's own updates, so a change of Frame or State marks one
        // update. The 40-frame cap bounds the wait through a hit-stop.
        int before = heli->Frame;
        int state = heli->State;
        h.RunUntil([&] { return heli->Frame != before || heli->State != state; }, 40);
    }

    // Holds the body shared by the two ending tests; it is defined after the sweep test.
    void RunTheEnding(bool nextMapHasHeli);

    Harness h;
    SiliusBladerTask* heli = nullptr;
};
} // namespace

// The map's stage value picks the role: 10 builds the sequence helicopter, 11 builds the boss, and
// 12 and 21 build nothing.
TEST(SiliusBladerTask, TheMapsStageValueChoosesItsRole) {
    struct Case {
        int Stage;
        bool Built;
        int32_t Mode;
        uint8_t Table;
        int32_t Layer;
        uint8_t Flip;
        int32_t Shade;
    };
    // Stage 10 goes into the general table, on layer 23, flipped and shaded to 80. Stage 11 goes
    // into the enemy table, on layer 20, unflipped and at full shade 255.
    const Case cases[] = {
        {10, true, SiliusBladerTask::SequenceMode, TableGeneral, 23, 1, 80},
        {11, true, SiliusBladerTask::BossMode, TableEnemy, 20, 0, 255},
        {12, false, 0, 0, 0, 0, 0},
        {21, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh Harness, so no task from one stage carries into the next.
        Harness h;
        // The corner (100, 20) plus half the size (212, 104) gives the expected centre (312, 124).
        h.WriteDataFile("map/main.txt", HeliMapText(c.Stage, 64, 36, {"main,0,0,0,0"}, {}, {"100,20,424,208,36,0,0"}));
        h.Start();
        h.StartMapScene("./map/main.txt", false); // built, not yet updated
        ASSERT_TRUE(Current().Valid);
        // Spawned is 1 for every stage, so the object is used up even when nothing is built.
        EXPECT_EQ(Current().Objects[0].Spawned, 1) << c.Stage;
        auto helis = h.Tasks<SiliusBladerTask>();
        if (!c.Built) {
            EXPECT_TRUE(helis.empty()) << c.Stage << ": filed nowhere, and not left behind either";
            continue;
        }
        ASSERT_EQ(helis.size(), 1u) << c.Stage;
        SiliusBladerTask* heli = helis[0];
        EXPECT_EQ(heli->PosX, 312.0);
        EXPECT_EQ(heli->PosY, 124.0);
        EXPECT_EQ(heli->TypeId, 36);
        EXPECT_EQ(heli->Hp, 44);
        EXPECT_EQ(heli->Power, 2);
        EXPECT_EQ(heli->Persistent, 1);
        EXPECT_EQ(heli->Width, 424);
        EXPECT_EQ(heli->Height, 208);
        EXPECT_EQ(heli->HeliMode, c.Mode);
        EXPECT_EQ(heli->TaskTable, c.Table);
        EXPECT_EQ(heli->DrawLayer, c.Layer);
        EXPECT_EQ(heli->Flip, c.Flip);
        EXPECT_EQ(heli->HeliShade, c.Shade);
        // A HatchFrame of -64 is the closed value that the sequence also returns to after the
        // drop.
        EXPECT_EQ(heli->HatchFrame, -64);
        EXPECT_EQ(heli->HeliGuard, 48);
        EXPECT_EQ(heli->HeliStageValue, c.Stage);
        // Sequence mode makes no solid boxes, so both indices stay 0. Only boss mode goes on to
        // the ground line, the boxes and the hit shapes.
        if (c.Mode == SiliusBladerTask::SequenceMode) {
            EXPECT_EQ(heli->SkidBox, 0);
            EXPECT_EQ(heli->TailBox, 0);
            continue;
        }
        EXPECT_EQ(heli->HeliGroundY, 384);
        struct Box {
            int32_t Index, Left, Top, Right, Bottom;
        };
        // Each boss box needs a nonzero index into SolidBoxes. The skid and tail boxes are solid
        // and unbreakable, with these fixed edges.
        for (const Box& b : {Box{heli->SkidBox, 116, 212, 292, 228}, Box{heli->TailBox, 452, 84, 484, 148}}) {
            ASSERT_GT(b.Index, 0);
            const SolidBox& box = SolidBoxes[b.Index];
            EXPECT_EQ(box.Kind, BoxSolid);
            EXPECT_EQ(box.Breakable, 0);
            EXPECT_EQ(box.Left, b.Left);
            EXPECT_EQ(box.Top, b.Top);
            EXPECT_EQ(box.Right, b.Right);
            EXPECT_EQ(box.Bottom, b.Bottom);
        }
        EXPECT_EQ(heli->HitShape, ShapeCircle);
        EXPECT_EQ(heli->HitX, -4);
        EXPECT_EQ(heli->HitY, -20018);
        EXPECT_EQ(heli->HitW, 24);
        EXPECT_EQ(heli->HurtX, -4);
        EXPECT_EQ(heli->HurtY, -18);
        EXPECT_EQ(heli->HurtW, 32);
        EXPECT_EQ(heli->HurtH, 32);
    }
}

// On a map 36 tiles high, the helicopter stays in state 0 with its hatch closed unless the lock is
// exactly LockDown and the camera is at the top.
TEST_F(HeliSequenceTest, WaitsForTheDownwardLockAloneWithTheCameraAtTheTop) {
    Start(true, 36);
    struct Case {
        uint8_t Lock;
        int CameraY;
    };
    // No lock, the up lock, both locks and 15 all fail, and so does the right lock with the camera
    // 16 pixels down.
    const Case waiting[] = {{0, 0}, {LockUp, 0}, {LockDown | LockUp, 0}, {15, 0}, {LockDown, 16}};
    for (const Case& c : waiting) {
        // The player stands where the camera already looks, so the camera stays where the case puts it.
        PlacePlayer(240.0, 128.0 + c.CameraY);
        // The map's camera and the global scroll are set together, so each case begins at its own
        // height.
        Current().CameraY = c.CameraY;
        ScrollY = c.CameraY;
        Current().ScrollLock = c.Lock;
        // Thirty frames give the sequence time to start if the case let it.
        h.RunFrames(30);
        EXPECT_EQ(Current().CameraY, c.CameraY) << int(c.Lock) << " mode " << CameraMode << " " << PlayerY;
        EXPECT_EQ(heli->State, 0) << int(c.Lock) << " at " << c.CameraY;
        EXPECT_EQ(heli->HatchFrame, -64);
    }
    PlacePlayer(240.0, 128.0);
    Current().CameraY = 0;
    ScrollY = 0;
    Current().ScrollLock = LockDown;
    // With the right lock and the camera at 0, a single frame enters state 1.
    h.RunFrames(1);
    EXPECT_EQ(heli->State, 1);
}

TEST_F(HeliSequenceTest, HatchOpensInFourStepsDropsTheValvarmAndClosesAgain) {
    Start();
    Current().ScrollLock = LockDown;
    h.RunFrames(1);
    ASSERT_EQ(heli->State, 1);
    // Frames of the hatch's state as its update sees them, and the picture column after that update.
    struct Check {
        int Frame;
        int32_t Hatch;
    };
    // The hatch holds at -64 until frame 59 and jumps to 0 at frame 60. It then rises by 64 every
    // two frames: 64 at 62, 128 at 64 and 192 at 66.
    const Check opening[] = {{59, -64}, {60, 0}, {61, 0}, {62, 64}, {64, 128}, {66, 192}, {67, 192}};
    for (const Check& c : opening) {
        // Frame is one ahead of the frame its last update saw, so this runs exactly the frames
        // needed to bring that update to c.Frame.
        h.RunFrames(c.Frame - (heli->Frame - 1));
        EXPECT_EQ(heli->Frame - 1, c.Frame);
        EXPECT_EQ(heli->HatchFrame, c.Hatch) << c.Frame;
        EXPECT_EQ(h.FindTask<ValvarmTask>(), nullptr) << c.Frame;
    }
    // On frame 68 the hatch reaches 256, the Valvarm is created and the state becomes 2.
    h.RunFrames(1);
    EXPECT_EQ(heli->HatchFrame, 256);
    EXPECT_EQ(heli->State, 2);
    auto* valvarm = h.FindTask<ValvarmTask>();
    ASSERT_NE(valvarm, nullptr) << "dropped on the update that opens the hatch fully";
    // The drop point (284, 196) is the helicopter's centre (212, 144) moved by (72, 52).
    EXPECT_EQ(valvarm->PosX, 284.0);
    EXPECT_EQ(valvarm->PosY, 196.0);
    // The Valvarm reports its defeat through the helicopter's HeliPhase, which the ending test
    // sets by hand in its place.
    EXPECT_EQ(valvarm->DefeatSignal, &heli->HeliPhase);

    // Closing, the hatch holds at 256 until frame 92. It then falls by 64 every three frames (93,
    // 96, 99, 102, 105) and rests at -64.
    const Check closing[] = {{92, 256}, {93, 192}, {96, 128}, {99, 64}, {101, 64}, {102, 0}, {105, -64}, {140, -64}};
    for (const Check& c : closing) {
        h.RunFrames(c.Frame - (heli->Frame - 1));
        EXPECT_EQ(heli->HatchFrame, c.Hatch) << c.Frame;
    }
    EXPECT_EQ(heli->State, 2) << "waits for the Valvarm's defeat";
}

TEST_F(HeliSequenceTest, TheValvarmsDefeatStartsASweepOfThirteenHarmlessShots) {
    Start();
    RunToTheFight();
    auto* valvarm = h.FindTask<ValvarmTask>();
    ASSERT_NE(valvarm, nullptr);
    // The hit is fed once the Valvarm is aiming. With Hp 1, this single hit defeats it.
    ASSERT_TRUE(h.RunUntil([&] { return valvarm->State == ValvarmTask::Aiming; }, 200));
    valvarm->Hp = 1;
    Harness::FeedHit(valvarm, HeliAttack(10, 1));
    // The defeat sets HeliPhase to 1, which takes the helicopter to state 3 with the generators
    // turned off.
    ASSERT_TRUE(h.RunUntil([&] { return heli->State == 3; }, 400));
    EXPECT_EQ(heli->HeliPhase, 1);
    EXPECT_EQ(GeneratorsEnabled, 0);
    // The sweep's collision covers the whole 512 x 320 view from the origin.
    auto* sweep = h.FindTask<WideAtkCollisionTask>();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->PosX, 0.0);
    EXPECT_EQ(sweep->PosY, 0.0);
    EXPECT_EQ(sweep->HitW, 512);
    EXPECT_EQ(sweep->HitH, 320);

    std::vector<int> shotFrames;
    double highest = 0.0, lowest = 0.0;
    // The cap of 2000 frames keeps the loop finite if state 3 never ends. A shot whose Frame is 0
    // was created in that update, so each shot is recorded once.
    while (heli->State == 3 && h.Frame() < 2000) {
        StepHeli();
        for (EnemyBigBulletTask* shot : h.Tasks<EnemyBigBulletTask>()) {
            if (shot->Frame != 0)
                continue;
            shotFrames.push_back(heli->Frame - 1);
            EXPECT_EQ(shot->HitShape, ShapeNone) << "a show: the sweep's shots touch nothing";
        }
        // Both extremes start at 0, the angle the gun begins and ends at.
        highest = std::max(highest, heli->GunAngle);
        lowest = std::min(lowest, heli->GunAngle);
    }
    std::vector<int> expected;
    // Ten frames apart from 254 to 374 gives (374 - 254) / 10 + 1 = 13 shots.
    for (int f = 254; f <= 374; f += 10)
        expected.push_back(f);
    EXPECT_EQ(shotFrames, expected);
    // One end of the sweep lies between 85 and 87 degrees and the other between -35 and -37. The
    // 1e-9 absorbs rounding.
    EXPECT_GT(highest, 85.0 * Degree);
    EXPECT_LE(highest, 87.0 * Degree + 1e-9);
    EXPECT_LT(lowest, -35.0 * Degree);
    EXPECT_GE(lowest, -37.0 * Degree - 1e-9);
    // Leaving the sweep enters state 4, with the gun angle, the charge glow and the velocity all
    // back at zero.
    EXPECT_EQ(heli->State, 4);
    EXPECT_EQ(heli->GunAngle, 0.0);
    EXPECT_EQ(heli->ChargeGlow, 0);
    EXPECT_EQ(heli->VelX, 0.0);
    EXPECT_EQ(heli->VelY, 0.0);
}

// The end of the sequence, after the Valvarm's defeat: the white-out, the kept switch to a next map (with or
// without a helicopter picture of its own), the title card and the flight out of sight.
void HeliSequenceTest::RunTheEnding(bool nextMapHasHeli) {
    {
        // A failing ASSERT returns only from this function, and the calling tests do nothing after
        // it.
        Start(nextMapHasHeli);
        RunToTheFight();
        heli->HeliPhase = 1; // the Valvarm's word
        // Setting the phase by hand skips the fight, and the sweep then runs through to state 4.
        ASSERT_TRUE(h.RunUntil([&] { return heli->State == 4; }, 600));

        // Stepping one update at a time keeps frame checks exact across hit-stops. The white-out
        // appears on state 4's frame 60.
        while (heli->Frame - 1 < 59)
            StepHeli();
        EXPECT_EQ(h.FindTask<WhiteOutExplodeEffectTask>(), nullptr);
        StepHeli();
        auto* white = h.FindTask<WhiteOutExplodeEffectTask>();
        ASSERT_NE(white, nullptr) << "on frame 60";
        EXPECT_EQ(white->DrawLayer, 4);
        EXPECT_EQ(white->Persistent, 1);
        EXPECT_EQ(white->WhiteFadeIn, 0);
        EXPECT_EQ(white->WhiteHold, 20);
        EXPECT_EQ(white->WhiteFadeOut, 90);
        EXPECT_EQ(white->WhiteLocksView, 1);

        while (heli->Frame - 1 < 65)
            StepHeli();
        // By frame 65 a sub-map switch is pending and a hit-stop of at least 10 is requested, yet
        // the stage is still 10.
        EXPECT_EQ(PendingSubMap, 1);
        EXPECT_GE(HitStopRequest, 10);
        EXPECT_EQ(Current().StageValue, 10);
        while (heli->Frame - 1 < 70)
            StepHeli();
        // After frame 70 the current map is next, at stage 12. Being persistent, the helicopter
        // survives as the same task, but the Valvarm does not.
        EXPECT_EQ(Current().StageValue, 12) << "the switch follows frame 70";
        EXPECT_EQ(h.FindTask<SiliusBladerTask>(), heli) << "persistent: it comes along";
        EXPECT_EQ(h.FindTask<ValvarmTask>(), nullptr);
        // One more frame lets the helicopter read the new map: its stage value and its picture.
        // The picture is 0 when next has no "heli".
        h.RunFrames(1);
        EXPECT_EQ(heli->HeliStageValue, 12);
        EXPECT_EQ(heli->Graphic, Current().GetGraphic("heli"));
        EXPECT_EQ(heli->Graphic != 0, nextMapHasHeli);

        // State 5 begins with a climb of (0.3, -1) and the gun's lights off.
        ASSERT_TRUE(h.RunUntil([&] { return heli->State == 5; }, 40));
        EXPECT_EQ(heli->VelX, 0.3);
        EXPECT_EQ(heli->VelY, -1.0);
        EXPECT_EQ(heli->GunGlow, 0);
        EXPECT_EQ(heli->GunLightAlpha, 0);
        // Flying off it shrinks by 0.005 a frame to 0.7 and brightens from its silhouette as it recedes; from
        // frame 40 it dips (VelY 3) and then climbs away to the right.
        struct Step {
            int Frame;
            int32_t Shade;
            double VelX, VelY;
        };
        // (The state's first update is its frame 1: it was entered during the update of frame 80 of the last.)
        const Step steps[] = {{1, 80, 0.3, -1.0},   {9, 108, 0.3, -1.0},  {19, 144, 0.3, -1.0},
                              {29, 180, 0.3, -1.0}, {39, 216, 0.3, -1.0}, {40, 220, 0.3, 3.0},
                              {41, 220, 0.4, 2.9},  {45, 236, 0.8, 2.5},  {49, 248, 1.2, 2.1}};
        // From frame 41, VelX rises and VelY falls by 0.1 a frame. At frame 45 that gives 0.3 + 5
        // × 0.1 = 0.8 and 3.0 - 5 × 0.1 = 2.5. EXPECT_NEAR allows for the summed rounding.
        for (const Step& st : steps) {
            while (heli->Frame - 1 < st.Frame)
                StepHeli();
            EXPECT_EQ(heli->HeliShade, st.Shade) << st.Frame;
            EXPECT_NEAR(heli->VelX, st.VelX, 1e-9) << st.Frame;
            EXPECT_NEAR(heli->VelY, st.VelY, 1e-9) << st.Frame;
        }
        EXPECT_EQ(h.FindTask<StageTitleTask>(), nullptr);
        // The title card appears on state 5's frame 50.
        ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<StageTitleTask>() != nullptr; }, 60));
        EXPECT_EQ(heli->Frame - 1, 50);
        EXPECT_STREQ(h.FindTask<StageTitleTask>()->TitleText, "STAGE 1");
        // Read while it lives: once it is gone, its memory is freed.
        double lastY = heli->PosY, lastScale = heli->HeliScale;
        int32_t lastShade = heli->HeliShade;
        // Each frame the predicate records the last values while the task exists. Once the task is
        // gone, heli is not read again.
        ASSERT_TRUE(h.RunUntil(
            [&] {
                if (h.FindTask<SiliusBladerTask>() == nullptr)
                    return true;
                lastY = heli->PosY;
                lastScale = heli->HeliScale;
                lastShade = heli->HeliShade;
                return false;
            },
            400));
        EXPECT_LT(lastY, -104.0) << "gone once above the top of the map";
        EXPECT_EQ(lastScale, 0.7);
        EXPECT_EQ(lastShade, 255) << "(20 + 52) * 4, held at full brightness";
    }
}

TEST_F(HeliSequenceTest, EndsWithAWhiteOutAKeptSwitchTheTitleCardAndAFlightAway) {
    RunTheEnding(true);
}

TEST_F(HeliSequenceTest, AfterTheSwitchToAMapWithoutItsPictureItDrawsNothing) {
    RunTheEnding(false);
}

// A plain white sheet makes the shade readable directly: shade 80 of white is 0x50 in every
// channel.
TEST(SiliusBladerTaskDrawing, TheSequencesHelicopterIsADarkSilhouetteOfItsPicture) {
    Harness h;
    std::vector<uint32_t> white(512 * 512, 0xFFFFFFFFu);
    WritePng(h.DataPath("graphics/heli.png").string(), 512, 512, white.data());
    h.WriteDataFile("map/seq.txt", HeliMapText(10, 32, 18, {"seq,0,0,0,0"}, {"heli"}, {"0,40,424,208,36,0,0"}));
    ASSERT_TRUE(StartHeliScene(h, "seq"));
    // Waiting for the black fade to end keeps it from darkening the checked pixels, and one more
    // frame draws the scene.
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 120));
    h.RunFrames(1);
    // The body's left part (centre (212, 144)), away from the hatch, the gun and the rotor: shade 80 of white.
    EXPECT_EQ(h.Pixel(62, 194), 0xFF505050u);
    EXPECT_EQ(h.Pixel(300, 260), 0xFF000000u) << "below the hull";
}
