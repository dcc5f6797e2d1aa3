// The chrome beast, its hatch and the pipe lights on a small stage map, driven through the real frame loop.
#include "enemies/ChromeBeastTask.h"
#include "enemies/ChromeBeastGeneratorLightSignTask.h"
#include "enemies/ChromeBeastGeneratorTask.h"

#include "core/CameraTask.h"
#include "core/FrameState.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "effects/ExplodeCircle2Task.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/enemies/StageEnemyFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {
using namespace StageEnemyFixture;

constexpr double Pi = std::numbers::pi;
constexpr int HatchX = 192, HatchY = 32; // its beast starts at the hatch's centre (224, 56)

HitRecord Attack(int32_t id) {
    HitRecord record;
    record.Kind = HitKindPlayerAttack;
    record.Power = 1;
    record.OtherType = id;
    return record;
}

class ChromeBeastTest : public ::testing::Test {
protected:
    void Start(const StageMapLayout& layout = {23, FlatFloor(), {}, {}}) {
        WriteOggVorbis(h.DataPath("se/swing.ogg").string(), 44100, 10 * 44100);
        StartStageMap(h, layout);
        for (CameraTask* camera : h.Tasks<CameraTask>())
            camera->DeadFlag = 1;
        h.RunFrames(1);
        HoldView(0, 0);
        PlacePlayerCentre(480, 240);
    }

    static void HoldView(int x, int y) {
        ScrollX = x;
        ScrollY = y;
        Current().CameraX = x;
        Current().CameraY = y;
    }

    static void PlacePlayerCentre(double x, double y) {
        PlayerWidth = 16;
        PlayerHeight = 32;
        PlayerX = x - 8;
        PlayerY = y - 16;
    }

    // A beast dropped straight into the world at the hatch's centre, as its hatch builds it.
    ChromeBeastTask* DropBeast() { return new ChromeBeastTask(HatchX + 32, HatchY + 24, &Live); }

    // Kills every enemy, shot and effect the test left.
    void ClearEnemies() {
        for (Character* task : h.Tasks<Character>())
            if (task->TaskTable == TableEnemy || task->TaskTable == TableEnemyShot || task->TaskTable == TableEffect)
                task->DeadFlag = 1;
        h.RunFrames(1);
    }

    Harness h;
    int32_t Live = 0;
};
} // namespace

TEST_F(ChromeBeastTest, TheHatchSignalsFortyFramesAheadThenOpensDropsABeastAndCloses) {
    Start();
    auto* hatch = new ChromeBeastGeneratorTask(HatchX, HatchY, 50);
    EXPECT_EQ(hatch->TypeId, 74);
    EXPECT_EQ(hatch->TaskTable, TableGeneral);
    h.RunFrames(10);
    EXPECT_EQ(hatch->Signalling, 0);
    EXPECT_EQ(hatch->LampX, 240);
    h.RunFrames(1); // Tick 10 = 50 - 40
    EXPECT_EQ(hatch->Signalling, 1);
    std::vector<ChromeBeastGeneratorLightSignTask*> signs = h.Tasks<ChromeBeastGeneratorLightSignTask>();
    ASSERT_EQ(signs.size(), 16u);
    const int delays[4] = {20, 26, 32, 38};
    for (size_t i = 0; i < signs.size(); ++i) {
        EXPECT_EQ(signs[i]->PosX, HatchX + 16 * int(i / 4) + 8) << i;
        EXPECT_EQ(signs[i]->PosY, HatchY + 56) << i;
        EXPECT_EQ(signs[i]->Delay, delays[i % 4]) << i;
        EXPECT_EQ(signs[i]->LightOn, i % 4 < 2 ? 1 : 0) << i;
        EXPECT_EQ(signs[i]->TaskTable, TableEffect) << i;
    }
    // While it signals its lamps run through three shades by Tick mod 6.
    for (int n = 0; n < 6; ++n) {
        h.RunFrames(1);
        const int shades[3] = {192, 208, 224};
        EXPECT_EQ(hatch->LampX, shades[((hatch->Tick - 1) % 6) / 2]) << hatch->Tick;
    }

    h.RunFrames(51 - 17);
    EXPECT_EQ(hatch->State, ChromeBeastGeneratorTask::Opening) << "at Tick 50";
    EXPECT_EQ(hatch->ShutterCount, 10);
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeSwing]), 0) << "not yet";
    h.RunFrames(1);
    EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeSwing]), 735) << "frame 1 of the opening, on screen";
    EXPECT_EQ(hatch->ShutterCount, 9);
    h.RunFrames(8);
    EXPECT_EQ(hatch->ShutterCount, 1);
    EXPECT_TRUE(h.Tasks<ChromeBeastTask>().empty());
    h.RunFrames(1); // frame 10
    EXPECT_EQ(hatch->ShutterCount, 0);
    EXPECT_EQ(hatch->LampX, 192);
    EXPECT_EQ(hatch->State, ChromeBeastGeneratorTask::Open);
    EXPECT_EQ(hatch->LiveCount, 1);
    ChromeBeastTask* beast = h.FindTask<ChromeBeastTask>();
    ASSERT_NE(beast, nullptr);
    EXPECT_EQ(beast->PosX, HatchX + 32.0);
    EXPECT_EQ(beast->PosY, HatchY + 24.0);
    EXPECT_EQ(beast->LiveCounter, &hatch->LiveCount);
    EXPECT_EQ(beast->Flip, 0) << "the player is to the right";

    h.RunFrames(60);
    EXPECT_EQ(hatch->Signalling, 1);
    h.RunFrames(1); // frame 61
    EXPECT_EQ(hatch->Signalling, 0);
    EXPECT_EQ(hatch->ShutterCount, 0);
    h.RunFrames(1); // frame 62, the first even one
    EXPECT_EQ(hatch->ShutterCount, 1);
    EXPECT_EQ(hatch->LampX, 240);
    h.RunFrames(17);
    EXPECT_EQ(hatch->State, ChromeBeastGeneratorTask::Open);
    h.RunFrames(1); // frame 80
    EXPECT_EQ(hatch->ShutterCount, 10);
    EXPECT_EQ(hatch->State, ChromeBeastGeneratorTask::Closed);
}

TEST_F(ChromeBeastTest, AHatchWithAPhaseBelowFortyNeverSignalsAndAFarOneLetsItsMomentPass) {
    Start();
    auto* early = new ChromeBeastGeneratorTask(HatchX, HatchY, 39);
    h.RunFrames(3 * 120);
    EXPECT_EQ(early->Signalling, 0);
    EXPECT_EQ(early->State, 0);
    early->DeadFlag = 1;
    ClearEnemies();

    // 1200 px right of the view: more than 480 outside it.
    auto* far = new ChromeBeastGeneratorTask(1200, HatchY, 50);
    h.RunFrames(51);
    EXPECT_EQ(far->Signalling, 1) << "its lights ran all the same";
    EXPECT_EQ(far->State, 0);
    size_t lights = h.Tasks<ChromeBeastGeneratorLightSignTask>().size();
    HoldView(600, 0); // 1200 - 600 is within 480 + 512
    h.RunFrames(119);
    EXPECT_EQ(far->State, 0);
    h.RunFrames(1);
    EXPECT_EQ(far->State, ChromeBeastGeneratorTask::Opening) << "one period later";
    EXPECT_LE(h.Tasks<ChromeBeastGeneratorLightSignTask>().size(), lights) << "no new lights";
}

TEST_F(ChromeBeastTest, TheHatchOpensWithin480PxOfTheViewAndSwingsOnlyOnScreen) {
    struct Case {
        int Dx, Dy; // the hatch's position less the view's
        bool Opens, Swings;
    } cases[] = {
        {991, 100, true, false}, {992, 100, false, false}, {-543, 100, true, false}, {-544, 100, false, false},
        {543, 100, true, true},  {544, 100, true, false},  {-95, 100, true, true},   {-96, 100, true, false},
        {200, 335, true, true},  {200, 336, true, false},  {200, -95, true, true},   {200, -96, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        Start();
        HoldView(HatchX - c.Dx, HatchY - c.Dy);
        auto* hatch = new ChromeBeastGeneratorTask(HatchX, HatchY, 50);
        h.RunFrames(51);
        EXPECT_EQ(hatch->State, c.Opens ? ChromeBeastGeneratorTask::Opening : ChromeBeastGeneratorTask::Closed);
        h.RunFrames(1);
        // Started on this frame: one frame into the sound (an earlier case's may still be playing on).
        EXPECT_EQ(HeadlessSoundPosition(SeHandles[SeSwing]) == 735, c.Swings);
        hatch->DeadFlag = 1;
        ClearEnemies();
    }
}

TEST_F(ChromeBeastTest, TwoLiveBeastsStopTheHatchAndAKnockedDownOneNoLongerCounts) {
    Start();
    auto* hatch = new ChromeBeastGeneratorTask(HatchX, HatchY, 50);
    hatch->LiveCount = 2;
    h.RunFrames(2 * 120);
    EXPECT_EQ(hatch->Signalling, 0);
    EXPECT_TRUE(h.Tasks<ChromeBeastGeneratorLightSignTask>().empty());
    hatch->LiveCount = 1;

    ChromeBeastTask* beast = new ChromeBeastTask(300, 100, &hatch->LiveCount);
    EXPECT_EQ(hatch->LiveCount, 2);
    h.RunFrames(10);
    Harness::FeedHit(beast, Attack(10));
    h.RunFrames(1);
    EXPECT_EQ(beast->State, EnemyKnockedDown);
    EXPECT_EQ(hatch->LiveCount, 1);
    EXPECT_EQ(beast->LiveCounter, nullptr);
    hatch->LiveCount = 0;
}

TEST_F(ChromeBeastTest, PipeLightsStepEachPipeCellUpTwoShadesAndBackAsTheyPass) {
    Start();
    // A pipe of dark pieces in column 13 (x 208..223), rows 6 to 9, with a plain tile in row 7; the ground
    // layer is solid from row 16.
    LayerData* pipe = Current().LayerOrNull(1);
    ASSERT_NE(pipe, nullptr);
    auto cell = [&](int row) -> uint8_t& { return pipe->Tiles[row * pipe->Width + 13]; };
    cell(6) = 200;
    cell(7) = 5;
    cell(8) = 233;
    cell(9) = 217;
    cell(10) = 232;
    // The same pipe piece in the layer's first column.
    uint8_t& edge = pipe->Tiles[6 * pipe->Width];
    edge = 200;
    for (int x : {216, 8}) {
        new ChromeBeastGeneratorLightSignTask(x, 96, 1, 0, 0);
        new ChromeBeastGeneratorLightSignTask(x, 96, 1, 0, 6);
        new ChromeBeastGeneratorLightSignTask(x, 96, 0, 0, 12);
        new ChromeBeastGeneratorLightSignTask(x, 96, 0, 0, 18);
    }
    auto* on1 = h.FindTask<ChromeBeastGeneratorLightSignTask>();
    h.RunFrames(1);
    EXPECT_EQ(on1->State, 1);
    EXPECT_EQ(cell(6), 200);
    h.RunFrames(1); // in row 6
    EXPECT_EQ(on1->Cell, 6 * pipe->Width + 13);
    EXPECT_EQ(on1->TileCode, 200);
    EXPECT_EQ(on1->Changed, 1);
    EXPECT_EQ(cell(6), 216);
    h.RunFrames(6);
    EXPECT_EQ(cell(6), 232) << "the second pulse";
    EXPECT_EQ(edge, 232);
    EXPECT_EQ(cell(7), 5) << "not a pipe piece: left alone";
    EXPECT_FALSE(on1->DeadFlag) << "it runs on past it";
    h.RunFrames(30);
    EXPECT_EQ(cell(6), 200) << "both darkening pulses passed";
    EXPECT_EQ(cell(7), 5);
    // The lit row is never raised, so a piece that was lit or half lit ends darker than it was.
    EXPECT_EQ(cell(8), 201);
    EXPECT_EQ(cell(9), 201);
    EXPECT_EQ(cell(10), 200);
    EXPECT_EQ(edge, 200);
}

TEST_F(ChromeBeastTest, ALightSignDiesWhereTheGroundLayerHoldsAPlainSolidTile) {
    Start();
    auto* sign = new ChromeBeastGeneratorLightSignTask(216, 96, 1, 0, 0);
    const int64_t start = h.Frame();
    ASSERT_TRUE(h.RunUntil([&] { return sign->DeadFlag != 0; }, 100));
    // One update to start, then 6 px a step from y 96: the 28th step reaches y 258, in row 16.
    EXPECT_EQ(h.Frame() - start, 29);
    EXPECT_EQ(sign->PosY, 258.0);
}

TEST_F(ChromeBeastTest, ALightSignWithoutGroundDiesPastTheMapsBottomAndNeverWritesOutsideItsLayer) {
    Start({23, {}, {}, {}});
    // Beside the layer, a reading from its edge cell changes nothing.
    LayerData* pipe = Current().LayerOrNull(1);
    pipe->Tiles[5 * pipe->Width + pipe->Width - 1] = 200;
    auto* beside = new ChromeBeastGeneratorLightSignTask(pipe->Width * 16 + 8, 80, 1, 0, 0);
    auto* inside = new ChromeBeastGeneratorLightSignTask(40, 250, 1, 0, 0);
    h.RunFrames(4);
    EXPECT_EQ(beside->TileCode, 200);
    EXPECT_EQ(beside->Changed, 0);
    EXPECT_EQ(pipe->Tiles[5 * pipe->Width + pipe->Width - 1], 200);
    ASSERT_TRUE(h.RunUntil([&] { return inside->DeadFlag != 0; }, 50));
    EXPECT_GT(inside->PosY, 288);
    EXPECT_LE(inside->PosY, 288 + 6);
}

TEST_F(ChromeBeastTest, LightSignsDieAtOnceWhenThePipeLayerHasNoCells) {
    // The stage map with its pipe layer recorded as 0 x 0 cells: nothing to light, no cell ever changes.
    std::string text = "23,32,18,0,-1\n1\nstage,0,0,0,0\n0\n0,0\n2,20\n"
                       "chip,ground,15,32,18,12,0\nchip,belts,16,0,0,12,0\n";
    h.WriteDataFile("map/stage.txt", text);
    h.WriteDataFile("map/ground.lyr", LayerBytes({}, '#', 16));
    h.WriteDataFile("map/belts.lyr", "");
    h.Start();
    h.StartMapScene("./map/stage.txt", false);
    ASSERT_NE(Current().LayerOrNull(1), nullptr);
    ASSERT_FALSE(Current().LayerOrNull(1)->HasCells());
    HoldView(0, 0);
    PlacePlayerCentre(480, 240);

    auto* sign = new ChromeBeastGeneratorLightSignTask(216, 96, 1, 0, 0);
    h.RunFrames(1);
    EXPECT_EQ(sign->State, 1);
    h.RunFrames(1);
    EXPECT_TRUE(sign->DeadFlag) << "at its first step, y " << sign->PosY;
    EXPECT_EQ(sign->PosY, 96.0);

    // A hatch there lights nothing: its 16 signs of a cycle are gone before the next cycle sends more.
    new ChromeBeastGeneratorTask(HatchX, HatchY, 50);
    for (int cycle = 0; cycle < 3; ++cycle) {
        h.RunFrames(120);
        EXPECT_TRUE(h.Tasks<ChromeBeastGeneratorLightSignTask>().empty()) << cycle;
    }
}

TEST_F(ChromeBeastTest, TheBeastMaterialisesFallsHopsThreeTimesTowardThePlayerUnfoldsRunsCurlsAndBursts) {
    Start();
    ChromeBeastTask* beast = DropBeast();
    EXPECT_EQ(Live, 1);
    EXPECT_EQ(beast->TaskTable, TableEnemy);
    EXPECT_EQ(beast->DrawLayer, 19);
    EXPECT_EQ(beast->HookX, HatchX + 32 - 24);
    h.RunFrames(5);
    EXPECT_EQ(beast->Brightness, 255);
    EXPECT_EQ(beast->HitShape, ShapeNone);
    EXPECT_EQ(beast->PosY, HatchY + 24.0) << "no motion while it materialises";
    h.RunFrames(1);
    EXPECT_EQ(beast->HitShape, ShapeCircle) << "scale above 0.8";
    EXPECT_EQ(beast->State, ChromeBeastTask::Materialise);
    h.RunFrames(1);
    EXPECT_EQ(beast->State, ChromeBeastTask::Airborne);
    EXPECT_EQ(beast->Scale, 1.0);

    // It falls through the rows above the floor, spinning clockwise toward the player on the right.
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Grounded; }, 100));
    EXPECT_EQ(beast->ClearOfWalls, 1);
    EXPECT_EQ(beast->DrawLayer, 14);
    EXPECT_DOUBLE_EQ(beast->PosY, 236.0) << "its 36-px box rests on the floor at 256";
    EXPECT_GT(beast->Angle, 0.0);

    for (int hop = 1; hop <= 3; ++hop) {
        ASSERT_TRUE(h.RunUntil([&] { return beast->Hops == hop; }, 200)) << hop;
        EXPECT_EQ(beast->State, ChromeBeastTask::Airborne) << hop;
        ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Grounded; }, 200)) << hop;
    }
    EXPECT_GT(beast->PosX, HatchX + 32.0 + 30) << "three hops to the right";
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Unfold; }, 10));
    EXPECT_EQ(beast->Height, 64);
    EXPECT_DOUBLE_EQ(beast->PosY, 256 - 32.0) << "standing on the floor line";
    EXPECT_EQ(beast->SrcY, 0);

    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Run; }, 20));
    EXPECT_EQ(beast->Frame, 1);
    EXPECT_EQ(beast->Flip, 0);
    double x = beast->PosX;
    h.RunFrames(4);
    EXPECT_DOUBLE_EQ(beast->PosX, x + 4 * 2.5);

    // The player stands 480: it curls up once it is within 144 px of the player's centre.
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::CurlUp; }, 200));
    EXPECT_GT(beast->PosX, 480 - 144 - 3);
    EXPECT_EQ(beast->Blink, 1);
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Burst; }, 20));
    EXPECT_EQ(beast->Height, 48);
    EXPECT_EQ(beast->SrcX, 48);
    EXPECT_EQ(beast->SrcY, 19);
    EXPECT_EQ(Live, 1);
    h.RunFrames(39);
    EXPECT_TRUE(h.Tasks<EnemyBulletTask>().empty());
    int bx = int(beast->PosX), by = int(beast->PosY);
    h.RunFrames(1);
    EXPECT_TRUE(beast->DeadFlag);
    std::vector<EnemyBulletTask*> bullets = h.Tasks<EnemyBulletTask>();
    ASSERT_EQ(bullets.size(), 6u);
    struct Shot {
        double Angle, Speed;
        int Flip;
    };
    const Shot shots[6] = {{-Pi / 2, 3.5, 1}, {-Pi / 3, 3.0, 1},    {-2 * Pi / 3, 3.0, 1},
                           {Pi / 2, 3.5, 0},  {2 * Pi / 3, 3.0, 0}, {Pi / 3, 3.0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(bullets[i]->VelX, shots[i].Speed * std::sin(shots[i].Angle), 1e-9) << i;
        EXPECT_NEAR(bullets[i]->VelY, -shots[i].Speed * std::cos(shots[i].Angle), 1e-9) << i;
        EXPECT_EQ(bullets[i]->Flip, shots[i].Flip) << i;
        EXPECT_EQ(bullets[i]->Kind, 0) << i;
        EXPECT_NEAR(bullets[i]->PosX, bx, 8) << i;
        EXPECT_NEAR(bullets[i]->PosY, by, 8) << i;
    }
    EXPECT_EQ(h.Tasks<ExplodeCircle2Task>().size(), 2u);
    h.RunFrames(1);
    EXPECT_EQ(Live, 0) << "gone with it";
}

TEST_F(ChromeBeastTest, ARunnerCurlsUpWithinOneHundredFortyFourPixelsOfThePlayerOrFortyEightOfTheViewsEdge) {
    struct Case {
        const char* Name;
        int StartX;          // where it is dropped; it hops three times toward the player from there
        double PlayerCentre; // moved there once it runs
        double CurlX;        // where it curls up
        int CurlFrame;       // the frame of its run on which it curls up
    } cases[] = {
        // 144.48 px from the player a frame earlier, 141.98 px when it curls.
        {"the player ahead, to the right", 60, 578.3, 436.32062715624897, 53},
        {"the player ahead, to the left", 452, -58.8, 83.179372843751707, 50},
        // Past x 464 (512 - 48) and below x 48 of the view.
        {"the view's right edge first", 60, 700, 466.32062715624897, 65},
        {"the view's left edge first", 452, -200, 45.679372843751707, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        PlacePlayerCentre(c.PlayerCentre < 240 ? 0 : 480, 240);
        ChromeBeastTask* beast = new ChromeBeastTask(c.StartX, 56, &Live);
        ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Run; }, 600));
        PlacePlayerCentre(c.PlayerCentre, 240);
        int runFrame = 0;
        ASSERT_TRUE(h.RunUntil(
            [&] {
                if (beast->State == ChromeBeastTask::Run)
                    runFrame = beast->Frame;
                return beast->State == ChromeBeastTask::CurlUp;
            },
            200));
        EXPECT_DOUBLE_EQ(beast->PosX, c.CurlX);
        EXPECT_EQ(runFrame, c.CurlFrame);
        ClearEnemies();
        Live = 0;
    }
}

TEST_F(ChromeBeastTest, ABallFallsThroughRockUntilItsTwentyEightPixelBoxHasOnceBeenClearOfIt) {
    // Once clear of rock its draw layer comes forward to 14 and it meets the map: beside a wall, its 32-px box
    // stands on the wall's edge at once; still in rock, it falls through the floor and is gone 448 px below.
    struct Case {
        const char* Name;
        int FirstRow, LastRow, FirstColumn, LastColumn; // the rock
        int X, Y;                                       // where it is dropped
        int ClearAt;                                    // frame of the fall on which it is clear, -1 never
        int Frames;                                     // of the fall, until it stands or is gone
        double RestY;                                   // where it first stands, or where it is last seen
    } cases[] = {
        {"wall on the left, 14 px off", 0, 15, 12, 12, 222, 56, 0, 2, 44},
        {"wall on the left, touching", 0, 15, 12, 12, 221, 56, -1, 75, 449},
        {"wall on the right, 14 px off", 0, 15, 15, 15, 225, 56, 0, 2, 44},
        {"wall on the right, touching", 0, 15, 15, 15, 226, 56, -1, 75, 449},
        {"rock above, 14 px off", 2, 4, 10, 17, 224, 94, 0, 35, 236},
        {"rock above, touching", 2, 4, 10, 17, 224, 93, 4, 35, 236},
        {"rock below, 18 px off", 5, 6, 10, 17, 224, 61, 0, 2, 60},
        {"rock below, touching", 5, 6, 10, 17, 224, 62, 22, 40, 236},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> rows = FlatFloor();
        for (int row = c.FirstRow; row <= c.LastRow; ++row)
            for (int col = c.FirstColumn; col <= c.LastColumn; ++col)
                rows[row][col] = '#';
        Start({23, rows, {}, {}});
        PlacePlayerCentre(c.X, 240); // straight below: it does not hop aside before the test ends
        ChromeBeastTask* beast = new ChromeBeastTask(c.X, c.Y, &Live);
        ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Airborne; }, 20));
        int clearAt = -1, fall = 0;
        for (; fall < 120 && beast->State == ChromeBeastTask::Airborne && !beast->DeadFlag; ++fall) {
            if (clearAt < 0 && beast->DrawLayer == 14)
                clearAt = fall;
            h.RunFrames(1);
        }
        EXPECT_EQ(clearAt, c.ClearAt);
        EXPECT_EQ(fall, c.Frames);
        EXPECT_EQ(beast->PosY, c.RestY);
        EXPECT_EQ(beast->DeadFlag != 0, c.ClearAt < 0);
        ClearEnemies();
        Live = 0;
    }
}

TEST_F(ChromeBeastTest, ABeastBurstsOnlyWithinEightyPixelsOfTheViewAndOtherwiseDiesSilently) {
    struct Case {
        int Dx, Dy; // its position less the view's at the moment it bursts
        bool Bursts;
    } cases[] = {
        {200, 180, true}, {591, 180, true},  {592, 180, false}, {-79, 180, true},  {-80, 180, false},
        {200, 367, true}, {200, 368, false}, {200, -79, true},  {200, -80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
        Start();
        ChromeBeastTask* beast = DropBeast();
        ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Grounded; }, 100));
        // As if past its curl, standing on the floor: it bursts at frame 40 of state 6 wherever it is.
        beast->State = ChromeBeastTask::Burst;
        beast->Frame = 0;
        ASSERT_TRUE(h.RunUntil([&] { return beast->Frame == 40; }, 50));
        ASSERT_EQ(beast->PosX, 224.0);
        ASSERT_EQ(beast->PosY, 236.0);
        HoldView(224 - c.Dx, 236 - c.Dy);
        h.RunFrames(1);
        EXPECT_TRUE(beast->DeadFlag);
        EXPECT_EQ(h.Tasks<EnemyBulletTask>().size(), c.Bursts ? 6u : 0u);
        EXPECT_EQ(h.Tasks<ExplodeCircle2Task>().size(), c.Bursts ? 2u : 0u);
        ClearEnemies();
        for (ExplodeCircle2Task* burst : h.Tasks<ExplodeCircle2Task>())
            burst->DeadFlag = 1;
        h.RunFrames(1);
        Live = 0;
    }
}

// A stun turns a runner (still running, or curling up) back into the plain ball; a beast already curled into a
// ball for its burst keeps its curled picture. Either way it hangs where it was hit and bursts 40 frames after the
// stun without unfolding again.
TEST_F(ChromeBeastTest, AStunTurnsARunnerIntoABallLeavesACurledBallAsItIsAndBurstsFortyFramesLater) {
    struct Case {
        const char* Name;
        int32_t State; // stunned on the fourth frame of this state
        int StunSrcX, StunSrcY;
    } cases[] = {
        {"running", ChromeBeastTask::Run, 0, 16},
        {"curling up", ChromeBeastTask::CurlUp, 0, 16},
        {"curled for its burst", ChromeBeastTask::Burst, 48, 19},
    };
    WriteCoordinateSheet(h, "enemy9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start({23, FlatFloor(), {}, {"enemy9"}});
        ChromeBeastTask* beast = new ChromeBeastTask(60, 56, &Live); // it curls up in sight of the player at 480
        ASSERT_TRUE(h.RunUntil([&] { return beast->State == c.State; }, 600));
        h.RunFrames(3);
        ASSERT_EQ(beast->State, c.State);
        double y = beast->PosY;
        Harness::FeedHit(beast, Attack(20));
        h.RunFrames(1);
        ASSERT_EQ(beast->State, EnemyStunned);
        EXPECT_EQ(beast->Height, 48);
        EXPECT_EQ(beast->SrcX, c.StunSrcX);
        EXPECT_EQ(beast->SrcY, c.StunSrcY);
        EXPECT_EQ(beast->DrawLayer, 14);
        EXPECT_EQ(beast->VelX, 0.0);
        EXPECT_EQ(beast->PosY, y) << "it hangs where it was hit";
        // The 48 x 48 picture about its position, facing right toward the player.
        ASSERT_EQ(beast->Flip, 0);
        ASSERT_EQ(beast->Angle, 0.0);
        const int x = int(beast->PosX), sy = int(y);
        for (auto [dx, dy] : {std::pair{0, 0}, {-23, -23}, {22, 22}, {-20, 15}})
            EXPECT_EQ(h.Pixel(x + dx, sy + dy), SheetPixel(c.StunSrcX + 24 + dx, c.StunSrcY + 24 + dy))
                << dx << "," << dy;
        ASSERT_GT(beast->BoxIndex, 0);
        const SolidBox& box = SolidBoxes[beast->BoxIndex];
        EXPECT_EQ(box.Kind, BoxSetAside);
        EXPECT_EQ(box.Left, int(beast->PosX) - 24);
        EXPECT_EQ(box.Top, int(y) - 24);
        EXPECT_EQ(box.Bottom, int(y) + 24);
        EXPECT_EQ(beast->Power, 0);
        EXPECT_EQ(Live, 1);

        ASSERT_TRUE(h.RunUntil([&] { return beast->State != EnemyStunned; }, 100));
        EXPECT_EQ(beast->State, ChromeBeastTask::Burst);
        EXPECT_EQ(beast->SrcX, 48);
        EXPECT_EQ(beast->SrcY, 19);
        EXPECT_EQ(beast->Blink, 1);
        EXPECT_EQ(beast->HitShape, ShapeCircle);
        EXPECT_EQ(beast->Power, 2);
        EXPECT_EQ(beast->BoxIndex, -1);
        h.RunFrames(39);
        EXPECT_FALSE(beast->DeadFlag);
        EXPECT_EQ(beast->Height, 48) << "never a runner again";
        h.RunFrames(1);
        EXPECT_TRUE(beast->DeadFlag);
        EXPECT_EQ(h.Tasks<EnemyBulletTask>().size(), 6u);
        ClearEnemies();
        Live = 0;
    }
}

TEST_F(ChromeBeastTest, AKnockedDownBeastFallsAsABallAndBurnsOut) {
    Start();
    ChromeBeastTask* beast = DropBeast();
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Run; }, 600));
    Harness::FeedHit(beast, Attack(10));
    h.RunFrames(1);
    ASSERT_EQ(beast->State, EnemyKnockedDown);
    EXPECT_EQ(beast->Hp, 0);
    EXPECT_EQ(beast->Height, 48);
    EXPECT_EQ(beast->SrcY, 16);
    EXPECT_EQ(Live, 0);
    EXPECT_GT(beast->BoxIndex, 0);
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == EnemyBurnOut; }, 200));
    ASSERT_TRUE(h.RunUntil([&] { return beast->Frame == 17; }, 20));
    EXPECT_EQ(beast->SrcX, 144);
    EXPECT_EQ(beast->SrcY, 80);
    EXPECT_EQ(beast->DrawLayer, 14);
    ASSERT_TRUE(h.RunUntil([&] { return h.Tasks<ChromeBeastTask>().empty(); }, 100));
    EXPECT_TRUE(h.Tasks<EnemyBulletTask>().empty()) << "a knocked-down beast never bursts";
}

TEST_F(ChromeBeastTest, AKnockedDownBallProbesItsFeetOnTheFrameItLands) {
    // Knocked to the right in mid-fall: its 44-px box meets the floor with more than 3 px to go, so the probes
    // under its feet find nothing on that frame; it loses its footing and its sideways speed at once, rests a
    // frame's slide short and starts burning a frame later than if it had kept them.
    Start();
    ChromeBeastTask* beast = new ChromeBeastTask(224, 56, &Live);
    h.RunFrames(9);
    PlacePlayerCentre(108, 240);
    Strike(beast, 10);
    int frames = 0;
    while (beast->State != EnemyBurnOut && frames < 200) {
        h.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 52);
    EXPECT_DOUBLE_EQ(beast->PosX, 339.32854892786764);
    EXPECT_EQ(beast->PosY, 232.0);
}

TEST_F(ChromeBeastTest, TheFactoryPlacesTheHatchAndAMapSwitchDeletesItWithItsBeastAndLights) {
    for (bool keep : {false, true}) {
        Harness scene;
        StartStageMap(scene, {23, FlatFloor(), {}, {}});
        scene.WriteDataFile("map/next.txt", SimpleMapText(23, 32, 18, {"next,0,0,0,0"}));
        MapObjectData record;
        record.Kind = 74;
        record.P1 = 45;
        record.X = HatchX;
        record.Y = HatchY;
        SpawnMapObject(record);
        auto* hatch = scene.FindTask<ChromeBeastGeneratorTask>();
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->Phase, 45);
        EXPECT_EQ(hatch->Period, 120);
        EXPECT_EQ(hatch->MarginX, 480);
        EXPECT_EQ(hatch->LiveLimit, 2);
        EXPECT_EQ(hatch->DrawLayer, 19);
        EXPECT_EQ(hatch->Width, 64);
        scene.RunFrames(60);
        ASSERT_EQ(hatch->LiveCount, 1);
        scene.StartMapScene("./map/next.txt", keep);
        EXPECT_TRUE(scene.Tasks<ChromeBeastTask>().empty()) << keep;
        EXPECT_TRUE(scene.Tasks<ChromeBeastGeneratorTask>().empty()) << keep;
        EXPECT_TRUE(scene.Tasks<ChromeBeastGeneratorLightSignTask>().empty()) << keep;
        scene.RunFrames(2);
    }
}

TEST_F(ChromeBeastTest, TheBeastIsDrawnCentredOnItsPositionAsABallAndThenAsARunner) {
    WriteCoordinateSheet(h, "enemy9");
    Start({23, FlatFloor(), {}, {"enemy9"}});
    ChromeBeastTask* beast = DropBeast();
    struct Probe {
        int Dx, Dy; // from its position
    };
    const Probe probes[] = {{-23, -23}, {0, 0}, {10, -5}, {22, 22}};
    // Materialised, not yet turned: the ball (0, 16) 48 x 48 at scale 1 about (224, 56).
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Airborne; }, 20));
    ASSERT_EQ(beast->Angle, 0.0);
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(224 + p.Dx, 56 + p.Dy), SheetPixel(0 + 24 + p.Dx, 16 + 24 + p.Dy)) << p.Dx << "," << p.Dy;
    // Unfolding on the floor: (48, 0) 48 x 64 about its position, 32 px above the floor.
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::Unfold; }, 400));
    const int x = int(beast->PosX), y = int(beast->PosY);
    ASSERT_EQ(y, 256 - 32);
    ASSERT_EQ(beast->Flip, 0);
    for (const Probe& p : probes)
        EXPECT_EQ(h.Pixel(x + p.Dx, y + p.Dy), SheetPixel(48 + 24 + p.Dx, 0 + 32 + p.Dy)) << p.Dx << "," << p.Dy;
}

TEST_F(ChromeBeastTest, TheHatchDrawsItsShutterStripsAndItsLampsMirroredOnBothSides) {
    StageMapLayout layout{23, FlatFloor(), {}, {"enemy9"}};
    WriteCoordinateSheet(h, "enemy9");
    Start(layout);
    auto* hatch = new ChromeBeastGeneratorTask(HatchX, HatchY, 50);
    h.RunFrames(1);
    struct Probe {
        int Dx, Dy;     // from the hatch's screen position
        int SrcX, SrcY; // the sheet pixel expected there
    };
    const Probe closed[] = {
        {20, 2, 212, 2},        // the hatch
        {20, 9, 212, 17},       // the first shutter strip
        {20, 45, 212, 16 + 37}, // the tenth
        {3, 3, 243, 67},        // the top lamp
        {48 + 3, 3, 252, 67},   // mirrored on the right
        {2, 36, 242, 84},       // the lower lamp pieces
        {48 + 2, 20, 253, 84},
    };
    // Nothing right of the hatch's 64 px or below its tenth strip.
    const int bare[][2] = {{64, 20}, {20, 48}};
    for (const Probe& p : closed)
        EXPECT_EQ(h.Pixel(HatchX + p.Dx, HatchY + p.Dy), SheetPixel(p.SrcX, p.SrcY)) << p.Dx << "," << p.Dy;
    for (const auto& at : bare)
        EXPECT_EQ(h.Pixel(HatchX + at[0], HatchY + at[1]), 0xFF000000u) << at[0] << "," << at[1];
    ASSERT_TRUE(h.RunUntil([&] { return hatch->ShutterCount == 0; }, 100));
    EXPECT_NE(h.Pixel(HatchX + 20, HatchY + 30), SheetPixel(212, 16 + 22)) << "open: no strips";
    EXPECT_EQ(h.Pixel(HatchX + 3, HatchY + 3), SheetPixel(192 + 3, 67)) << "open: the lamps show 192";
}

// A runner keeps its pace off a step: its 60-px box falls from the step's top at 240 to the floor at 256 and
// stands 32 px above it again; then its 32-px box stops a pixel short of a wall at 416 until it curls up 150
// frames into its run.
TEST_F(ChromeBeastTest, ARunnerRunsOffAStepOntoTheFloorAndStopsAgainstAWall) {
    std::vector<std::string> rows = FlatFloor();
    for (int col = 0; col < 20; ++col)
        rows[15][col] = '#';
    for (int row = 12; row < 16; ++row)
        rows[row][26] = '#';
    Start({23, rows, {}, {}});
    PlacePlayerCentre(1000, 240);
    ChromeBeastTask* beast = new ChromeBeastTask(60, 56, &Live);
    struct Step {
        int Frame;
        int32_t State;
        double X, Y;
        uint8_t Landed;
    };
    const Step steps[] = {
        {208, ChromeBeastTask::Run, 306.3206, 208, 1}, {219, ChromeBeastTask::Run, 333.8206, 208, 1},
        {220, ChromeBeastTask::Run, 336.3206, 208, 0}, {229, ChromeBeastTask::Run, 358.8206, 221.5, 0},
        {230, ChromeBeastTask::Run, 361.3206, 224, 1}, {245, ChromeBeastTask::Run, 398.8206, 224, 1},
        {246, ChromeBeastTask::Run, 399, 224, 1},      {358, ChromeBeastTask::Run, 399, 224, 1},
        {359, ChromeBeastTask::CurlUp, 399, 224, 1},
    };
    int run = 0;
    for (const Step& s : steps) {
        h.RunFrames(s.Frame - run);
        run = s.Frame;
        ASSERT_FALSE(beast->DeadFlag) << s.Frame;
        EXPECT_EQ(beast->State, s.State) << s.Frame;
        EXPECT_NEAR(beast->PosX, s.X, 1e-4) << s.Frame;
        EXPECT_NEAR(beast->PosY, s.Y, 1e-9) << s.Frame;
        EXPECT_EQ(beast->Landed, s.Landed) << s.Frame;
    }
}

// Knocked down while it curls up and glows, it falls as a plain ball: no glow on any frame it shows.
TEST_F(ChromeBeastTest, ABeastKnockedDownWhileItGlowsFallsWithoutTheGlow) {
    WriteCoordinateSheet(h, "enemy9");
    Start({23, FlatFloor(), {}, {"enemy9"}});
    ChromeBeastTask* beast = DropBeast();
    ASSERT_TRUE(h.RunUntil([&] { return beast->State == ChromeBeastTask::CurlUp; }, 600));
    HoldView(int(beast->PosX) - 256, 0); // it falls far: the view follows it there
    Harness::FeedHit(beast, Attack(10));
    h.RunFrames(1);
    ASSERT_EQ(beast->State, EnemyKnockedDown);
    int glowFrames = 0;
    for (int n = 0; n < 19; ++n) { // it starts to burn out on the 21st frame
        h.RunFrames(1);
        ASSERT_EQ(beast->State, EnemyKnockedDown) << n;
        if (beast->DrawLayer == 0 || beast->FlashTimer > 0)
            continue;
        ASSERT_EQ(beast->Angle, 0.0);
        const int x = int(beast->PosX) - ScrollX, y = int(beast->PosY) - ScrollY;
        for (auto [dx, dy] : {std::pair{0, 0}, {-20, -20}, {20, 20}})
            EXPECT_EQ(h.Pixel(x + dx, y + dy), SheetPixel(24 + dx, 40 + dy)) << n << ": " << dx << "," << dy;
        glowFrames += (beast->Frame % 6) < 3;
    }
    EXPECT_GT(glowFrames, 3) << "frames on which a glowing beast would glow";
}
