#include "player/TovikEnemyGenerateTask.h"

#include "core/Geometry.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "platform/Platform.h"
#include "player/TovikEnemyButterflyTask.h"
#include "player/TovikItemTask.h"
#include "player/TovikPlayerTask.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

// Butterflies by type id, which is also the order they were spawned in.
std::map<int, std::pair<double, double>> ButterflyPositions(const Harness& h) {
    std::map<int, std::pair<double, double>> found;
    for (auto* b : h.Tasks<TovikEnemyButterflyTask>())
        found[b->TypeId] = {b->PosX, b->PosY};
    return found;
}

SceneMap OpenMapWithPillars() {
    SceneMap map;
    map.Width = 64;
    map.Height = 36;
    for (int column = 8; column < 60; column += 12)
        for (int row = 6; row < 30; ++row)
            map.SetGround(column, row);
    return map;
}

// The first wave on the pillar map, with every third butterfly killed at frame 200 and refilled afterwards.
std::map<int, std::pair<double, double>> PlayTo600(const SceneMap& map) {
    ScoreAttackScene scene(map);
    new TovikEnemyGenerateTask();
    scene.Step(200);
    for (auto* b : scene.H.Tasks<TovikEnemyButterflyTask>())
        if (b->TypeId % 3 == 0)
            FeedAttack(b);
    scene.Step(400);
    return ButterflyPositions(scene.H);
}

} // namespace

TEST(TovikEnemyGenerateTaskTest, ButterfliesStandAtTheSamePointsAtFrame600InTwoRuns) {
    SceneMap map = OpenMapWithPillars();
    auto first = PlayTo600(map);
    auto second = PlayTo600(map);
    EXPECT_EQ(first.size(), 90u);
    EXPECT_EQ(first, second);
    // The killed ones were replaced by new type ids, which proves the refill ran in both plays.
    EXPECT_GT(first.rbegin()->first, 11 + 90);
}

TEST(TovikEnemyGenerateTaskTest, AScoreAttackPlayedTwiceWithTheSameInputHasItsButterfliesAtTheSamePointsAtFrame600) {
    // A score-attack map: the stage start builds the real player and the generator.
    SceneMap map = OpenMapWithPillars();
    map.Stage = 11;
    map.StartX = 176;
    map.StartY = 440;
    for (int column = 0; column < map.Width; ++column)
        map.SetGround(column, 30);
    struct Play {
        std::map<int, std::pair<double, double>> Butterflies;
        double PlayerX, PlayerY;
        int Score, Gems;
    };
    auto play = [&] {
        ScoreAttackScene scene(map);
        EXPECT_NE(scene.H.FindTask<TovikPlayerTask>(), nullptr);
        EXPECT_NE(scene.H.FindTask<TovikEnemyGenerateTask>(), nullptr);
        // Shots hurt, but a death would freeze the world under the game-over menu and stop the spawning.
        Health = 100;
        std::vector<int32_t> words;
        for (int frame = 1; frame < 600; ++frame)
            words.push_back(((frame / 90) % 2 ? InputLeft : InputRight) | (frame % 45 < 12 ? InputAction : 0));
        scene.H.RunScript(words);
        return Play{ButterflyPositions(scene.H), PlayerX, PlayerY, Score, GemCount};
    };
    Play first = play();
    Play second = play();
    EXPECT_GT(first.Score, 0) << "the player killed butterflies, which the generator replaced";
    EXPECT_GE(first.Butterflies.size(), 80u);
    EXPECT_EQ(first.Butterflies, second.Butterflies);
    EXPECT_EQ(first.PlayerX, second.PlayerX);
    EXPECT_EQ(first.PlayerY, second.PlayerY);
    EXPECT_EQ(first.Score, second.Score);
    EXPECT_EQ(first.Gems, second.Gems);
}

TEST(TovikEnemyGenerateTaskTest, PickUpComesOneFrameAfterTheGeneratorAndTheFirstButterflyThreeFramesLater) {
    ScoreAttackScene scene;
    auto* generator = new TovikEnemyGenerateTask();
    struct Step {
        int Frames, Items, Butterflies;
    };
    const Step steps[] = {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {1, 1, 1}, {3, 1, 1}, {1, 1, 2}};
    int frame = 0;
    for (const Step& s : steps) {
        scene.Step(s.Frames);
        frame += s.Frames;
        EXPECT_EQ(scene.H.Tasks<TovikItemTask>().size(), size_t(s.Items)) << "frame " << frame;
        EXPECT_EQ(scene.H.Tasks<TovikEnemyButterflyTask>().size(), size_t(s.Butterflies)) << "frame " << frame;
        EXPECT_EQ(generator->LiveItems, s.Items);
        EXPECT_EQ(generator->LiveButterflies, s.Butterflies);
    }
    auto* first = scene.H.FindTask<TovikEnemyButterflyTask>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TypeId, 11);
    EXPECT_EQ(generator->NextTypeId, 13);
}

TEST(TovikEnemyGenerateTaskTest, StageTenKeepsTwentyButterfliesAliveAndRefillsOneEvery30Frames) {
    SceneMap map;
    map.Width = 64;
    map.Height = 36;
    ScoreAttackScene scene(map);
    Current().StageValue = 10;
    auto* generator = new TovikEnemyGenerateTask();
    EXPECT_EQ(generator->MaxButterflies, 20);
    // Runs the frames up to the generator's frame n.
    auto runThrough = [&](int n) { scene.H.RunUntil([&] { return generator->Frame > n; }, 1000); };

    runThrough(79);
    EXPECT_EQ(generator->State, TovikEnemyGenerateTask::FirstWave);
    EXPECT_EQ(generator->LiveButterflies, 19);
    runThrough(80);
    EXPECT_EQ(generator->State, TovikEnemyGenerateTask::Steady);
    EXPECT_EQ(generator->LiveButterflies, 20);

    auto butterflies = scene.H.Tasks<TovikEnemyButterflyTask>();
    for (int i = 0; i < 3; ++i)
        FeedAttack(butterflies[i]);
    struct Check {
        int Frame, Live;
    };
    const Check checks[] = {{81, 17}, {89, 17}, {90, 18}, {119, 18}, {120, 19}, {150, 20}, {180, 20}};
    for (const Check& c : checks) {
        runThrough(c.Frame);
        EXPECT_EQ(generator->LiveButterflies, c.Live) << "frame " << c.Frame;
        EXPECT_EQ(Alive<TovikEnemyButterflyTask>(scene.H).size(), size_t(c.Live)) << "frame " << c.Frame;
    }
}

TEST(TovikEnemyGenerateTaskTest, NinetyButterfliesOnEveryOtherStage) {
    ScoreAttackScene scene;
    for (int stage : {0, 11, 21, 22}) {
        Current().StageValue = stage;
        auto* generator = new TovikEnemyGenerateTask();
        EXPECT_EQ(generator->MaxButterflies, 90) << stage;
        generator->DeadFlag = 1;
    }
}

TEST(TovikEnemyGenerateTaskTest, SpawnPointsKeepClearOfSolidTilesAndOfEachOther) {
    SceneMap pillars = OpenMapWithPillars();
    SceneMap filled = pillars;
    for (uint8_t& code : filled.Ground)
        if (code == 0)
            code = 17;

    // The 20 butterflies of a stage-10 first wave and the pick-up, newest first.
    auto spawn = [](const SceneMap& map) {
        ScoreAttackScene scene(map);
        Current().StageValue = 10;
        auto* generator = new TovikEnemyGenerateTask();
        scene.Step(90);
        Points points;
        for (int k = 0; k < 21; ++k) {
            EXPECT_EQ(generator->HistoryUsed[k], 1);
            points.push_back({generator->HistoryX[k], generator->HistoryY[k]});
            for (int p = 0; p < TovikEnemyGenerateTask::ProbeCount; ++p) {
                int column = (generator->HistoryX[k] + generator->ProbeDX[p]) / 16;
                int row = (generator->HistoryY[k] + generator->ProbeDY[p]) / 16;
                EXPECT_NE(map.Ground[size_t(row) * map.Width + column], 16) << "spawn " << k << " probe " << p;
            }
        }
        EXPECT_EQ(generator->HistoryUsed[21], -1);
        return points;
    };
    Points onPillars = spawn(pillars);
    for (size_t i = 0; i < onPillars.size(); ++i)
        for (size_t j = i + 1; j < onPillars.size(); ++j)
            EXPECT_GE(Distance(onPillars[i].first, onPillars[i].second, onPillars[j].first, onPillars[j].second), 64.0)
                << i << " and " << j;
    // Other tiles do not reject a point: the same draws are taken on the map whose every free cell holds 17.
    EXPECT_EQ(spawn(filled), onPillars);
}

TEST(TovikEnemyGenerateTaskTest, PickUpsAppearHalfTheSmallerMapDimensionAwayFromThePlayer) {
    SceneMap map;
    map.Width = 64;
    map.Height = 32;
    ScoreAttackScene scene(map);
    PlayerX = 284;
    PlayerY = 184;
    auto* generator = new TovikEnemyGenerateTask();
    scene.Step(2);
    // The first wave places only the first pick-up; the steady state replaces each collected one.
    generator->State = TovikEnemyGenerateTask::Steady;
    for (int pickUp = 0; pickUp < 5; ++pickUp) {
        auto items = Alive<TovikItemTask>(scene.H);
        ASSERT_EQ(items.size(), 1u);
        TovikItemTask* item = items[0];
        EXPECT_GE(Distance(item->PosX, item->PosY, 300, 200), 256.0) << pickUp;
        FeedPlayerTouch(item);
        ASSERT_TRUE(scene.H.RunUntil([&] { return item->DeadFlag == 1; }, 20));
    }
}

TEST(TovikEnemyGenerateTaskTest, PickUpOnAMapTooSmallForItsDistanceRuleStillAppearsAsFarAsItCould) {
    // No point of this map's spawn area lies 256 pixels from the player's body centre (256, 232): the farthest,
    // the area's corner (64, 64), is 255.1 away.
    SceneMap map;
    map.Width = 32;
    map.Height = 32;
    ScoreAttackScene scene(map);
    PlayerX = 240;
    PlayerY = 216;
    new TovikEnemyGenerateTask();
    scene.Step(2);
    auto* item = scene.H.FindTask<TovikItemTask>();
    ASSERT_NE(item, nullptr);
    EXPECT_GT(Distance(item->PosX, item->PosY, 256, 232), 245.0);
    EXPECT_TRUE(scene.Step(10));
}

// A spawn area of one row, x 64..80 at y 64, with the rule asking for 72 pixels. With the body centre at
// (72.5, 135.4) no point is that far: the pick-up takes the farthest, the row's left end. A pixel lower every point
// is: the first draw stands.
TEST(TovikEnemyGenerateTaskTest, PickUpTakesTheFarthestPointOnlyWhenNoneMeetsTheDistanceFromTheBodyCentre) {
    SeedRandom(1);
    const int firstDraw = 64 + PickRandom(16);
    ASSERT_NE(firstDraw, 64);
    struct Case {
        double PlayerY;
        int X;
    };
    const Case cases[] = {{119.4, 64}, {120.4, firstDraw}};
    for (const Case& c : cases) {
        SceneMap map;
        map.Width = 9;
        map.Height = 11;
        ScoreAttackScene scene(map);
        PlayerX = 56.5;
        PlayerY = c.PlayerY;
        new TovikEnemyGenerateTask();
        scene.Step(2);
        auto* item = scene.H.FindTask<TovikItemTask>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->PosX, c.X) << c.PlayerY;
        EXPECT_EQ(item->PosY, 64) << c.PlayerY;
    }
}

// Where every try touches a solid tile, a butterfly stands where the 128th try fell: the frame-4 butterfly's
// tries are the pairs of draws after seeding with 4.
TEST(TovikEnemyGenerateTaskTest, OnASolidMapAButterflyTakesItsLastTry) {
    SceneMap map;
    map.Width = 32;
    map.Height = 24;
    map.Ground.assign(size_t(map.Width) * map.Height, 16);
    ScoreAttackScene scene(map);
    auto* generator = new TovikEnemyGenerateTask();
    scene.Step(5);
    ASSERT_EQ(generator->LiveButterflies, 1);
    SeedRandom(4);
    int x = 0, y = 0;
    for (int attempt = 0; attempt < 128; ++attempt) {
        x = 64 + PickRandom(generator->AreaRight - 64);
        y = 64 + PickRandom(generator->AreaBottom - 64);
    }
    EXPECT_EQ(generator->HistoryX[0], x);
    EXPECT_EQ(generator->HistoryY[0], y);
    auto* butterfly = scene.H.FindTask<TovikEnemyButterflyTask>();
    ASSERT_NE(butterfly, nullptr);
    EXPECT_EQ(int(butterfly->PosX), x);
}

TEST(TovikEnemyGenerateTaskTest, AMapSmallerThanTheSpawnMarginsSpawnsAtTheAreaCorner) {
    SceneMap map;
    map.Width = 6;
    map.Height = 8;
    ScoreAttackScene scene(map);
    auto* generator = new TovikEnemyGenerateTask();
    scene.Step(9);
    EXPECT_EQ(generator->LiveItems, 1);
    EXPECT_EQ(generator->LiveButterflies, 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(generator->HistoryX[k], 64) << k;
        EXPECT_EQ(generator->HistoryY[k], 64) << k;
    }
}
