// The generated score-attack map, loaded with the game's own loader: what the score attack needs of it.
#include "core/MapData.h"
#include "core/SolidBox.h"
#include "platform/Platform.h"
#include "tests/content/ArenaReach.h"
#include "tests/harness/Harness.h"
#include "tests/tools/GeneratedContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int HookRing = 0x22, HookBracket = 0x23;

class ScoreAttackMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SolidBoxCount = 0;
        ScopedWorkingFolder folder(content_test::GeneratedData());
        Map = new MapData;
        LoadResult = Map->Load("./map/map2.txt");
    }
    static void TearDownTestSuite() {
        delete Map;
        Map = nullptr;
    }
    static MapData* Map;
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
    const int savedX = Map->CameraX, savedY = Map->CameraY;
    Map->ScrollToInMap(0, 0);
    ASSERT_EQ(Map->CameraX, 0);
    const reach::Result result = reach::Explore(*Map, StartX(), StartY());
    Map->ScrollToInMap(savedX, savedY);
    const std::vector<reach::Hook> hooks = reach::FindHooks(*Map);
    for (size_t i = 0; i < hooks.size(); ++i) {
        EXPECT_TRUE(result.HookReached[i]) << "hook at column " << hooks[i].Col << ", row " << hooks[i].Row;
    }
    for (const std::string& floor : result.UnreachedFloors) {
        ADD_FAILURE() << "floor cell " << floor << " cannot be reached";
    }
    EXPECT_GT(result.FloorCells, 0);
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

TEST_F(ScoreAttackMap, TheGeneratorsFirstWaveFindsFreePointsWithoutFallingBackOnABlockedOne) {
    ASSERT_EQ(LoadResult, 0);
    // The generator's draw, as the score attack makes it: reseeded with its frame before each butterfly, the
    // pick-up first (seed 1, drawn again until half the map's smaller side from the player), 128 tries each.
    const int left = 64, right = (Map->Width - 4) * 16, top = 64, bottom = (Map->Height - 7) * 16;
    const double px = StartX() + 16, py = StartY() + 16;
    const double farEnough = 8.0 * std::min(Map->Width, Map->Height);
    std::vector<std::pair<int, int>> history;
    int fallbacks = 0;
    auto spawn = [&](bool item) {
        int x = 0, y = 0;
        bool found = false;
        for (int attempt = 0; attempt < 128 && !found; ++attempt) {
            do {
                x = left + PickRandom(right - left);
                y = top + PickRandom(bottom - top);
            } while (item && std::hypot(x - px, y - py) < farEnough);
            found = true;
            for (int k = 0; k < 17 && found; ++k) {
                found = Ground((x + ProbeDX[k]) / 16, (y + ProbeDY[k]) / 16) != 16;
            }
            for (size_t k = 0; k < history.size() && k < 120 && found; ++k) {
                found = std::hypot(history[k].first - x, history[k].second - y) >= 64;
            }
        }
        fallbacks += !found;
        history.insert(history.begin(), {x, y});
    };
    SeedRandom(1);
    spawn(true);
    for (int frame = 4; frame <= 4 * 90; frame += 4) {
        SeedRandom(frame);
        spawn(false);
    }
    EXPECT_EQ(fallbacks, 0);
}
