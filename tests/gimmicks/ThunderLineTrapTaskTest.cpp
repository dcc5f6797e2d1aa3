// Thunder line traps launched by a generator of a fixture map, met by a stand-in player and drawn through the
// real frame loop.
#include "gimmicks/ThunderLineTrapTask.h"

#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "gimmicks/ThunderLineTrapGeneratorTask.h"
#include "platform/Headless.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/PlayerStandIn.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;

// Starts a map whose only start record is the given generator.
void StartTrapScene(Harness& h, const std::string& record) {
    h.WriteDataFile("map/traps.txt", GimmickMapText(21, 60, 30, 0, 0, {"traps"}, {record}));
    h.Start();
    ASSERT_TRUE(StartGimmickScene(h, "./map/traps.txt"));
}

// Runs frames until the generator has launched a trap; the trap, not yet updated.
ThunderLineTrapTask* RunUntilLaunched(Harness& h, int maxFrames) {
    for (int n = 0; n < maxFrames; ++n) {
        h.RunFrames(1);
        for (ThunderLineTrapTask* trap : h.Tasks<ThunderLineTrapTask>())
            if (trap->Frame == 0)
                return trap;
    }
    return nullptr;
}

// The camera stays at the map's origin: it aims 256 px left of and 128 px above the published player.
void HoldCameraAtOrigin() {
    PlayerX = 256;
    PlayerY = 128;
}
} // namespace

TEST(ThunderLineTrapGeneratorTaskTest, RecordGivesTheRunItsEndsAndTheBeamItsLength) {
    struct Case {
        const char* Record;
        uint8_t MovingLeft;
        int StartX, TargetX, Cells, TriggerX;
    };
    const Case cases[] = {
        {"96,64,160,80,73,0,200", 1, 248, 104, 3, 200},
        {"96,64,160,48,73,1,-5", 0, 104, 248, 1, -5},
        {"96,64,300,160,73,2,0", 0, 104, 388, 8, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        StartTrapScene(h, c.Record);
        auto* generator = h.FindTask<ThunderLineTrapGeneratorTask>();
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->TypeId, 73);
        EXPECT_EQ(generator->TaskTable, TableGeneral);
        EXPECT_EQ(generator->DrawLayer, 0);
        EXPECT_EQ(generator->Period, 160);
        EXPECT_EQ(generator->Phase, 20);
        EXPECT_EQ(generator->MovingLeft, c.MovingLeft) << c.Record;
        EXPECT_EQ(generator->StartX, c.StartX) << c.Record;
        EXPECT_EQ(generator->TargetX, c.TargetX) << c.Record;
        EXPECT_EQ(generator->StartY, 72) << c.Record;
        EXPECT_EQ(generator->Cells, c.Cells) << c.Record;
        EXPECT_EQ(generator->TriggerX, c.TriggerX) << c.Record;
    }
}

TEST(ThunderLineTrapGeneratorTaskTest, LaunchesTwentyFramesAfterThePlayerPassesItsXAndThenEvery160) {
    Harness h;
    StartTrapScene(h, "96,64,400,80,73,1,200");
    PlayerWidth = 32;
    PlayerX = 184; // centre 200: not past it
    h.RunFrames(100);
    EXPECT_TRUE(h.Tasks<ThunderLineTrapTask>().empty());

    PlayerX = 185;
    std::vector<int> launches; // frames after the trigger's frame
    for (int n = 1; n <= 400; ++n) {
        h.RunFrames(1);
        for (ThunderLineTrapTask* trap : h.Tasks<ThunderLineTrapTask>())
            if (trap->Frame == 0)
                launches.push_back(n - 1);
    }
    EXPECT_EQ(launches, (std::vector<int>{20, 180, 340}));
    // A run of 400 - 16 px takes longer than 160 frames: two traps are on the way at once.
    EXPECT_EQ(h.Tasks<ThunderLineTrapTask>().size(), 2u);

    PlayerX = 0; // once started it never stops
    h.RunFrames(160);
    EXPECT_EQ(h.FindTask<ThunderLineTrapGeneratorTask>()->State, 1);
}

TEST(ThunderLineTrapTaskTest, AppearsTurnsSparksRunsToItsTargetAndFadesWithTheBeamHarmlessUntilItTravels) {
    struct Case {
        const char* Record;
        double StartX, TargetX;
        bool MovingLeft;
    };
    const Case cases[] = {{"96,64,160,80,73,0,0", 248, 104, true}, {"96,64,160,80,73,1,0", 104, 248, false}};
    for (const Case& c : cases) {
        Harness h;
        StartTrapScene(h, c.Record);
        // Level with the beam (y 80..127): one stand-in in the middle of the run, one where it starts.
        auto* player = new PlayerStandIn(160, 80, 0, true);
        auto* atStart = new PlayerStandIn(c.StartX - 12, 80, 0, true);
        // The trap updates after the stand-ins: what they met in a frame is what the trap was the frame before.
        int contactsAtStart = 0;
        auto run = [&](int frames) {
            for (int n = 0; n < frames; ++n) {
                h.RunFrames(1);
                contactsAtStart += int(atStart->Contacts.size());
            }
        };
        ThunderLineTrapTask* trap = RunUntilLaunched(h, 40);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->TaskTable, TableEnemyShot);
        EXPECT_EQ(trap->DrawLayer, 18);
        EXPECT_EQ(trap->TypeId, -1);
        EXPECT_EQ(trap->Power, 2);
        EXPECT_EQ(trap->PosX, c.StartX);
        EXPECT_EQ(trap->PosY, 72.0);
        EXPECT_EQ(trap->Height, 48);
        EXPECT_EQ(trap->HitX, -2);
        EXPECT_EQ(trap->HitY, 8);
        EXPECT_EQ(trap->HitW, 4);
        EXPECT_EQ(trap->HitH, 48);
        const double side = c.MovingLeft ? -1.0 : 1.0;
        EXPECT_EQ(trap->TopAngle, side * Pi / 2);
        EXPECT_EQ(trap->BottomAngle, side * Pi / 2);

        // Appearing: alpha from the third frame, in steps of 51.
        const int alpha[10] = {0, 0, 51, 102, 153, 204, 255, 255, 255, 255};
        for (int k = 1; k <= 10; ++k) {
            run(1);
            EXPECT_EQ(trap->Alpha, alpha[k - 1]) << "frame " << k;
            EXPECT_EQ(trap->State, k < 10 ? 0 : 1) << "frame " << k;
        }
        // Turning in: nine steps of pi/20, then facing each other.
        run(9);
        EXPECT_NEAR(trap->TopAngle, side * (Pi / 2 + 9 * Pi / 20), 1e-12);
        EXPECT_NEAR(trap->BottomAngle, side * (Pi / 2 - 9 * Pi / 20), 1e-12);
        run(1);
        EXPECT_EQ(trap->State, 2);
        EXPECT_EQ(trap->TopAngle, Pi);
        EXPECT_EQ(trap->BottomAngle, 0.0);
        EXPECT_EQ(trap->Sparking, 1);

        // Sparking for 29 frames; the beam comes on in the 30th and the trap moves at once.
        run(29);
        EXPECT_EQ(trap->Sparking, 1);
        EXPECT_EQ(trap->BeamAge, 0);
        EXPECT_EQ(trap->PosX, c.StartX);
        run(1);
        EXPECT_EQ(trap->Sparking, 0);
        EXPECT_EQ(trap->BeamAge, 2);
        EXPECT_EQ(trap->HitShape, ShapeNone) << "not on its first frame of travel";
        EXPECT_EQ(trap->VelX, side * 1.3);
        EXPECT_EQ(trap->PosX, c.StartX + side * 1.3);
        run(1);
        EXPECT_EQ(trap->BeamAge, 3);
        EXPECT_EQ(trap->HitShape, ShapeBox);
        EXPECT_EQ(contactsAtStart, 0) << "harmless while it appears, turns, sparks and first moves";
        run(1);
        EXPECT_EQ(contactsAtStart, 1) << "it hurts from its second frame of travel";
        EXPECT_EQ(atStart->Contacts[0].Power, 2);

        // The run: the beam hurts the player while its box crosses the body (x 168..183), and stops exactly on
        // its target.
        double x = c.StartX + 3 * side * 1.3;
        int runFrames = 3, hurtFrames = 0;
        bool wasOver = false;
        while (trap->State == 2) {
            // The collision pass of the coming frame sees the trap as it is now.
            const bool over = x + 2 > 168 && x - 2 < 184;
            h.RunFrames(1);
            ++runFrames;
            ASSERT_LT(runFrames, 200);
            EXPECT_EQ(!player->Contacts.empty(), over) << "x " << x;
            if (over) {
                EXPECT_EQ(player->Contacts[0].Kind, HitKindEnemyShot);
                EXPECT_EQ(player->Contacts[0].Power, 2);
                ++hurtFrames;
            }
            wasOver = wasOver || over;
            if (side * (x + side * 1.3 - c.TargetX) > 0)
                x = c.TargetX;
            else
                x += side * 1.3;
            EXPECT_DOUBLE_EQ(trap->PosX, x);
        }
        EXPECT_TRUE(wasOver);
        EXPECT_EQ(hurtFrames, 16);
        EXPECT_EQ(trap->PosX, c.TargetX);
        EXPECT_EQ(trap->VelX, 0.0);
        EXPECT_EQ(trap->BeamAge, 0);
        EXPECT_EQ(trap->HitShape, ShapeNone);
        EXPECT_EQ(runFrames, 111) << "(160 - 16) / 1.3 frames, rounded up";

        // Turning out for ten frames, then fading for eight.
        h.RunFrames(10);
        EXPECT_EQ(trap->State, 4);
        EXPECT_EQ(trap->TopAngle, -side * Pi / 2);
        EXPECT_EQ(trap->BottomAngle, -side * Pi / 2);
        const int fade[8] = {255, 255, 255, 204, 153, 102, 51, 0};
        for (int k = 1; k <= 8; ++k) {
            EXPECT_FALSE(trap->DeadFlag) << "fade frame " << k;
            h.RunFrames(1);
            EXPECT_EQ(trap->Alpha, fade[k - 1]) << "fade frame " << k;
        }
        EXPECT_TRUE(trap->DeadFlag);
        EXPECT_EQ(trap->PosX, c.TargetX);
    }
}

TEST(ThunderLineTrapTaskTest, NeitherClearingTheEnemyShotsNorAttacksStopItsRun) {
    Harness h;
    StartTrapScene(h, "96,64,160,80,73,0,0");
    HoldCameraAtOrigin(); // the published player is past x 0
    ThunderLineTrapTask* trap = RunUntilLaunched(h, 40);
    ASSERT_NE(trap, nullptr);
    h.RunFrames(60);
    ASSERT_EQ(trap->State, 2);
    for (int n = 0; n < 20; ++n) {
        ClearEnemyShots = 1;
        Harness::FeedHit(trap, {HitKindPlayerAttack, 8, 0, 14, 0.0, 0.0});
        h.RunFrames(1);
        ASSERT_FALSE(trap->DeadFlag);
    }
    EXPECT_EQ(trap->Hp, 1);
    ClearEnemyShots = 0;
    ASSERT_TRUE(h.RunUntil([&] { return trap->State == 3; }, 200));
    EXPECT_EQ(trap->PosX, 104.0);
}

TEST(ThunderLineTrapTaskTest, BeamIsDrawnAsItsUpperEndMiddlePiecesAndLowerEndBetweenTheEmitters) {
    // The "traps" sheet in bands of rows: the beam's upper end (rows 8..31) red, its middle pieces (32..47)
    // green, its lower end (48..71) blue, for the columns of the beam's animation (112..239).
    constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Blue = 0xFF0000FFu;
    struct Case {
        int H;                        // the rectangle's height: the beam has H / 16 - 2 cells
        std::vector<uint32_t> Column; // the beam's column from the upper emitter's centre down, 8 px a step
    };
    const Case cases[] = {
        {48, {Red, Blue, Blue, Blue}},                         // one cell: no middle piece
        {80, {Red, Red, Red, Green, Green, Blue, Blue, Blue}}, // three cells: one middle piece
        {96, {Red, Red, Red, Green, Green, Green, Green, Blue, Blue, Blue}},
    };
    for (const Case& c : cases) {
        Harness h;
        std::vector<uint32_t> sheet(240 * 72, 0xFF808080u);
        for (int y = 0; y < 72; ++y)
            for (int x = 112; x < 240; ++x)
                sheet[size_t(y) * 240 + size_t(x)] = y < 8 ? 0xFF808080u : y < 32 ? Red : y < 48 ? Green : Blue;
        WritePng(h.DataPath("graphics/traps.png").string(), 240, 72, sheet.data());
        StartTrapScene(h, "96,64,160," + std::to_string(c.H) + ",73,0,0");
        HoldCameraAtOrigin();
        ThunderLineTrapTask* trap = RunUntilLaunched(h, 40);
        ASSERT_NE(trap, nullptr);
        ASSERT_TRUE(h.RunUntil([&] { return trap->BeamAge > 0; }, 100));
        ASSERT_EQ(ScrollX, 0);
        ASSERT_EQ(ScrollY, 0);
        const int x = int(trap->PosX), y = int(trap->PosY);
        for (size_t i = 0; i < c.Column.size(); ++i)
            EXPECT_EQ(h.Pixel(x, y + 8 * int(i) + 4), c.Column[i]) << "H " << c.H << " step " << i;
        EXPECT_EQ(h.Pixel(x - 8, y + 4), Red) << "16 px wide";
        EXPECT_EQ(h.Pixel(x + 7, y + 4), Red);
    }
}

TEST(ThunderLineTrapTaskTest, ABeamManyScreensLongDrawsOnlyTheMiddlePiecesInView) {
    Harness h;
    WriteCoordinateSheet(h, "traps", 256, 256);
    StartTrapScene(h, "96,64,160,1000000,73,0,0");
    HoldCameraAtOrigin();
    ThunderLineTrapTask* trap = RunUntilLaunched(h, 40);
    ASSERT_NE(trap, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return trap->BeamAge > 0; }, 100));
    const int64_t before = HeadlessImageDrawCalls();
    h.RunFrames(1);
    EXPECT_LE(HeadlessImageDrawCalls() - before, 2 + 2 + 20) << "the emitters, the beam's ends and a screenful";
    // The middle pieces in view, each from row 32 of the beam's current column.
    const int x = int(trap->PosX), y = int(trap->PosY);
    for (int screenY : {y + 24, y + 100, 287})
        EXPECT_EQ(h.Pixel(x, screenY), SheetTexel(trap->SrcX + 8, 32 + (screenY - y - 24) % 16)) << screenY;
}

TEST(ThunderLineTrapTaskTest, DrawsItsSparksAndItsAnimatedBeamFromTheirOwnTexels) {
    Harness h;
    // See-through texels in the beam's upper end, middle pieces and lower end, in every animation column.
    std::vector<std::pair<int, int>> holes;
    for (int x = 115; x < 240; x += 16)
        for (int y : {25, 37, 50})
            holes.emplace_back(x, y);
    WriteCoordinateSheet(h, "traps", 256, 256, holes);
    StartTrapScene(h, "96,64,160,80,73,1,0"); // three cells: one middle piece
    HoldCameraAtOrigin();
    auto* backdrop = new Backdrop(40, 60, 80);
    ThunderLineTrapTask* trap = RunUntilLaunched(h, 40);
    ASSERT_NE(trap, nullptr);
    const uint32_t behind = backdrop->Colour;
    const int x = int(trap->PosX), y = int(trap->PosY);

    // Sparking: the spark at the upper emitter and its upturned copy at the lower one, two looks in turn.
    ASSERT_TRUE(h.RunUntil([&] { return trap->Sparking == 1; }, 40));
    for (int n = 0; n < 6; ++n) {
        h.RunFrames(1);
        const int look = trap->Frame % 6 < 3 ? 32 : 48;
        EXPECT_EQ(h.Pixel(x - 7, y + 1), SheetTexel(81, look + 1)) << trap->Frame;
        EXPECT_EQ(h.Pixel(x + 7, y + 50), SheetTexel(95, look + 13)) << trap->Frame;
        // The 16 x 32 emitters facing each other: the upper one turned half round, the lower one upright.
        EXPECT_EQ(h.Pixel(x - 7, y - 10), SheetTexel(78, 57)) << trap->Frame;
        EXPECT_EQ(h.Pixel(x - 7, y + 70), SheetTexel(65, 54)) << trap->Frame;
    }

    // The beam's column moves on 16 px a frame through 112 .. 224 and starts over.
    ASSERT_TRUE(h.RunUntil([&] { return trap->BeamAge > 0; }, 40));
    std::vector<int> columns;
    for (int n = 0; n < 10; ++n) {
        const int column = trap->SrcX, bx = int(trap->PosX);
        columns.push_back(column);
        EXPECT_EQ(h.Pixel(bx - 8, y + 4), SheetTexel(column, 12)) << "upper end";
        EXPECT_EQ(h.Pixel(bx + 7, y + 20), SheetTexel(column + 15, 28)) << "upper end";
        EXPECT_EQ(h.Pixel(bx - 5, y + 17), behind) << "upper end, see-through texel";
        EXPECT_EQ(h.Pixel(bx - 8, y + 24), SheetTexel(column, 32)) << "middle piece";
        EXPECT_EQ(h.Pixel(bx + 7, y + 39), SheetTexel(column + 15, 47)) << "middle piece";
        EXPECT_EQ(h.Pixel(bx - 5, y + 29), behind) << "middle piece, see-through texel";
        EXPECT_EQ(h.Pixel(bx + 8, y + 29), behind) << "middle piece, 16 px wide";
        EXPECT_EQ(h.Pixel(bx - 8, y + 40), SheetTexel(column, 48)) << "lower end";
        EXPECT_EQ(h.Pixel(bx - 5, y + 42), behind) << "lower end, see-through texel";
        EXPECT_EQ(h.Pixel(bx + 8, y + 45), behind) << "lower end, 16 px wide";
        h.RunFrames(1);
    }
    const int first = columns.front();
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(columns[size_t(n)], 112 + (first - 112 + 16 * n) % 128) << n;
}
