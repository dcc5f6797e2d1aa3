// The logs of the stage-2 waterfall and the controller that sends them down, driven through the real frame loop
// on a map of stage value 23 with the view held where each test needs it.
#include "gimmicks/WaterfallPlatformTask.h"
#include "gimmicks/WaterfallPlatformControlTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "effects/FallingObjectTask.h"
#include "gimmicks/VineTrapTask.h"
#include "screens/BlackOutOffTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/harness/Harness.h"
#include "tests/player/ScoreAttackScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {
constexpr int ColumnCentre[3] = {128, 256, 384};
constexpr uint32_t LogColour = 0xFFFF0000u;

// The column whose centre the log stands on, or -1.
int ColumnOf(const WaterfallPlatformTask& log) {
    for (int i = 0; i < 3; ++i)
        if (int(log.PosX) + log.Width / 2 == ColumnCentre[i])
            return i;
    return -1;
}

class WaterfallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One graphic, "vine", whose every pixel is opaque red.
        h.WriteDataFile("map/fall.txt", "23,32,184,0,-1\n1\nfall,0,1000,0,0\n1\nvine\n0,0\n0,20\n");
        const std::vector<uint32_t> red(size_t(192) * 256, LogColour);
        WritePng(h.DataPath("graphics/vine.png").string(), 192, 256, red.data());
        h.Start();
        h.StartMapScene("./map/fall.txt", false);
        HoldView(1000);
    }
    // Holds the view at y from the next frame on.
    void HoldView(int y) {
        ScrollMinY = y;
        ScrollMaxY = y + 288;
        Current().ScrollTo(0, y, 0, ScrollMinY, 512, ScrollMaxY);
        ScrollY = Current().CameraY;
    }
    // The logs built in the frame just run (filed and updated once).
    std::vector<WaterfallPlatformTask*> NewLogs() const {
        std::vector<WaterfallPlatformTask*> logs;
        for (WaterfallPlatformTask* log : h.Tasks<WaterfallPlatformTask>())
            if (log->Frame == 1)
                logs.push_back(log);
        return logs;
    }
    void RemoveAllLogs() {
        for (WaterfallPlatformTask* log : h.Tasks<WaterfallPlatformTask>())
            log->DeadFlag = 1;
        for (VineTrapTask* vine : h.Tasks<VineTrapTask>())
            vine->DeadFlag = 1;
        h.RunFrames(1);
    }
    static void PlaceRider(int feetY, int x) {
        PlayerX = x;
        PlayerWidth = 32;
        PlayerHeight = 48;
        PlayerY = feetY - 48;
        PlayerState = 0;
        PlayerOnGround = 1;
    }

    Harness h;
};
} // namespace

TEST_F(WaterfallTest, NoRowIsFullNorEmptiesAColumnThatWasEmptyInEitherOfTheTwoRowsBefore) {
    auto* control = new WaterfallPlatformControlTask();
    std::set<int> kinds;
    int before[2][3] = {{0, 0, 0}, {0, 0, 0}};
    for (int row = 0; row < 300; ++row) {
        control->ChooseColumnPattern();
        int empty = -1, emptyCount = 0;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(control->RowPattern[i] >= -1 && control->RowPattern[i] <= 1);
            kinds.insert(control->RowPattern[i]);
            if (control->RowPattern[i] == -1) {
                empty = i;
                ++emptyCount;
            }
        }
        ASSERT_EQ(emptyCount, 1) << row;
        EXPECT_NE(before[0][empty], -1) << row;
        EXPECT_NE(before[1][empty], -1) << row;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(control->PrevPattern[i], control->RowPattern[i]);
            EXPECT_EQ(control->PrevPattern2[i], before[0][i]);
            before[1][i] = before[0][i];
            before[0][i] = control->RowPattern[i];
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{-1, 0, 1}));
}

TEST_F(WaterfallTest, FirstFrameFillsTheFaceWithSlidingRowsAndSendsTheFirstRowOverTheLip) {
    new WaterfallPlatformControlTask();
    h.RunFrames(1);
    std::map<int, std::vector<WaterfallPlatformTask*>> rows; // by start y
    int rising = 0;
    for (WaterfallPlatformTask* log : h.Tasks<WaterfallPlatformTask>()) {
        ASSERT_GE(ColumnOf(*log), 0);
        if (log->State == 0) {
            ++rising;
            EXPECT_EQ(log->PosY, 408 - 1.6);
            continue;
        }
        // Already moved once at its column's speed.
        const double speed = ColumnOf(*log) == 1 ? 1.0 : 0.5;
        EXPECT_EQ(log->VelY, speed);
        rows[int(log->PosY - speed)].push_back(log);
    }
    EXPECT_EQ(rising, 2);
    // One lying log in six carries a thorn vine, built on the log's first update.
    int lying = 0;
    for (WaterfallPlatformTask* log : h.Tasks<WaterfallPlatformTask>())
        lying += log->Pillar ? 0 : 1;
    int vines = int(h.Tasks<VineTrapTask>().size());
    EXPECT_GE(lying, 20);
    EXPECT_LE(vines, lying / 3) << "about one in six of " << lying;
    ASSERT_EQ(rows.size(), 16u);
    int row = 1;
    for (const auto& [y, logs] : rows) {
        EXPECT_EQ(y, 452 + 128 * (row - 1));
        std::set<int> columns;
        for (WaterfallPlatformTask* log : logs)
            columns.insert(ColumnOf(*log));
        EXPECT_EQ(columns.size(), logs.size());
        if (row <= 8) {
            EXPECT_EQ(logs.size(), 2u) << row;
        } else {
            EXPECT_EQ(columns.count(1), 1u) << row; // the middle column is never empty in the lower rows
        }
        ++row;
    }
}

TEST_F(WaterfallTest, FullRowsComeEvery256FramesAndMiddleOnlyRowsHalfwayBetween) {
    auto* control = new WaterfallPlatformControlTask();
    h.RunFrames(1);
    std::map<int, std::set<int>> emitted; // controller frame -> columns of the logs rising from it
    for (int n = 1; n <= 520; ++n) {
        h.RunFrames(1);
        for (WaterfallPlatformTask* log : NewLogs()) {
            EXPECT_EQ(log->State, 0);
            emitted[control->Frame - 1].insert(ColumnOf(*log));
        }
    }
    ASSERT_EQ(emitted.size(), 4u);
    auto it = emitted.begin();
    for (int frame : {128, 256, 384, 512}) {
        EXPECT_EQ(it->first, frame);
        if (frame % 256 == 128) {
            EXPECT_EQ(it->second, std::set<int>{1});
        } else {
            EXPECT_EQ(it->second.size(), 2u);
        }
        ++it;
    }
    // Once over the lip the outer logs slide at the waterfall's speed and the middle ones at twice that.
    for (WaterfallPlatformTask* log : h.Tasks<WaterfallPlatformTask>()) {
        if (log->State == 1) {
            EXPECT_EQ(log->VelY, ColumnOf(*log) == 1 ? 1.0 : 0.5);
        }
    }
}

TEST_F(WaterfallTest, LeftColumnShowsNoPillarWhileTheLipIsOnScreenAndAlwaysGetsALogNearTheTop) {
    struct Case {
        int ViewY;
        int LeftPillar; // the left log of a row asked as {pillar, pillar, nothing}
        bool ExtraLeft; // a full row whose empty column is the left one still gets a left log
    };
    const Case cases[] = {{300, 0, true}, {137, 0, true}, {551, 1, true}, {552, 1, false}, {1000, 1, false}};
    for (const Case& c : cases) {
        HoldView(c.ViewY);
        auto* control = new WaterfallPlatformControlTask();
        h.RunFrames(1);
        RemoveAllLogs();
        control->RowPattern[0] = control->RowPattern[1] = 1;
        control->RowPattern[2] = -1;
        control->SpawnRow(-1);
        h.RunFrames(1);
        std::map<int, int> pillars;
        for (WaterfallPlatformTask* log : NewLogs())
            pillars[ColumnOf(*log)] = log->Pillar;
        EXPECT_EQ(pillars, (std::map<int, int>{{0, c.LeftPillar}, {1, 1}})) << c.ViewY;
        RemoveAllLogs();

        // With the middle and right columns empty in the two rows before, the left one must be the empty one.
        const int prev[3] = {0, -1, 0}, prev2[3] = {0, 0, -1};
        std::copy(prev, prev + 3, control->PrevPattern);
        std::copy(prev2, prev2 + 3, control->PrevPattern2);
        control->Frame = 256 * 3;
        h.RunFrames(1);
        int left = 0;
        for (WaterfallPlatformTask* log : NewLogs()) {
            if (ColumnOf(*log) == 0) {
                ++left;
                EXPECT_EQ(log->Pillar, 0);
                EXPECT_EQ(log->VineOffset, -1);
            }
        }
        EXPECT_EQ(left, c.ExtraLeft ? 1 : 0) << c.ViewY;
        control->DeadFlag = 1;
        RemoveAllLogs();
    }
}

TEST_F(WaterfallTest, RisingLogIsNotSolidThenSlidesAsABoxThatCarriesTheRider) {
    HoldView(200);
    auto* log = new WaterfallPlatformTask(256, 0, 0, 0, 4, -1, 0, -1, 0, 0);
    EXPECT_EQ(log->PosX, 256 - 32);
    EXPECT_EQ(log->Width, 64);
    h.RunFrames(40);
    EXPECT_EQ(log->State, 0);
    EXPECT_NEAR(log->PosY, 408 - 64, 1e-9);
    EXPECT_EQ(log->BoxIndex, -1);
    h.RunFrames(1);
    EXPECT_EQ(log->State, 1);
    ASSERT_GT(log->BoxIndex, 0);
    const SolidBox& box = SolidBoxes[log->BoxIndex];
    EXPECT_EQ(box.Left, 224);
    EXPECT_EQ(box.Right, 288);
    EXPECT_EQ(box.Bottom - box.Top, 16);
    EXPECT_EQ(box.Tag, 1);
    // Each whole pixel the box moves down reaches a rider standing on it (CarryPlayer adds one more going down).
    PushX = PushY = 0.0;
    const int top = box.Top;
    for (int n = 0; n < 10; ++n) {
        PlaceRider(box.Top, 240);
        h.RunFrames(1);
    }
    EXPECT_EQ(box.Top - top, 5);
    EXPECT_EQ(PushY, 10.0);
}

TEST_F(WaterfallTest, RisingLogShowsOnlyAboveTheLipUntilItSlides) {
    HoldView(300); // the lip at screen y 124
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 60));
    auto* log = new WaterfallPlatformTask(256, 0, 0, 0, 4, -1, 0, -1, 0, 0);
    h.RunFrames(36); // the body's 16 rows now span map y 414..429
    ASSERT_EQ(log->State, 0);
    EXPECT_EQ(h.Pixel(256, 120), LogColour);
    EXPECT_NE(h.Pixel(256, 126), LogColour);
    ASSERT_TRUE(h.RunUntil([&] { return log->PosY >= 352; }, 60));
    EXPECT_EQ(log->State, 1);
    h.RunFrames(1);
    EXPECT_EQ(h.Pixel(256, 126), LogColour);
}

TEST_F(WaterfallTest, PillarBlocksItsWholeHeight) {
    HoldView(600);
    auto* pillar = new WaterfallPlatformTask(384, 0, 0, 1, 3, -1, 0, 700, 0, 0);
    h.RunFrames(1);
    ASSERT_GT(pillar->BoxIndex, 0);
    const SolidBox& box = SolidBoxes[pillar->BoxIndex];
    EXPECT_EQ(box.Left, 384 - 24);
    EXPECT_EQ(box.Right, 384 + 24);
    EXPECT_EQ(box.Top, int(pillar->PosY) + 80 - 48);
    EXPECT_EQ(box.Bottom, int(pillar->PosY) + 80);
}

TEST_F(WaterfallTest, LogAwayFromTheViewGivesUpItsBoxAfter90FramesAndTakesANewOneWhenBack) {
    HoldView(600);
    auto* log = new WaterfallPlatformTask(128, 0, 0, 0, 5, -1, 0, 700, 0, 0);
    h.RunFrames(1);
    const int first = log->BoxIndex;
    ASSERT_GT(first, 0);
    HoldView(0);
    h.RunFrames(91);
    EXPECT_EQ(log->BoxIndex, first);
    EXPECT_EQ(SolidBoxes[first].Kind, BoxSolid);
    h.RunFrames(1);
    EXPECT_EQ(log->BoxIndex, -1);
    EXPECT_EQ(SolidBoxes[first].Kind, BoxFree);
    HoldView(600);
    h.RunFrames(1);
    EXPECT_GT(log->BoxIndex, 0);
    EXPECT_EQ(log->OffscreenTime, 0);
}

TEST_F(WaterfallTest, LogFadesBlinkingAtTheFootOfTheWaterfallAndEnds) {
    HoldView(2600);
    auto* log = new WaterfallPlatformTask(128, 0, 0, 0, 4, -1, 0, 2795, 0, 0);
    ASSERT_TRUE(h.RunUntil([&] { return log->State == 2; }, 20));
    EXPECT_EQ(log->Fading, 1);
    EXPECT_EQ(log->VelY, 0.5);
    EXPECT_GT(log->PosY + 80, 2880.0);
    h.RunFrames(1);
    EXPECT_EQ(log->BoxIndex, -1);
    EXPECT_EQ(log->Tint, 255 - 8);
    EXPECT_EQ(log->Alpha, 255 - 4);
    // Filed for drawing on two frames out of four while it fades.
    int drawn = 0;
    for (int n = 0; n < 8; ++n) {
        h.RunFrames(1);
        for (int i = 0; i < DrawCounts[19]; ++i)
            drawn += DrawLists[19][i] == log ? 1 : 0;
    }
    EXPECT_EQ(drawn, 4);
    // Tint falls 8 and alpha 4 a frame: alpha runs out last, on the 64th frame of fading.
    h.RunFrames(21);
    EXPECT_EQ(log->Tint, 255 - 8 * 30);
    h.RunFrames(1);
    EXPECT_EQ(log->Tint, 7);
    h.RunFrames(1);
    EXPECT_EQ(log->Tint, 0) << "on the 32nd frame of fading";
    h.RunFrames(31);
    EXPECT_EQ(log->Tint, 0);
    EXPECT_EQ(log->Alpha, 3);
    EXPECT_EQ(log->DeadFlag, 0);
    h.RunFrames(1);
    EXPECT_EQ(log->Alpha, 0);
    EXPECT_EQ(log->DeadFlag, 1);
}

TEST_F(WaterfallTest, VineWaitsOnARisingLogAndSinksAwayBeforeTheLogReachesTheFoot) {
    HoldView(200);
    auto* log = new WaterfallPlatformTask(256, 0, 0, 0, 6, 1, 3, -1, 0, 0);
    h.RunFrames(1);
    auto vines = h.Tasks<VineTrapTask>();
    ASSERT_EQ(vines.size(), 1u);
    VineTrapTask* vine = vines[0];
    EXPECT_EQ(log->VineOffset, -1);
    EXPECT_EQ(int(vine->PosX), int(log->PosX) + 16);
    EXPECT_EQ(vine->Segments, 3);
    EXPECT_EQ(vine->DoubleRow, 1);
    h.RunFrames(30);
    EXPECT_EQ(vine->Waiting, 1);
    h.RunFrames(12);
    EXPECT_EQ(vine->Waiting, 0);

    // Near the foot, the vine sinks away while its log still slides.
    HoldView(2600);
    log->PosY = 2780;
    ASSERT_TRUE(h.RunUntil([&] { return vine->State == 5; }, 40));
    EXPECT_EQ(log->State, 1);
    EXPECT_EQ(log->DeadFlag, 0);
}

TEST_F(WaterfallTest, ASlidingLogSplashesFromBothEdgesOfEveryColumnOnEveryFourthFrame) {
    HoldView(600);
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 60));
    for (WaterfallPlatformControlTask* control : h.Tasks<WaterfallPlatformControlTask>())
        control->DeadFlag = 1;
    RemoveAllLogs();
    auto* log = new WaterfallPlatformTask(256, 0, 0, 0, 4, -1, 0, 700, 0, 0); // x 224 to 288, 0.5 px a frame
    std::vector<int> splashFrames;
    int drops = 0;
    for (int n = 0; n < 17; ++n) {
        int frame = log->Frame;
        h.RunFrames(1);
        int top = int(log->PosY) + 64, bottom = int(log->PosY) + 80;
        std::map<int, int> perLayer;
        for (FallingObjectTask* drop : h.Tasks<FallingObjectTask>()) {
            if (drop->DeadFlag)
                continue;
            drop->DeadFlag = 1; // swept before the next frame's updates: every live drop is a new one
            ++drops;
            ++perLayer[drop->DrawLayer];
            SCOPED_TRACE(testing::Message() << "frame " << frame << " layer " << drop->DrawLayer);
            EXPECT_EQ(int(drop->PosX - 232) % 16, 0);
            EXPECT_GE(drop->PosX, 232.0);
            EXPECT_LE(drop->PosX, 280.0);
            EXPECT_EQ(drop->SrcX, 112);
            EXPECT_TRUE(drop->SrcY == 0 || drop->SrcY == 8);
            EXPECT_EQ(drop->Width, 16);
            EXPECT_EQ(drop->Height, 8);
            EXPECT_EQ(drop->Flip, 0);
            EXPECT_EQ(drop->FallSpeedX, 0.0);
            EXPECT_EQ(drop->FallAngle, 0.0);
            EXPECT_EQ(drop->FallSpin, 0.0);
            EXPECT_EQ(drop->FallGravity, 0.2);
            EXPECT_EQ(drop->MaxFallSpeed, 4.0);
            EXPECT_EQ(drop->FadeStep, 32);
            EXPECT_EQ(drop->GroundY, 0);
            EXPECT_EQ(drop->MapBounded, 0);
            EXPECT_EQ(drop->ClipX2, 0);
            EXPECT_EQ(drop->LandingSe, -1);
            // The top edge's drops fall at the log's speed, the bottom edge's at half of it, each less 0 to 0.25.
            bool atTop = drop->DrawLayer == 18;
            double lag = (atTop ? 0.5 : 0.25) - drop->FallSpeedY;
            EXPECT_NEAR(lag / 0.05, std::round(lag / 0.05), 1e-9);
            EXPECT_GE(lag, -1e-9);
            EXPECT_LE(lag, 0.25 + 1e-9);
            int edge = atTop ? top - 2 : bottom;
            EXPECT_GE(drop->PosY, edge);
            EXPECT_LE(drop->PosY, edge + 4);
        }
        if (!perLayer.empty()) {
            splashFrames.push_back(frame);
            EXPECT_EQ(perLayer, (std::map<int, int>{{18, 4}, {20, 4}})) << frame;
        }
    }
    EXPECT_EQ(splashFrames, (std::vector<int>{0, 4, 8, 12, 16}));
    EXPECT_EQ(drops, 40);
}

TEST(WaterfallPlatformDrawing, PillarsAndLyingLogsArePiecedFromTheirRowOfTheSheet) {
    Harness h;
    h.WriteDataFile("map/fall.txt", "23,32,184,0,-1\n1\nfall,0,1000,0,0\n1\nvine\n0,0\n0,20\n");
    StageEnemyFixture::WriteCoordinateSheet(h, "vine");
    h.Start();
    h.StartMapScene("./map/fall.txt", false);
    ScrollMinY = 600;
    ScrollMaxY = 888;
    Current().ScrollTo(0, 600, 0, ScrollMinY, 512, ScrollMaxY);
    ScrollY = Current().CameraY;
    ASSERT_TRUE(h.RunUntil([&] { return h.FindTask<BlackOutOffTask>() == nullptr; }, 60));
    for (WaterfallPlatformControlTask* control : h.Tasks<WaterfallPlatformControlTask>())
        control->DeadFlag = 1;
    for (WaterfallPlatformTask* log : h.Tasks<WaterfallPlatformTask>())
        log->DeadFlag = 1;
    for (VineTrapTask* vine : h.Tasks<VineTrapTask>())
        vine->DeadFlag = 1;
    h.RunFrames(1);
    auto* pillar = new WaterfallPlatformTask(128, 0, 0, 1, 4, -1, 0, 700, 0, 0); // x 104, 48 wide
    auto* log = new WaterfallPlatformTask(384, 0, 0, 0, 5, -1, 0, 700, 0, 0);    // x 344, 80 wide
    h.RunFrames(1);
    ASSERT_EQ(int(pillar->PosY) - ScrollY, 100);
    ASSERT_EQ(int(log->PosY) - ScrollY, 100);
    // Both rest on the bottom of their 80-px frame (screen y 164 to 179); a pillar of four cells rises to 116.
    struct Probe {
        int X, Y, SheetX, SheetY; // SheetX -1: nothing drawn
    };
    const Probe probes[] = {
        {104, 116, 48, 240},  {151, 131, 95, 255},  // pillar head
        {104, 132, 96, 240},  {120, 150, 112, 242}, // pillar middles (cells 3 and 2)
        {104, 164, 144, 240}, {151, 179, 191, 255}, // pillar foot
        {104, 115, -1, 0},    {104, 180, -1, 0},    {103, 140, -1, 0}, {152, 140, -1, 0},
        {344, 164, 0, 240},   {359, 179, 15, 255}, // log's left end
        {360, 164, 16, 240},  {391, 170, 31, 246}, // middles at 360, 376, 392
        {408, 164, 32, 240},  {423, 179, 47, 255}, // right end
        {343, 170, -1, 0},    {424, 170, -1, 0},    {360, 163, -1, 0}, {360, 180, -1, 0},
    };
    for (const Probe& p : probes) {
        uint32_t expected = p.SheetX < 0 ? 0xFF000000u : StageEnemyFixture::SheetPixel(p.SheetX, p.SheetY);
        EXPECT_EQ(h.Pixel(p.X, p.Y), expected) << p.X << ", " << p.Y;
    }
}
