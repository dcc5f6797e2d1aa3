// Bullets against the tiles and solid boxes of a small map, driven through the real frame loop.
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/SolidBox.h"
#include "effects/SmallSmokeEffectTask.h"
#include "enemies/EnemyArchBulletTask.h"
#include "enemies/EnemyBulletTask.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace {
// With 16-px tiles (column 20 covers x 320..335), the map spans 512 x 288 px.
constexpr int MapW = 32, MapH = 18;
constexpr double Pi = std::numbers::pi;

// Layer 0: a wall of code 16 at column 20 (x 320..335), a column of code 5 at column 15 (x 240..255) that
// blocks movement but not bullets, and a floor on the last row.
std::string WallsLayer() {
    // One byte per tile, row-major at row * MapW + col; a zero byte is an empty tile.
    std::string tiles(MapW * MapH, '\0');
    for (int row = 0; row < MapH; ++row) {
        tiles[size_t(row) * MapW + 20] = char(16);
        tiles[size_t(row) * MapW + 15] = char(5);
    }
    // The last row covers y 272..287, the floor the arched bullet lands on.
    for (int col = 0; col < MapW; ++col)
        tiles[size_t(MapH - 1) * MapW + col] = char(16);
    return tiles;
}

class EnemyBulletWallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.WriteDataFile("map/walls.txt", "11,32,18,0,-1,\n"
                                         "1,walls,0,0,64,64,\n"
                                         "0,\n"
                                         "0,0,\n"
                                         "1,20,\n"
                                         "chips,walls,20,32,18,12,0,\n");
        h.WriteDataFile("map/walls.lyr", WallsLayer());
        h.Start();
        // Valid confirms the map loaded; every test depends on its tiles.
        h.StartMapScene("./map/walls.txt", false);
        ASSERT_TRUE(Current().Valid);
    }

    // Runs frames until the bullet is dead (it stays in its table until the next sweep); its x then.
    double RunUntilDead(Character* bullet, int maxFrames) {
        // DeadFlag is checked after each whole frame, so the returned x is the position in which
        // the bullet ended.
        for (int n = 0; n < maxFrames; ++n) {
            h.RunFrames(1);
            if (bullet->DeadFlag)
                return bullet->PosX;
        }
        ADD_FAILURE() << "the bullet is still flying";
        return -1.0;
    }

    Harness h;
};
} // namespace

TEST_F(EnemyBulletWallsTest, BulletFliesThroughOtherTilesAndEndsOnTheFirstSolidTileWithASmokePuff) {
    // Flying right at 3 px a frame from x 200, it crosses the code-5 column at 240..255 and must
    // stop within one step of the wall's edge at 320.
    auto* bullet = new EnemyBulletTask(200, 100, 3.0, 0, 0, Pi / 2);
    double x = RunUntilDead(bullet, 60);
    EXPECT_GE(x, 320.0);
    EXPECT_LT(x, 323.0);
    EXPECT_EQ(h.Tasks<SmallSmokeEffectTask>().size(), 1u);
}

TEST_F(EnemyBulletWallsTest, BulletByAngleInsideASolidBoxEndsAtOnceButAnAimedOneCrossesItsOwnBox) {
    // The own box encloses the start (100, 100); the other box, at 170..190, lies on the path to
    // the right.
    int own = AddSolidBox(90, 90, 130, 110, BoxSolid, 0, 0);
    int other = AddSolidBox(170, 90, 190, 110, BoxSolid, 0, 0);
    ASSERT_GT(own, 0);
    ASSERT_GT(other, 0);

    auto* byAngle = new EnemyBulletTask(100, 100, 2.0, 0, 0, Pi / 2);
    // StartBox holds the negated index of the box the bullet started in; a bullet fired by angle
    // of kind 0 keeps none, so its own box stops it.
    EXPECT_EQ(byAngle->StartBox, EnemyBulletTask::NoStartBox);
    auto* aimed = new EnemyBulletTask(100, 100, 300, 100, 2.0, 0, 0);
    EXPECT_EQ(aimed->StartBox, -own);
    auto* kind10 = new EnemyBulletTask(100, 100, 2.0, 10, 0, Pi / 2);
    EXPECT_EQ(kind10->StartBox, -own) << "kinds 10 and 11 fired by angle may leave their box too";

    h.RunFrames(1);
    EXPECT_TRUE(byAngle->DeadFlag);
    EXPECT_FALSE(aimed->DeadFlag);
    EXPECT_FALSE(kind10->DeadFlag);
    EXPECT_EQ(h.Tasks<SmallSmokeEffectTask>().size(), 1u);

    // Leaving its own box at x 130, the aimed bullet moves 2 px a frame until the other box's left
    // edge at 170.
    double x = RunUntilDead(aimed, 60);
    EXPECT_GE(x, 170.0) << "stopped by the other box";
    EXPECT_LT(x, 172.0);
}

TEST_F(EnemyBulletWallsTest, BoxOfAStunnedEnemyNeverStopsABullet) {
    // A set-aside box lies on the path at 150..170 and is ignored, so the bullet flies on to the
    // wall at 320.
    AddSolidBox(150, 90, 170, 110, BoxSetAside, 0, 0);
    auto* bullet = new EnemyBulletTask(100, 100, 3.0, 1, 0, Pi / 2);
    double x = RunUntilDead(bullet, 80);
    EXPECT_GE(x, 320.0) << "it reaches the wall";
}

TEST_F(EnemyBulletWallsTest, ClearEnemyShotsEndsTheBulletsAtTheirNextUpdate) {
    auto* a = new EnemyBulletTask(100, 100, 1.0, 0, 0, 0.0);
    auto* b = new EnemyArchBulletTask(60, 200, 100.0, 200.0, -3.0, 0.2, 6.0);
    // Two frames of flight first, so both bullets are alive and moving when the flag is raised;
    // one more frame then ends both, each with a smoke puff.
    h.RunFrames(2);
    EXPECT_FALSE(a->DeadFlag);
    EXPECT_FALSE(b->DeadFlag);
    ClearEnemyShots = 1;
    h.RunFrames(1);
    EXPECT_TRUE(a->DeadFlag);
    EXPECT_TRUE(b->DeadFlag);
    EXPECT_EQ(h.Tasks<SmallSmokeEffectTask>().size(), 2u);
}

TEST_F(EnemyBulletWallsTest, ArchedBulletEndsOnAnySolidTileAndOnTheFloor) {
    // Thrown up from (200, 200) toward (280, 272), the top of the floor row, the lob rises and
    // falls until a solid tile ends it.
    auto* lob = new EnemyArchBulletTask(200, 200, 280.0, 272.0, -4.0, 0.2, 6.0);
    RunUntilDead(lob, 200);
    EXPECT_GE(lob->PosY, 272.0) << "it comes down on the floor";
    EXPECT_EQ(h.Tasks<SmallSmokeEffectTask>().size(), 1u);
}
