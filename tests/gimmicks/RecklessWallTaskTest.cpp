#include "gimmicks/RecklessWallTask.h"

#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/SolidBox.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "enemies/EnemyBulletTask.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/gimmicks/TrapScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr int WallKind = 79;

RecklessWallTask* WallAt(Harness& h, int x) {
    for (RecklessWallTask* wall : h.Tasks<RecklessWallTask>())
        if (int(wall->PosX) == x)
            return wall;
    return nullptr;
}

// The player's centre passes the trigger line for one frame, then the player leaves.
void Trigger(TrapScene& scene) {
    TrapScene::PlacePlayer(2353, -1000);
    scene.H.RunFrames(1);
    TrapScene::PlacePlayer(-1000, -1000);
}

// Runs frames until the wall's update with the given cycle frame has run.
void RunThroughFrame(TrapScene& scene, RecklessWallTask* wall, int frame) {
    ASSERT_TRUE(scene.H.RunUntil([&] { return wall->Frame == frame + 1; }, 1000)) << frame;
}

struct Box {
    int Left, Top, Right, Bottom;
    bool operator==(const Box&) const = default;
};
Box BoxOf(const RecklessWallTask* wall) {
    const SolidBox& b = SolidBoxes[wall->BoxIndex];
    return {b.Left, b.Top, b.Right, b.Bottom};
}

// A bullet as it leaves its nozzle: origin and direction.
using Shot = std::tuple<int, int, int>;

// The bullets built during the last frame: they have not been updated yet.
std::vector<Shot> NewShots(Harness& h) {
    std::vector<Shot> shots;
    for (EnemyBulletTask* bullet : h.Tasks<EnemyBulletTask>()) {
        if (bullet->Frame != 0)
            continue;
        EXPECT_EQ(bullet->Kind, 1);
        EXPECT_NEAR(bullet->VelY, 0.0, 1e-12);
        EXPECT_NEAR(std::abs(bullet->VelX), 3.0, 1e-12);
        EXPECT_EQ(bullet->Flip, bullet->VelX < 0 ? 1 : 0) << "left nozzles fire flipped";
        shots.emplace_back(int(bullet->PosX), int(bullet->PosY), bullet->VelX < 0 ? -1 : 1);
    }
    return shots;
}

} // namespace

TEST(RecklessWallFactory, BuildsAWallOnlyForP2OfOneOrTwoEitherSign) {
    struct Case {
        int P1, P2;
        bool Built;
        uint8_t FromCeiling;
        int BaseLineY, Period, Extend, Retract;
    };
    const int y = 64, h = 96;
    const Case cases[] = {
        {1, 1, true, 0, y + h, 220, 10, 120}, {1, -1, true, 1, y, 220, 10, 120},
        {1, 2, true, 0, y + h, 220, 120, 10}, {9, -2, true, 1, y, 300, 160, 10},
        {9, 1, true, 0, y + h, 300, 10, 160}, {0, 0, false, 0, 0, 0, 0, 0},
        {1, 3, false, 0, 0, 0, 0, 0},         {1, -3, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ResetEngineState();
        MapObjectData record{WallKind, c.P1, c.P2, 40, y, 48, h, 0};
        SpawnMapObject(record);
        auto walls = Harness().Tasks<RecklessWallTask>();
        ASSERT_EQ(walls.size(), c.Built ? 1u : 0u) << c.P1 << "," << c.P2;
        if (!c.Built)
            continue;
        const RecklessWallTask& wall = *walls[0];
        EXPECT_EQ(wall.TypeId, 79);
        EXPECT_EQ(wall.TaskTable, TableGeneral);
        EXPECT_EQ(wall.DrawLayer, 18);
        EXPECT_EQ(wall.FromCeiling, c.FromCeiling) << c.P2;
        EXPECT_EQ(wall.BaseLineY, c.BaseLineY) << c.P2;
        EXPECT_EQ(wall.Period, c.Period) << c.P1;
        EXPECT_EQ(wall.ExtendPhase, c.Extend) << c.P1 << "," << c.P2;
        EXPECT_EQ(wall.RetractPhase, c.Retract) << c.P1 << "," << c.P2;
        EXPECT_EQ(wall.State, -1);
        // It starts fully extended, its whole record solid.
        EXPECT_EQ(BoxOf(&wall), (Box{40, y, 88, y + h}));
        EXPECT_EQ(SolidBoxes[wall.BoxIndex].Kind, BoxSolid);
        EXPECT_EQ(SolidBoxes[wall.BoxIndex].Tag, 1);
    }
    ResetEngineState();
}

TEST(RecklessWallFactory, NozzleRowsStopTwoCellsAboveItsFootAndAtTwelve) {
    struct Case {
        int Height, Rows;
    };
    const Case cases[] = {{16, 1}, {32, 1}, {48, 2}, {128, 7}, {208, 12}, {224, 12}, {400, 12}};
    for (const Case& c : cases) {
        auto* wall = new RecklessWallTask(0, 0, 48, c.Height, 220, 10, 120, false, c.Height, 1);
        EXPECT_EQ(wall->RowCount(), c.Rows) << c.Height;
    }
    ResetEngineState();
}

TEST(RecklessWallTest, StandsStillUntilThePlayersCentrePassesX2368) {
    TrapScene scene(32, 18, {}, {TrapRecord(100, 96, 48, 128, WallKind, 0, 1)});
    RecklessWallTask* wall = scene.H.FindTask<RecklessWallTask>();
    ASSERT_NE(wall, nullptr);
    TrapScene::PlacePlayer(2352, -1000); // centre on 2368: not past it
    scene.H.RunFrames(300);
    EXPECT_EQ(wall->State, -1);
    EXPECT_EQ(wall->Frame, 0);
    EXPECT_EQ(wall->PosY, 96.0);
    TrapScene::PlacePlayer(2353, -1000);
    scene.H.RunFrames(1);
    EXPECT_EQ(wall->State, 0);
    EXPECT_EQ(wall->Frame, 1) << "the trigger frame is the cycle's frame 0";
    // Once started it runs on wherever the player goes.
    TrapScene::PlacePlayer(-1000, -1000);
    RunThroughFrame(scene, wall, 120);
    EXPECT_EQ(wall->State, 2);
}

TEST(RecklessWallTest, SinksToSixteenPixelsAboveItsBaseLineAndRisesBackOnItsPhases) {
    struct Case {
        int X, Y, P2;
        int RetractAt, ExtendAt;
        int TravelFrames; // moving updates until it rests
        double ExtendedY, RetractedY;
        Box Extended, Retracted;
    };
    // Forty steps of 2.8 px land a hair past a floor wall's limits but a hair short of a ceiling wall's, which
    // then takes a forty-first step.
    const Case cases[] = {
        {20, 96, 1, 120, 230, 40, 96, 208, {20, 96, 68, 224}, {20, 208, 68, 224}},
        {120, 16, -1, 120, 230, 41, 16, -96, {120, 16, 168, 144}, {120, 16, 168, 32}},
        {220, 96, 2, 10, 120, 40, 96, 208, {220, 96, 268, 224}, {220, 208, 268, 224}},
        {320, 16, -2, 10, 120, 41, 16, -96, {320, 16, 368, 144}, {320, 16, 368, 32}},
    };
    std::vector<std::string> records;
    for (const Case& c : cases)
        records.push_back(TrapRecord(c.X, c.Y, 48, 128, WallKind, 0, c.P2));
    TrapScene scene(32, 18, {}, records);
    Trigger(scene);

    struct Seen {
        int RetractStart = -1, Retracted = -1, ExtendStart = -1, Extended = -1;
        int GlowAfterRise = 0, GlowAfterFall = 0;
    };
    std::map<int, Seen> seen;
    std::map<int, int> previousState;
    for (const Case& c : cases)
        previousState[c.X] = 0;
    for (int n = 0; n < 320; ++n) {
        scene.H.RunFrames(1);
        for (const Case& c : cases) {
            RecklessWallTask* wall = WallAt(scene.H, c.X);
            ASSERT_NE(wall, nullptr);
            int frame = wall->Frame - 1; // the cycle frame of the update that just ran
            int before = previousState[c.X];
            Seen& s = seen[c.X];
            if (before == 0 && wall->State == 2 && s.RetractStart < 0)
                s.RetractStart = frame;
            if (before == 2 && wall->State == 0 && s.Retracted < 0) {
                s.Retracted = frame;
                s.GlowAfterFall = wall->GlowSize;
                EXPECT_EQ(wall->PosY, c.RetractedY) << c.X;
                EXPECT_EQ(BoxOf(wall), c.Retracted) << c.X;
            }
            if (before == 0 && wall->State == 1 && s.ExtendStart < 0)
                s.ExtendStart = frame;
            if (before == 1 && wall->State == 0 && s.Extended < 0) {
                s.Extended = frame;
                s.GlowAfterRise = wall->GlowSize;
                EXPECT_EQ(wall->PosY, c.ExtendedY) << c.X;
                EXPECT_EQ(BoxOf(wall), c.Extended) << c.X;
            }
            previousState[c.X] = wall->State;
        }
    }
    for (const Case& c : cases) {
        const Seen& s = seen[c.X];
        EXPECT_EQ(s.RetractStart, c.RetractAt) << c.X;
        EXPECT_EQ(s.Retracted, c.RetractAt + c.TravelFrames) << c.X;
        EXPECT_EQ(s.ExtendStart, c.ExtendAt) << c.X;
        EXPECT_EQ(s.Extended, c.ExtendAt + c.TravelFrames) << c.X;
        EXPECT_EQ(s.GlowAfterFall, 64) << c.X;
        EXPECT_EQ(s.GlowAfterRise, 96) << "the tip lamp brightens every 8 frames of the rise, up to 96";
    }
}

TEST(RecklessWallTest, ChargesOnTheThirdFrameAtRestAndFiresItsNozzleRows38FramesLater) {
    TrapScene scene(32, 18, {}, {TrapRecord(200, 96, 48, 128, WallKind, 1, 2)},
                    [](Harness& h) { WriteOggVorbis(h.DataPath("se/charge.ogg").string(), 44100, 2 * 44100); });
    RecklessWallTask* wall = scene.H.FindTask<RecklessWallTask>();
    ASSERT_NE(wall, nullptr);
    const int charge = SeHandles[SeCharge];
    Trigger(scene);

    RunThroughFrame(scene, wall, 160); // risen again at phase 120, at rest from the update of frame 160
    EXPECT_EQ(wall->State, 0);
    EXPECT_EQ(wall->Charge, 40);
    RunThroughFrame(scene, wall, 162);
    EXPECT_EQ(wall->Charging, 0);
    EXPECT_EQ(HeadlessSoundPosition(charge), 0);
    RunThroughFrame(scene, wall, 163);
    EXPECT_EQ(wall->Charging, 1);
    EXPECT_EQ(wall->Charge, 37);
    EXPECT_EQ(HeadlessSoundPosition(charge), 735) << "the charge sound starts in this frame";

    RunThroughFrame(scene, wall, 200);
    EXPECT_TRUE(scene.H.Tasks<EnemyBulletTask>().empty());
    EXPECT_EQ(wall->Charging, 1);
    RunThroughFrame(scene, wall, 201);
    EXPECT_EQ(wall->Charging, 0);
    EXPECT_EQ(wall->Charge, -2);
    std::vector<Shot> shots = NewShots(scene.H);
    std::sort(shots.begin(), shots.end());
    // Pattern 1: row 2 on both sides, 48 px below its top.
    EXPECT_EQ(shots, (std::vector<Shot>{{200, 144, -1}, {248, 144, 1}}));
    // Nothing more until the next rise.
    RunThroughFrame(scene, wall, 219);
    EXPECT_TRUE(NewShots(scene.H).empty());
}

TEST(RecklessWallTest, EachNozzlePatternFiresFromItsOwnRowsOnlyAndPatternZeroNeverCharges) {
    struct Case {
        int X, Y, Height, Pattern;
        std::vector<int> Left, Right; // rows that fire
        bool Charges;
    };
    const Case cases[] = {
        {4, 16, 128, 0, {}, {}, false},
        {50, 16, 128, 1, {2}, {2}, true},
        {96, 16, 128, 2, {}, {2}, true},
        {142, 16, 128, 3, {2, 4}, {2}, true},
        {188, 16, 128, 4, {0}, {}, true},
        {234, 16, 128, 5, {2}, {}, true},
        {280, 16, 128, 6, {}, {1}, true},
        {326, 16, 128, 7, {1}, {3}, true},
        {372, 16, 128, 8, {1}, {3}, true},
        {418, 16, 128, 9, {3}, {3}, true},
        {464, 16, 128, 10, {}, {}, true}, // charges for nothing
        // Two cells of nozzles on a wall 48 px high: rows 0 and 1 only.
        {4, 200, 48, 3, {}, {}, true},
        {50, 200, 48, 6, {}, {1}, true},
        {96, 200, 48, 4, {0}, {}, true},
    };
    std::vector<std::string> records;
    std::vector<Shot> expected;
    for (const Case& c : cases) {
        records.push_back(TrapRecord(c.X, c.Y, 48, c.Height, WallKind, c.Pattern, 2));
        for (int r : c.Left)
            expected.emplace_back(c.X, c.Y + 16 * (r + 1), -1);
        for (int r : c.Right)
            expected.emplace_back(c.X + 48, c.Y + 16 * (r + 1), 1);
    }
    TrapScene scene(32, 18, {}, records);
    Trigger(scene);

    std::vector<Shot> fired;
    std::map<std::pair<int, int>, bool> charged;
    for (int n = 0; n < 300; ++n) {
        scene.H.RunFrames(1);
        for (const Shot& shot : NewShots(scene.H))
            fired.push_back(shot);
        for (RecklessWallTask* wall : scene.H.Tasks<RecklessWallTask>())
            charged[{int(wall->PosX), int(wall->BaseLineY)}] |= wall->Charging != 0;
    }
    std::sort(fired.begin(), fired.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fired, expected);
    for (const Case& c : cases)
        EXPECT_EQ(charged[std::make_pair(c.X, c.Y + c.Height)], c.Charges) << "pattern " << c.Pattern << " at " << c.X;
}

TEST(RecklessWallTest, AWallOffScreenWhenItsChargeWouldBeginSkipsThatVolley) {
    struct Case {
        int X, Y, Height;
        bool OnScreen;
    };
    // The view is (0, 0) to (512, 288), widened to 544 on the right, 32 on the left, 304 below and 16 above.
    const Case cases[] = {
        {543, 96, 128, true}, {544, 96, 128, false}, {-79, 96, 128, true}, {-80, 96, 128, false},
        {200, 303, 48, true}, {300, 304, 48, false}, {100, -63, 48, true}, {150, -64, 48, false},
    };
    std::vector<std::string> records;
    for (const Case& c : cases)
        records.push_back(TrapRecord(c.X, c.Y, 48, c.Height, WallKind, 4, 2)); // pattern 4: left row 0
    TrapScene scene(40, 24, {}, records);
    Trigger(scene);

    std::vector<Shot> fired;
    std::map<int, bool> charged;
    std::map<int, int> chargeAfterTest;
    for (int n = 0; n < 218; ++n) {
        scene.H.RunFrames(1);
        for (const Shot& shot : NewShots(scene.H))
            fired.push_back(shot);
        for (const Case& c : cases) {
            RecklessWallTask* wall = WallAt(scene.H, c.X);
            ASSERT_NE(wall, nullptr);
            charged[c.X] |= wall->Charging != 0;
        }
    }
    for (const Case& c : cases) {
        EXPECT_EQ(charged[c.X], c.OnScreen) << c.X << "," << c.Y;
        bool shot = std::any_of(fired.begin(), fired.end(), [&](const Shot& s) { return std::get<0>(s) == c.X; });
        EXPECT_EQ(shot, c.OnScreen) << c.X << "," << c.Y;
    }
}

TEST(RecklessWallTest, CarriesThePlayerStandingOnItWhileItMovesButNotOnceHealthIsGone) {
    struct Case {
        int Health;
        bool Carries;
    };
    for (const Case& c : {Case{4, true}, Case{0, false}}) {
        TrapScene scene(32, 18, {}, {TrapRecord(100, 96, 48, 128, WallKind, 0, 2)});
        RecklessWallTask* wall = scene.H.FindTask<RecklessWallTask>();
        ASSERT_NE(wall, nullptr);
        Trigger(scene);
        Health = c.Health;
        std::map<int, double> pushY; // by the cycle frame of the update
        while (wall->Frame <= 170) {
            // The player stands on the wall's top as it was before the frame.
            TrapScene::PlacePlayer(110, SolidBoxes[wall->BoxIndex].Top - 32);
            PushX = PushY = 0.0;
            scene.H.RunFrames(1);
            EXPECT_EQ(PushX, 0.0);
            pushY[wall->Frame - 1] = PushY;
        }
        if (!c.Carries) {
            for (const auto& [frame, push] : pushY)
                EXPECT_EQ(push, 0.0) << frame;
            continue;
        }
        // It sinks from frame 11 to 50 and rises from 121 to 160, 2.8 px a frame; a push down carries one more
        // pixel. On the frame it reaches its limit its velocity is the tiny correction onto the limit.
        struct Expect {
            int Frame;
            double Push;
        };
        const Expect expects[] = {{5, 0.0},   {10, 0.0},   {11, 3.8},   {30, 3.8},  {49, 3.8},  {50, 0.0}, {100, 0.0},
                                  {120, 0.0}, {121, -2.8}, {159, -2.8}, {160, 1.0}, {161, 0.0}, {170, 0.0}};
        for (const Expect& e : expects)
            EXPECT_NEAR(pushY[e.Frame], e.Push, 1e-9) << e.Frame;
    }
}

TEST(RecklessWallTest, IsDrawnOnlyOnItsOwnSideOfTheBaseLine) {
    const uint32_t head = 0xFF20C040u, lamp = 0xFFE0E020u, body = 0xFF4060A0u, foot = 0xFF806040u, nozzle = 0xFFC02020u,
                   shadow = 0xFF303030u;
    auto writeSheet = [&](Harness& h) {
        std::vector<uint32_t> pixels(128 * 80, 0xFF000000u); // black: the colour key
        auto fill = [&](int x0, int y0, int w, int hgt, uint32_t colour) {
            for (int y = y0; y < y0 + hgt; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    pixels[size_t(y) * 128 + size_t(x)] = colour;
        };
        fill(0, 0, 48, 16, head);
        fill(64, 0, 48, 16, lamp);
        fill(0, 16, 48, 16, body);
        fill(0, 32, 48, 16, foot);
        fill(48, 0, 16, 32, nozzle);
        fill(0, 64, 48, 8, shadow);
        WritePng(h.DataPath("graphics/traps.png").string(), 128, 80, pixels.data());
    };
    // A floor wall on the line y 224 and a ceiling wall under the line y 160, both retracting at phase 10.
    TrapScene scene(32, 18, {"traps"},
                    {TrapRecord(100, 96, 48, 128, WallKind, 0, 2), TrapRecord(300, 160, 48, 128, WallKind, 0, -2)},
                    writeSheet);
    const uint32_t background = 0xFF000000u;
    struct Probe {
        int X, Y;
        uint32_t Extended, Retracted;
    };
    const Probe probes[] = {
        {124, 100, lamp, background},       // the floor wall's tip lamp, high up while it stands out
        {124, 212, foot, lamp},             // just above its base line: its foot, then its tip
        {140, 212, nozzle, head},           // its last nozzle row, then its head beside the lamp
        {124, 230, background, background}, // below the line nothing shows, though its body is there
        {324, 150, background, background}, // above the ceiling wall's line nothing shows
        {324, 170, foot, lamp},             // below the line: its foot, then its tip lamp
        {340, 170, nozzle, head},           // its first nozzle row, then its tip
        {324, 280, lamp, background},       // its tip lamp low down while it stands out
    };
    scene.H.RunFrames(1);
    for (const Probe& p : probes)
        EXPECT_EQ(scene.H.Pixel(p.X, p.Y), p.Extended) << p.X << "," << p.Y << " extended";
    Trigger(scene);
    RecklessWallTask* floorWall = WallAt(scene.H, 100);
    ASSERT_NE(floorWall, nullptr);
    RunThroughFrame(scene, floorWall, 60);
    for (const Probe& p : probes)
        EXPECT_EQ(scene.H.Pixel(p.X, p.Y), p.Retracted) << p.X << "," << p.Y << " retracted";
}

TEST(RecklessWallTest, AWallManyScreensHighDrawsOnlyTheBodyPiecesInView) {
    // A floor wall a million pixels high standing on the line y 100.
    TrapScene scene(32, 18, {"traps"}, {TrapRecord(100, -999900, 48, 1000000, WallKind, 0, 1)},
                    [](Harness& h) { WriteCoordinateSheet(h, "traps", 256, 256); });
    scene.H.RunFrames(1);
    const int64_t before = HeadlessImageDrawCalls();
    scene.H.RunFrames(1);
    // Its ends, lamp, twelve nozzle rows and shadow, and about a screenful of body pieces.
    EXPECT_LE(HeadlessImageDrawCalls() - before, 3 + 2 * 12 + 1 + 20);
    // Its body pieces start 4 px past a multiple of 16 (y -999900 + 16k), down to its foot at y 84.
    const std::pair<int, int> probes[] = {{0, 28}, {3, 31}, {4, 16}, {50, 30}, {70, 18}, {83, 31}};
    for (auto [y, srcY] : probes)
        EXPECT_EQ(scene.H.Pixel(105, y), SheetTexel(5, srcY)) << y;
    EXPECT_EQ(scene.H.Pixel(105, 84), SheetTexel(5, 32)) << "its foot";
}

TEST(RecklessWallTest, DrawsItsEndsLampNozzlesAndBaseLineShadowFromTheirOwnTexels) {
    // Black texels (the colour key) in the head, the lamp and both nozzle looks.
    const std::vector<std::pair<int, int>> holes = {{5, 5}, {67, 3}, {50, 18}, {50, 2}};
    // A floor wall on the line y 224 (pattern 3: left rows 2 and 4, right row 2) and a ceiling wall under the
    // line y 16.
    TrapScene scene(32, 18, {"traps"},
                    {TrapRecord(100, 96, 48, 128, WallKind, 3, 2), TrapRecord(300, 16, 48, 128, WallKind, 6, -2)},
                    [&](Harness& h) { WriteCoordinateSheet(h, "traps", 256, 256, holes); });
    auto* backdrop = new Backdrop(40, 60, 80);
    scene.H.RunFrames(1);
    const uint32_t behind = backdrop->Colour;
    struct Probe {
        int X, Y;
        uint32_t Colour;
        const char* What;
    };
    const Probe probes[] = {
        {105, 99, SheetTexel(5, 3), "head"},
        {105, 101, behind, "head, see-through texel"},
        {120, 100, SheetTexel(68, 4), "tip lamp at glow 64"},
        {119, 99, SheetTexel(19, 3), "tip lamp, see-through texel over the head"},
        {120, 125, SheetTexel(20, 29), "body"},
        {101, 140, SheetTexel(62, 20), "left nozzle of row 2, enabled and mirrored"},
        {133, 140, SheetTexel(49, 20), "right nozzle of row 2, enabled"},
        {101, 156, SheetTexel(62, 4), "left nozzle of row 3, shut"},
        {133, 156, SheetTexel(49, 4), "right nozzle of row 3, shut"},
        {113, 138, SheetTexel(13, 26), "left nozzle, see-through texel over the body"},
        {134, 138, SheetTexel(34, 26), "right nozzle, see-through texel over the body"},
        {134, 154, SheetTexel(34, 26), "shut right nozzle, see-through texel over the body"},
        {120, 210, SheetTexel(20, 34), "foot"},
        {105, 220, Subtracted(SheetTexel(5, 44), SheetTexel(5, 68), 128), "shadow over the foot"},
        {105, 224, behind, "below the base line"},
        {305, 15, behind, "above the ceiling wall's base line"},
        {305, 16, Subtracted(SheetTexel(5, 47), SheetTexel(5, 71), 128), "shadow over the upturned foot"},
        {305, 17, Subtracted(SheetTexel(5, 46), SheetTexel(5, 70), 128), "shadow over the upturned foot"},
        {305, 24, SheetTexel(58, 0), "shut left nozzle of row 0, past the shadow's eight rows"},
        {320, 31, SheetTexel(20, 32), "upturned foot"},
        {305, 137, SheetTexel(5, 6), "upturned head"},
        {305, 143, SheetTexel(5, 0), "upturned head"},
        {320, 128, SheetTexel(68, 0), "tip lamp, upright"},
        {333, 44, SheetTexel(49, 20), "right nozzle of row 1"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(scene.H.Pixel(p.X, p.Y), p.Colour) << p.What << " at " << p.X << "," << p.Y;
}

TEST(RecklessWallTest, ItsTipLampGlowsBrighterEveryEighthFrameOfARiseAndFlickersAtFull) {
    // A floor wall rising at phase 120 after sinking at phase 10.
    TrapScene scene(32, 18, {"traps"}, {TrapRecord(100, 96, 48, 128, WallKind, 0, 2)},
                    [](Harness& h) { WriteCoordinateSheet(h, "traps", 256, 256); });
    RecklessWallTask* wall = scene.H.FindTask<RecklessWallTask>();
    ASSERT_NE(wall, nullptr);
    Trigger(scene);
    const std::pair<int, int> glow[] = {{60, 64},  {127, 64}, {128, 80}, {135, 80}, {136, 96},
                                        {200, 96}, {237, 96}, {238, 80}, {245, 80}, {246, 64}};
    for (auto [frame, expected] : glow) {
        RunThroughFrame(scene, wall, frame);
        EXPECT_EQ(wall->GlowSize, expected) << frame;
        // The lamp sits 16 px into the head; at full glow it shows the dim look two frames in four.
        const int look = expected == 96 && wall->Frame % 4 < 2 ? 64 : expected;
        if (wall->State == 0) {
            EXPECT_EQ(scene.H.Pixel(int(wall->PosX) + 20, int(wall->PosY) + 3), SheetTexel(look + 4, 3)) << frame;
        }
    }
}
