// The generated score-attack map, loaded with the game's own loader: what the score attack needs of it.
#include "core/Input.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/SolidBox.h"
#include "player/TovikEnemyGenerateTask.h"
#include "player/TovikPlayerTask.h"
#include "tests/content/ArenaReach.h"
#include "tests/harness/Harness.h"
#include "tests/tools/GeneratedContent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int HookRing = 0x22, HookBracket = 0x23;

class ScoreAttackMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SolidBoxCount = 0;
        ScopedWorkingFolder folder(content_test::GeneratedData());
        Map = new MapData;
        LoadResult = Map->Load("./map/map2.txt");
        if (LoadResult == 0) {
            // Explored once for the tests below, with the camera at the map's corner as the explorer needs it.
            const int savedX = Map->CameraX, savedY = Map->CameraY;
            Map->ScrollToInMap(0, 0);
            Reach = new reach::Result(reach::Explore(*Map, Map->SubMaps[0].CameraX + Map->SubMaps[0].PlayerDX,
                                                     Map->SubMaps[0].CameraY + Map->SubMaps[0].PlayerDY));
            Map->ScrollToInMap(savedX, savedY);
        }
    }
    static void TearDownTestSuite() {
        delete Map;
        delete Reach;
        Map = nullptr;
        Reach = nullptr;
    }
    static MapData* Map;
    static reach::Result* Reach;
    static int LoadResult;

    int StartX() const { return Map->SubMaps[0].CameraX + Map->SubMaps[0].PlayerDX; }
    int StartY() const { return Map->SubMaps[0].CameraY + Map->SubMaps[0].PlayerDY; }
    // Layer 0 at a map cell, the camera being anywhere.
    int Ground(int col, int row) const {
        const LayerData& l = Map->Layers[0];
        if (col < 0 || row < 0 || col >= l.Width || row >= l.Height) {
            return -1;
        }
        return l.Tiles[size_t(row) * l.Width + col];
    }
};

MapData* ScoreAttackMap::Map = nullptr;
reach::Result* ScoreAttackMap::Reach = nullptr;
int ScoreAttackMap::LoadResult = 0;

// The probe offsets around a spawn candidate that must not hold the plain solid tile.
const int ProbeDX[17] = {0, -24, -16, 0, 16, 24, 16, 0, -16, -40, -28, 0, 28, 40, 28, 0, -28};
const int ProbeDY[17] = {0, 0, -16, -24, -16, 0, 16, 24, 16, 0, -28, -40, -28, 0, 28, 40, 28};

} // namespace

TEST_F(ScoreAttackMap, LoadsWithEverythingTheScoreAttackReadsFromIt) {
    ASSERT_EQ(LoadResult, 0);
    ASSERT_EQ(Map->Valid, 1);
    EXPECT_EQ(Map->StageValue, 11); // a score-attack map (below 20) whose pause closes when the time is up
    EXPECT_EQ(Map->MusicId, 1);
    EXPECT_EQ(Map->ScrollLock, 0);
    EXPECT_LE(Map->Width * Map->Height, 34560);
    ASSERT_GE(Map->SubMapCount, 2);
    EXPECT_STREQ(Map->SubMapPath(0), "./map/map2.txt");
    EXPECT_STREQ(Map->SubMapPath(1), "./map/ending.txt");
    EXPECT_GT(Map->GetGraphic("etc"), 0);
    EXPECT_EQ(Map->StartObjectCount, 0);
    EXPECT_EQ(Map->ViewObjectCount, 0);
    ASSERT_GE(Map->LayerCount, 2);
    // The hook search reads layer 1 at screen points: it must lie over layer 0 and move with the camera.
    EXPECT_EQ(Map->Layers[1].Width, Map->Width);
    EXPECT_EQ(Map->Layers[1].Height, Map->Height);
    EXPECT_EQ(Map->Layers[1].Parallax, 12);
    EXPECT_EQ(Map->Layers[0].Width, Map->Width);
    EXPECT_EQ(Map->Layers[0].Height, Map->Height);
    // Some layer scrolls slower than the camera: the background.
    bool parallax = false;
    for (int i = 0; i < Map->LayerCount; ++i) {
        parallax = parallax || (Map->Layers[i].Parallax < 12 && Map->Layers[i].DrawLayer > 0);
        EXPECT_LT(Map->Layers[i].DrawLayer, 28) << "layer " << i << " would hide the damage flash";
    }
    EXPECT_TRUE(parallax);
}

TEST_F(ScoreAttackMap, GroundHoldsOnlyPlainRockAndASolidBorderTwoCellsThick) {
    ASSERT_EQ(LoadResult, 0);
    // No stone corner codes (16k + 15) and nothing but 0 or 16: spawn points only avoid 16.
    for (int row = 0; row < Map->Height; ++row) {
        for (int col = 0; col < Map->Width; ++col) {
            const int t = Ground(col, row);
            ASSERT_TRUE(t == 0 || t == 16) << col << "," << row << " holds " << t;
            const bool border = col < 2 || row < 2 || col >= Map->Width - 2 || row >= Map->Height - 2;
            if (border) {
                ASSERT_EQ(t, 16) << col << "," << row;
            }
        }
    }
    EXPECT_EQ(Map->StoneLayerOrNull(0)->Tiles[0], 0);
}

TEST_F(ScoreAttackMap, TheFloorIsTheBorderSoABodyHeldAtTheBottomBoundIsNeverFarFromTheOpen) {
    ASSERT_EQ(LoadResult, 0);
    // A fling or a flight that ends against the bottom bound ((height - 2) * 16) holds the body box there,
    // passing through rock until it is clear; under a floor thicker than the border it would never be clear.
    // The box then covers the two rows above the border and two columns.
    const int rowA = Map->Height - 4, rowB = Map->Height - 3;
    auto clear = [&](int col) {
        return Ground(col, rowA) == 0 && Ground(col, rowB) == 0 && Ground(col + 1, rowA) == 0 &&
               Ground(col + 1, rowB) == 0;
    };
    for (int col = 2; col + 1 < Map->Width - 2; ++col) {
        bool near = false;
        for (int d = 0; d <= 12 && !near; ++d)
            near = (col - d >= 2 && clear(col - d)) || (col + d + 1 < Map->Width - 2 && clear(col + d));
        EXPECT_TRUE(near) << "column " << col;
    }
}

TEST_F(ScoreAttackMap, HookLayerHoldsHooksAndNothingElse) {
    ASSERT_EQ(LoadResult, 0);
    int hooks = 0;
    const LayerData& layer = Map->Layers[1];
    for (int i = 0; i < layer.Width * layer.Height; ++i) {
        const int t = layer.Tiles[i];
        ASSERT_TRUE(t == 0 || t == HookRing || t == HookBracket) << "cell " << i << " holds " << t;
        if (t != 0) {
            ++hooks;
            EXPECT_EQ(Map->Layers[0].Tiles[i], 0) << "a hook inside rock at cell " << i;
        }
    }
    EXPECT_GE(hooks, 30);
}

TEST_F(ScoreAttackMap, PlayerStartsStandingOnOpenGroundWithTheCameraAtRest) {
    ASSERT_EQ(LoadResult, 0);
    const int x = StartX(), y = StartY();
    // The body box (8, 8, 16 x 24) is clear of rock, and rock is right below the feet.
    for (int py = y + 8; py < y + 32; ++py) {
        for (int px = x + 8; px <= x + 24; ++px) {
            ASSERT_EQ(Ground(px / 16, py / 16), 0) << "body in rock at " << px << "," << py;
        }
    }
    EXPECT_EQ((y + 32) % 16, 0);
    EXPECT_EQ(Ground((x + 8) / 16, (y + 32) / 16), 16);
    EXPECT_EQ(Ground((x + 24) / 16, (y + 32) / 16), 16);
    // The camera already stands where it settles (body centre at screen x 256, top at y 128, within the map),
    // so the first frame shows no pan.
    const SubMapEntry& start = Map->SubMaps[0];
    EXPECT_EQ(start.CameraX, std::clamp(x + 16 - 256, 0, Map->Width * 16 - 512));
    EXPECT_EQ(start.CameraY, std::clamp(y - 128, 0, Map->Height * 16 - 288));
    EXPECT_EQ(Map->CameraX, start.CameraX);
    EXPECT_EQ(Map->CameraY, start.CameraY);
    // Standing there: a floor under the box, nothing pushing it.
    const int savedX = Map->CameraX, savedY = Map->CameraY;
    Map->ScrollToInMap(0, 0);
    double nx = 0, ny = 0;
    const int contact = Map->MoveBox(x + 8, y + 8, 16, 24, 0, 1, &nx, &ny, nullptr, 0, true);
    EXPECT_EQ(contact, ContactFloor);
    EXPECT_EQ(nx, x + 8);
    EXPECT_EQ(ny, y + 8);
    Map->ScrollToInMap(savedX, savedY);
}

TEST_F(ScoreAttackMap, EveryHookAndEveryFloorCanBeReachedFromTheStartByWalkingJumpingAndSwinging) {
    ASSERT_EQ(LoadResult, 0);
    const std::vector<reach::Hook> hooks = reach::FindHooks(*Map);
    for (size_t i = 0; i < hooks.size(); ++i) {
        EXPECT_TRUE(Reach->HookReached[i]) << "hook at column " << hooks[i].Col << ", row " << hooks[i].Row;
    }
    for (const std::string& floor : Reach->UnreachedFloors) {
        ADD_FAILURE() << "floor cell " << floor << " cannot be reached";
    }
    EXPECT_GT(Reach->FloorCells, 0);
}

TEST_F(ScoreAttackMap, TheRealPlayerFollowsTheLongestChainsOfSwingsTheExplorerFoundOnEitherSide) {
    ASSERT_EQ(LoadResult, 0);
    auto hops = [](const std::string& path) {
        int n = 0;
        for (size_t at = path.find("> hook"); at != std::string::npos; at = path.find("> hook", at + 1)) {
            ++n;
        }
        return n;
    };
    const std::vector<reach::Hook> hooks = reach::FindHooks(*Map);
    Harness h;
    ASSERT_TRUE(h.LinkGeneratedData());
    h.Start();
    // On each side of the start, the hook whose route swings from the most hooks before it.
    for (const bool right : {false, true}) {
        int chosen = -1;
        for (size_t i = 0; i < hooks.size(); ++i) {
            const bool onSide = (hooks[i].Col * 16 > StartX()) == right;
            if (Reach->HookReached[i] && onSide &&
                (chosen < 0 || hops(Reach->Path[i]) > hops(Reach->Path[size_t(chosen)]))) {
                chosen = int(i);
            }
        }
        ASSERT_GE(chosen, 0);
        const std::string& path = Reach->Path[size_t(chosen)];
        ASSERT_GE(hops(path), 3) << path;

        ASSERT_EQ(h.StartMapScene("./map/map2.txt", false), 0);
        h.RunFrames(1); // the stage start builds the player and the butterflies' generator
        // No butterflies: their hook points would compete with the hooks, and their shots with the route.
        for (TovikEnemyGenerateTask* generator : h.Tasks<TovikEnemyGenerateTask>()) {
            generator->DeadFlag = 1;
        }
        TovikPlayerTask* player = h.FindTask<TovikPlayerTask>();
        ASSERT_NE(player, nullptr);
        const std::vector<int32_t>& words = Reach->Inputs[size_t(chosen)];
        ASSERT_EQ(h.RunScript(words), int(words.size()));
        EXPECT_EQ(PlayerHooked, 1) << path;
        EXPECT_EQ(player->AnchorX, hooks[size_t(chosen)].Col * 16 + 8) << path;
        EXPECT_EQ(player->AnchorY, hooks[size_t(chosen)].Row * 16 + 8) << path;
    }
    h.Quit();
}

TEST_F(ScoreAttackMap, SpawnAreaLeavesRoomForAFullMapOfButterfliesApartFromTheRock) {
    ASSERT_EQ(LoadResult, 0);
    // The generator's area and its tests: no plain rock at the point or its 16 probes, 64 pixels from the last
    // 120 points. Packing candidates on a grid shows that well over 120 such points exist.
    const int left = 64, right = (Map->Width - 4) * 16, top = 64, bottom = (Map->Height - 7) * 16;
    auto clear = [&](int x, int y) {
        for (int k = 0; k < 17; ++k) {
            if (Ground((x + ProbeDX[k]) / 16, (y + ProbeDY[k]) / 16) == 16) {
                return false;
            }
        }
        return true;
    };
    int open = 0, candidates = 0;
    std::vector<std::pair<int, int>> packed;
    for (int y = top; y <= bottom; y += 16) {
        for (int x = left; x <= right; x += 16) {
            ++candidates;
            if (!clear(x, y)) {
                continue;
            }
            ++open;
            const bool apart = std::none_of(packed.begin(), packed.end(),
                                            [&](const auto& p) { return std::hypot(p.first - x, p.second - y) < 64; });
            if (apart) {
                packed.emplace_back(x, y);
            }
        }
    }
    EXPECT_GT(open * 2, candidates) << "less than half the spawn area is open";
    EXPECT_GE(packed.size(), 240u);
}

TEST_F(ScoreAttackMap, TheRealGeneratorsFirstWaveLandsEveryButterflyAndThePickUpInOpenAir) {
    ASSERT_EQ(LoadResult, 0);
    Harness h;
    ASSERT_TRUE(h.LinkGeneratedData());
    h.Start();
    ASSERT_EQ(h.StartMapScene("./map/map2.txt", false), 0);
    h.RunFrames(2);
    TovikPlayerTask* player = h.FindTask<TovikPlayerTask>();
    TovikEnemyGenerateTask* generator = h.FindTask<TovikEnemyGenerateTask>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(generator, nullptr);
    player->InvincibleFrames = 1 << 20; // the butterflies' shots must not end the scene
    ASSERT_TRUE(h.RunUntil([&] { return generator->State == TovikEnemyGenerateTask::Steady; }, 500));
    // The pick-up and the 90 butterflies of the first wave: each point passed the probes (none fell back on the
    // last of its 128 tries), so each keeps 64 pixels from the ones before it.
    int points = 0;
    for (int i = 0; i < TovikEnemyGenerateTask::HistoryLength && generator->HistoryUsed[i] == 1; ++i) {
        ++points;
        const int x = generator->HistoryX[i], y = generator->HistoryY[i];
        for (int k = 0; k < 17; ++k) {
            EXPECT_NE(Ground((x + ProbeDX[k]) / 16, (y + ProbeDY[k]) / 16), 16) << "point " << i << " near rock";
        }
        for (int j = i + 1; j < TovikEnemyGenerateTask::HistoryLength && generator->HistoryUsed[j] == 1; ++j) {
            EXPECT_GE(std::hypot(generator->HistoryX[j] - x, generator->HistoryY[j] - y), 64.0)
                << "points " << i << " and " << j;
        }
    }
    EXPECT_EQ(points, 91);
    h.Quit();
}

TEST_F(ScoreAttackMap, ASwingOrAFlightEndingLowInARockBlockLeavesThePlayerStandingOnTheBlock) {
    ASSERT_EQ(LoadResult, 0);
    // Rock blocks stand on the floor within the bottom bound, under the lowest hooks. A release low on the swing or
    // a flight that ends low passes through rock down to that bound and is held there inside a block; it is put
    // on the block's top and collides again. Both swing with five gems, on over the top and down the far side.
    struct Case {
        const char* Name;
        double StartX;  // standing on the floor under the hook
        uint8_t Flip;   // 1 facing left: the swing turns clockwise
        int HeldFrames; // the button held after the press that jumps and attaches, then let go
        bool Flight;    // held long enough for the dragon: its flight is ended by a press at the bottom bound
        int AnchorX, AnchorY;
        int FramesToLift;      // after the frame of the release (of the press that ends the flight)
        double StandX, StandY; // where the box is put on the block's top
    };
    const Case cases[] = {
        {"swing from the row-52 hook", 1608, 0, 44, false, 1608, 840, 5, 1509.000431, 848},
        {"flight from the row-53 hook", 1356, 1, 94, true, 1352, 856, 0, 1437.079668, 864},
    };
    const int boundBottom = (Map->Height - 2) * 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Harness h;
        ASSERT_TRUE(h.LinkGeneratedData());
        h.Start();
        ASSERT_EQ(h.StartMapScene("./map/map2.txt", false), 0);
        h.RunFrames(1);
        for (TovikEnemyGenerateTask* generator : h.Tasks<TovikEnemyGenerateTask>()) {
            generator->DeadFlag = 1;
        }
        TovikPlayerTask* p = h.FindTask<TovikPlayerTask>();
        ASSERT_NE(p, nullptr);
        p->PosX = c.StartX;
        p->Flip = c.Flip;
        GemCount = 5;
        h.RunFrames(60); // the camera and the search light settle over the new place
        ASSERT_EQ(HookTargetX, c.AnchorX);
        ASSERT_EQ(HookTargetY, c.AnchorY);

        h.SetInputWord(InputAction);
        h.RunFrames(1 + c.HeldFrames);
        ASSERT_EQ(PlayerHooked, 1);
        ASSERT_EQ(p->Dragon, c.Flight ? 1 : 0);
        h.SetInputWord(0);
        h.RunFrames(1);
        if (c.Flight) {
            ASSERT_EQ(p->State, TovikPlayerTask::Flight);
            ASSERT_TRUE(h.RunUntil([&] { return p->PosY == boundBottom - 32; }, 40));
            h.SetInputWord(InputAction);
            h.RunFrames(1);
            h.SetInputWord(0);
        }
        ASSERT_EQ(p->State, TovikPlayerTask::OnFoot);
        int frames = 0;
        while (p->CollisionOn == 0 && frames < 30) {
            h.RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.FramesToLift);
        EXPECT_EQ(p->CollisionOn, 1);
        EXPECT_NEAR(p->PosX, c.StandX, 1e-6);
        EXPECT_DOUBLE_EQ(p->PosY, c.StandY);
        EXPECT_DOUBLE_EQ(p->VelY, 0.0);
        // A block's top, above the floor: rock right under the body box, none in the box.
        const int feetRow = int(c.StandY + 32) / 16, left = (int(c.StandX) + 8) / 16, right = (int(c.StandX) + 24) / 16;
        EXPECT_LT(feetRow, Map->Height - 2);
        for (int col : {left, right}) {
            EXPECT_EQ(Ground(col, feetRow - 1), 0);
            EXPECT_EQ(Ground(col, feetRow - 2), 0);
        }
        EXPECT_TRUE(Ground(left, feetRow) == 16 || Ground(right, feetRow) == 16);

        // It lands at once, and its fling is spent: it stays.
        h.RunFrames(1);
        EXPECT_EQ(p->OnGround, 1);
        h.RunFrames(20);
        EXPECT_EQ(p->OnGround, 1);
        EXPECT_NEAR(p->PosX, c.StandX, 1e-6);
        EXPECT_DOUBLE_EQ(p->PosY, c.StandY);

        // A held jump from the block: 3 pixels a frame for 14 frames, then gravity, back on the block 47 frames
        // after the take-off.
        const struct {
            int Frame;
            double Rise;
        } jump[] = {{1, 3}, {2, 6}, {14, 42}, {15, 44.75}, {25, 58.5}, {26, 58.5}, {47, 1}, {48, 0}};
        h.SetInputWord(InputAction);
        int frame = 0;
        for (const auto& at : jump) {
            h.RunFrames(at.Frame - frame);
            frame = at.Frame;
            EXPECT_DOUBLE_EQ(p->PosY, c.StandY - at.Rise) << "jump frame " << frame;
            EXPECT_EQ(p->OnGround, frame == 48 ? 1 : 0) << "jump frame " << frame;
        }
        EXPECT_NEAR(p->PosX, c.StandX, 1e-6);
        // Walking along the block's top, 2 pixels a frame.
        h.SetInputWord(InputLeft);
        for (int step = 1; step <= 10; ++step) {
            h.RunFrames(1);
            EXPECT_NEAR(p->PosX, c.StandX - 2 * step, 1e-6) << "walk frame " << step;
            EXPECT_DOUBLE_EQ(p->PosY, c.StandY) << "walk frame " << step;
            EXPECT_EQ(p->OnGround, 1) << "walk frame " << step;
        }
        h.Quit();
    }
}
