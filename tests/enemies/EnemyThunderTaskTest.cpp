// Lightning bolts, their sparks and the electric wave in water, through the real frame loop on a small map.
#include "enemies/EnemyThunderTask.h"
#include "enemies/EnemyThunderSmallTask.h"
#include "enemies/EnemyThunderWaterRunTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "screens/BlackOutOffTask.h"
#include "tests/core/TestTasks.h"
#include "tests/enemies/ShotMap.h"
#include "tests/enemies/StageEnemyFixture.h"
#include "tests/gimmicks/GimmickScene.h"
#include "tests/harness/Harness.h"

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <set>
#include <utility>

namespace {
constexpr int MapW = 64, MapH = 40;
constexpr int WaterLayer = 3;

// Columns 0..19: ground at row 15 (y 240). Columns 20..29: water in layer 3 at rows 14..16 (y 224..271) over
// ground at row 17 (y 272). Columns 30 and on: nothing under the view.
class EnemyThunderTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string ground = EmptyTiles(MapW, MapH), water = EmptyTiles(MapW, MapH);
        for (int col = 0; col < 20; ++col)
            SetCell(ground, MapW, col, 15, 5);
        for (int col = 20; col < 30; ++col) {
            SetCell(ground, MapW, col, 17, 16);
            for (int row = 14; row <= 16; ++row)
                SetCell(water, MapW, col, row, 168);
        }
        std::string empty = EmptyTiles(MapW, MapH);
        WriteShotMap(h, "marsh", MapW, MapH, {{ground, 20}, {empty, 21}, {empty, 22}, {water, 12}});
        h.Start();
        h.StartMapScene("./map/marsh.txt", false);
        ASSERT_TRUE(Current().Valid);
        ASSERT_EQ(Current().LayerCount, 4);
    }

    Harness h;
};

struct Cell {
    int Dx, Dy;
    auto operator<=>(const Cell&) const = default;
};

// The wave's live cells relative to its start, with their generations.
std::map<Cell, int> WaveCells(const Harness& h, int x0, int y0) {
    std::map<Cell, int> cells;
    for (auto* cell : h.Tasks<EnemyThunderWaterRunTask>())
        if (!cell->DeadFlag) {
            // Every cell sits exactly on the 16-px grid of its start.
            EXPECT_EQ((int(cell->PosX) - x0) % 16, 0) << cell->PosX;
            EXPECT_EQ((int(cell->PosY) - y0) % 16, 0) << cell->PosY;
            cells[{(int(cell->PosX) - x0) / 16, (int(cell->PosY) - y0) / 16}] = cell->Generation;
        }
    return cells;
}
} // namespace

TEST_F(EnemyThunderTaskTest, BoltComesOutOfTheStingerAndHurtsOnlyBelowItsTopLine) {
    auto* bolt = new EnemyThunderTask(100, 40, -1);
    EXPECT_EQ(bolt->Top, 86);
    EXPECT_EQ(bolt->PosY, 38.0);
    EXPECT_EQ(bolt->TaskTable, TableEnemyShot);
    EXPECT_EQ(bolt->DrawLayer, 9);
    EXPECT_EQ(bolt->Power, 2);
    struct Step {
        double PosY;
        int HitY, HitH, SrcX;
        uint8_t Flip;
    };
    // Its head starts 48 px above the top line and falls 6 a frame; the box runs from the line to the foot.
    const Step steps[] = {{44, 42, 0, 16, 0},  {50, 36, 6, 32, 0},  {56, 30, 12, 48, 0}, {62, 24, 18, 0, 1},
                          {68, 18, 24, 16, 1}, {74, 12, 30, 32, 1}, {80, 6, 36, 48, 1},  {86, 6, 36, 0, 0}};
    for (const Step& s : steps) {
        h.RunFrames(1);
        EXPECT_EQ(bolt->PosY, s.PosY);
        EXPECT_EQ(bolt->HitX, 6);
        EXPECT_EQ(bolt->HitW, 4);
        EXPECT_EQ(bolt->HitY, s.HitY) << s.PosY;
        EXPECT_EQ(bolt->HitH, s.HitH) << s.PosY;
        EXPECT_EQ(bolt->SrcX, s.SrcX) << s.PosY;
        EXPECT_EQ(bolt->Flip, s.Flip) << s.PosY;
    }
}

TEST_F(EnemyThunderTaskTest, BoltStrikesTilesOnTheGridAndSolidBoxesWhereItMeetsThem) {
    ASSERT_GT(AddSolidBox(390, 150, 430, 170, BoxSolid, 0, 0), 0);
    struct Case {
        int X;
        int StrikeFrame, ImpactY, DeathFrame;
    };
    // The foot is at 80 + 6n after n frames.
    const Case cases[] = {
        {100, 27, 240, 34}, // foot 242 in a tile of row 15: on the tile's top edge
        {400, 12, 152, 20}, // foot 152 inside the box: right there
    };
    for (const Case& c : cases) {
        auto* bolt = new EnemyThunderTask(c.X, 40, -1);
        h.RunFrames(c.StrikeFrame - 1);
        EXPECT_EQ(bolt->ImpactY, EnemyThunderTask::NoImpact) << c.X;
        h.RunFrames(1);
        EXPECT_EQ(bolt->ImpactY, c.ImpactY) << c.X;
        EXPECT_EQ(bolt->ImpactFrame, c.StrikeFrame - 1);
        h.RunFrames(1);
        EXPECT_EQ(bolt->HitY, 6);
        EXPECT_EQ(bolt->HitH, c.ImpactY - int(bolt->PosY + 6)) << "cut at the impact";
        h.RunFrames(c.DeathFrame - c.StrikeFrame - 2);
        EXPECT_FALSE(bolt->DeadFlag);
        h.RunFrames(1);
        EXPECT_TRUE(bolt->DeadFlag) << "once its head passes the impact";
        h.RunFrames(20);
    }
}

TEST_F(EnemyThunderTaskTest, BoltEndsInSparksOnGroundInAWaveInWaterAndInNothingOverAPit) {
    struct Case {
        int X, Water;
        int ImpactY;
        size_t Sparks, Waves;
    };
    const Case cases[] = {
        {100, WaterLayer, 240, 4, 0}, // dry ground
        {340, WaterLayer, 224, 0, 1}, // the water's top row
        {340, -1, 272, 4, 0},         // no water layer: through the water onto the ground under it
        {340, 7, 272, 4, 0},          // a layer the map does not have counts as none
        {500, WaterLayer, EnemyThunderTask::NoImpact, 0, 0},
    };
    for (const Case& c : cases) {
        auto* bolt = new EnemyThunderTask(c.X, 40, c.Water);
        size_t sparks = 0, waves = 0;
        for (int n = 0; n < 60 && !bolt->DeadFlag; ++n) {
            h.RunFrames(1);
            sparks = std::max(sparks, h.Tasks<EnemyThunderSmallTask>().size());
            waves = std::max(waves, h.Tasks<EnemyThunderWaterRunTask>().size());
        }
        ASSERT_TRUE(bolt->DeadFlag) << c.X;
        EXPECT_EQ(bolt->ImpactY, c.ImpactY) << c.X << " " << c.Water;
        EXPECT_EQ(bolt->WaterHit, c.Waves > 0 ? 1 : 0);
        EXPECT_EQ(sparks, c.Sparks) << c.X << " " << c.Water;
        EXPECT_EQ(waves > 0 ? 1u : 0u, c.Waves) << c.X << " " << c.Water;
        ClearEnemyShots = 1;
        h.RunFrames(10); // the wave goes at once, sparks fly their 8 frames
        ClearEnemyShots = 0;
    }
}

TEST_F(EnemyThunderTaskTest, SparksAndTheWaveStartThreeFramesAfterTheStrike) {
    struct Case {
        int X;
        int StrikeFrame;
    };
    const Case cases[] = {{100, 27}, {340, 24}};
    for (const Case& c : cases) {
        auto* bolt = new EnemyThunderTask(c.X, 40, WaterLayer);
        h.RunFrames(c.StrikeFrame + 2);
        EXPECT_TRUE(h.Tasks<EnemyThunderSmallTask>().empty());
        EXPECT_TRUE(h.Tasks<EnemyThunderWaterRunTask>().empty());
        h.RunFrames(1);
        if (bolt->WaterHit) {
            auto wave = h.Tasks<EnemyThunderWaterRunTask>();
            ASSERT_EQ(wave.size(), 1u);
            EXPECT_EQ(wave[0]->PosX, c.X + 8.0);
            EXPECT_EQ(wave[0]->PosY, 232.0);
            EXPECT_EQ(wave[0]->MaxGeneration, 9);
            EXPECT_EQ(wave[0]->LayerIndex, WaterLayer);
            EXPECT_EQ(wave[0]->DrawLayer, 11) << "just in front of the water's list 12";
        } else {
            auto sparks = h.Tasks<EnemyThunderSmallTask>();
            ASSERT_EQ(sparks.size(), 4u);
            const uint8_t mirrors[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(sparks[i]->Flip, mirrors[i][0]);
                EXPECT_EQ(sparks[i]->MirrorY, mirrors[i][1]);
                // Filed behind the bolt, each has made its first move already.
                EXPECT_EQ(sparks[i]->PosX, c.X + (mirrors[i][0] ? -4.0 : 4.0));
                EXPECT_EQ(sparks[i]->PosY, 232.0 + (mirrors[i][1] ? -4.0 : 4.0));
            }
        }
        ClearEnemyShots = 1;
        h.RunFrames(10);
        ClearEnemyShots = 0;
    }
}

TEST_F(EnemyThunderTaskTest, SparkFlies32PixelsAlongItsStreakAndIsGone) {
    struct Case {
        uint8_t MirrorX, MirrorY;
        int HitY, HitH;
        double EndX, EndY;
    };
    const Case cases[] = {
        {1, 1, 3, 10, 68.0, 68.0},
        {0, 1, 13, -10, 132.0, 68.0},
        {1, 0, 13, -10, 68.0, 132.0},
        {0, 0, 3, 10, 132.0, 132.0},
    };
    for (const Case& c : cases) {
        auto* spark = new EnemyThunderSmallTask(100, 100, c.MirrorX, c.MirrorY);
        EXPECT_EQ(spark->HitShape, ShapeSegment);
        EXPECT_EQ(spark->HitX, 3);
        EXPECT_EQ(spark->HitW, 10);
        EXPECT_EQ(spark->HitY, c.HitY);
        EXPECT_EQ(spark->HitH, c.HitH);
        EXPECT_EQ(spark->DrawLayer, 10);
        const int srcX[8] = {64, 80, 96, 112, 64, 80, 96, 112};
        for (int n = 0; n < 8; ++n) {
            h.RunFrames(1);
            EXPECT_EQ(spark->SrcX, srcX[n]);
        }
        EXPECT_EQ(spark->PosX, c.EndX);
        EXPECT_EQ(spark->PosY, c.EndY);
        EXPECT_FALSE(spark->DeadFlag);
        h.RunFrames(1);
        EXPECT_TRUE(spark->DeadFlag);
    }
}

TEST_F(EnemyThunderTaskTest, WaveCoversEveryCellBesideAndBelowItsStartOneGenerationAtATime) {
    struct Case {
        int MaxGeneration;
        size_t Cells;
    };
    const Case cases[] = {{0, 1}, {3, 28}, {9, 190}};
    for (const Case& c : cases) {
        new EnemyThunderWaterRunTask(512, 40, 0, 0, WaterLayer, c.MaxGeneration);
        // A generation is born every second frame and every cell lives 41: all are there at once after 2g + 1.
        h.RunFrames(2 * c.MaxGeneration + 1);
        auto cells = WaveCells(h, 512, 40);
        EXPECT_EQ(cells.size(), c.Cells) << c.MaxGeneration;
        for (int dy = 0; dy <= c.MaxGeneration; ++dy)
            for (int dx = -c.MaxGeneration; dx <= c.MaxGeneration; ++dx) {
                auto found = cells.find({dx, dy});
                ASSERT_NE(found, cells.end()) << dx << "," << dy;
                EXPECT_EQ(found->second, std::max(std::abs(dx), dy)) << dx << "," << dy;
            }
        h.RunFrames(1);
        EXPECT_EQ(WaveCells(h, 512, 40).size(), c.Cells) << "and it spreads no further";
        ClearEnemyShots = 1;
        h.RunFrames(2);
        ClearEnemyShots = 0;
        EXPECT_TRUE(h.Tasks<EnemyThunderWaterRunTask>().empty());
    }
}

TEST_F(EnemyThunderTaskTest, WaveAtTheBottomOfTheMapLosesTheCellsBelowItAndReachesEitherSide) {
    // Started in the bottom row next to the left or the right edge: a cell goes once its centre lies more than
    // 16 px outside the map. From (30, 626) the cells at x -18 and y 658 are the first just past that; from
    // (994, 626) the cell at x 1042.
    struct Start {
        int X, Y;
        int FirstDx, LastDx;
    };
    const Start starts[] = {{24, MapH * 16 - 8, -2, 3},
                            {30, MapH * 16 - 14, -2, 3},
                            {MapW * 16 - 24, MapH * 16 - 8, -3, 2},
                            {MapW * 16 - 30, MapH * 16 - 14, -3, 2}};
    for (const Start& start : starts) {
        SCOPED_TRACE(testing::Message() << start.X << "," << start.Y);
        new EnemyThunderWaterRunTask(start.X, start.Y, 0, 0, WaterLayer, 3);
        h.RunFrames(12);
        auto cells = WaveCells(h, start.X, start.Y);
        std::set<Cell> expected;
        for (int dx = start.FirstDx; dx <= start.LastDx; ++dx)
            for (int dy = 0; dy <= 1; ++dy)
                expected.insert({dx, dy});
        std::set<Cell> found;
        for (auto& [cell, generation] : cells)
            found.insert(cell);
        EXPECT_EQ(found.size(), expected.size());
        EXPECT_TRUE(found == expected);
        ClearEnemyShots = 1;
        h.RunFrames(2);
        ClearEnemyShots = 0;
    }
}

TEST_F(EnemyThunderTaskTest, WaveCellStopsHurtingFourFramesBeforeItVanishes) {
    auto* player = new ShapeTask(TablePlayer, 190, 190, ShapeBox, 0, 0, 20, 20);
    auto* cell = new EnemyThunderWaterRunTask(200, 200, 0, 0, WaterLayer, 0);
    auto hurtThisFrame = [&] {
        player->Hits[0] = HitRecord{};
        h.RunFrames(1);
        return player->Hits[0].Kind == HitKindEnemyShot && player->Hits[0].Power == 2;
    };
    for (int n = 1; n <= 37; ++n)
        ASSERT_TRUE(hurtThisFrame()) << n;
    EXPECT_EQ(cell->Alpha, 128);
    for (int n = 38; n <= 41; ++n) {
        EXPECT_FALSE(hurtThisFrame()) << n;
        EXPECT_FALSE(cell->DeadFlag) << n;
    }
    EXPECT_EQ(cell->Alpha, 0);
    h.RunFrames(1);
    EXPECT_TRUE(cell->DeadFlag);
    player->DeadFlag = 1;
}

TEST_F(EnemyThunderTaskTest, WaveCellFadesTurnsAndFlickers) {
    auto* cell = new EnemyThunderWaterRunTask(200, 200, 0, 0, WaterLayer, 0);
    const double quarter = std::numbers::pi / 2;
    for (int frame = 0; frame <= 40; ++frame) {
        h.RunFrames(1);
        int alpha = frame > 32 ? std::min(255, (40 - frame) * 32) : 255;
        EXPECT_EQ(cell->Alpha, alpha) << frame;
        EXPECT_DOUBLE_EQ(cell->Angle, quarter * (frame / 5 + 1)) << frame;
        EXPECT_EQ(cell->SrcY, frame / 3 % 2 ? 96 : 80) << frame;
    }
}

TEST_F(EnemyThunderTaskTest, WaveDrawsInFrontOfItsWaterLayerOrAtTheFrontWithoutOne) {
    struct Case {
        int Layer, DrawLayer;
    };
    const Case cases[] = {{WaterLayer, 11}, {0, 19}, {9, 1}, {-1, 1}};
    for (const Case& c : cases) {
        auto* cell = new EnemyThunderWaterRunTask(200, 200, 0, 0, c.Layer, 0);
        EXPECT_EQ(cell->DrawLayer, c.DrawLayer) << c.Layer;
        EXPECT_EQ(cell->TaskTable, TableEnemyShot);
        cell->DeadFlag = 1;
    }
}

TEST_F(EnemyThunderTaskTest, ClearedShotsEndTheWaveBeforeItSpreads) {
    new EnemyThunderWaterRunTask(300, 100, 0, 0, WaterLayer, 9);
    h.RunFrames(1);
    ClearEnemyShots = 1;
    h.RunFrames(3);
    EXPECT_TRUE(h.Tasks<EnemyThunderWaterRunTask>().empty());
}

TEST_F(EnemyThunderTaskTest, LargestWaveKeepsToTheShotTableAndAsksForNoMoreRoom) {
    // The slam of the waterfall boss: 703 cells would be needed at once.
    new EnemyThunderWaterRunTask(512, 24, 0, 0, WaterLayer, 18);
    int most = 0;
    for (int n = 0; n < 60; ++n) {
        h.RunFrames(1);
        most = std::max(most, TaskCounts[TableEnemyShot]);
    }
    EXPECT_EQ(most, TaskTableSize);
    EXPECT_EQ(RefusedTaskCount(), 0u);
    h.RunFrames(60);
    EXPECT_TRUE(h.Tasks<EnemyThunderWaterRunTask>().empty());
}

TEST_F(EnemyThunderTaskTest, BoltStrikesALedgeThatEitherOfItsTwoProbesMeets) {
    // A ledge of one tile, x 480..495 at y 160, with nothing below it; the probes are 6 and 10 px right of x.
    Current().Layers[0].Tiles[10 * MapW + 30] = 16;
    struct Case {
        int X;
        bool Strikes;
    } cases[] = {{489, true}, {490, false}, {470, true}, {469, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        auto* bolt = new EnemyThunderTask(c.X, 40, -1);
        h.RunFrames(20);
        EXPECT_EQ(bolt->ImpactY, c.Strikes ? 160 : EnemyThunderTask::NoImpact);
        h.RunFrames(40);
    }
}

TEST_F(EnemyThunderTaskTest, WaveCellHurtsThroughItsTwelvePixelBox) {
    struct Case {
        int X, Y; // of a 10 x 10 player body; the cell's box spans 194..206 both ways
        bool Hurts;
    } cases[] = {{205, 195, true},  {206, 195, false}, {195, 205, true},
                 {195, 206, false}, {185, 195, true},  {184, 195, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        auto* player = new ShapeTask(TablePlayer, c.X, c.Y, ShapeBox, 0, 0, 10, 10);
        new EnemyThunderWaterRunTask(200, 200, 0, 0, WaterLayer, 0);
        h.RunFrames(2);
        EXPECT_EQ(player->Hits[0].Kind == HitKindEnemyShot, c.Hurts);
        player->DeadFlag = 1;
        ClearEnemyShots = 1;
        h.RunFrames(2);
        ClearEnemyShots = 0;
    }
}

namespace {
// The thunder fixture with a common sheet whose every pixel names its source; the map's layers draw nothing, so
// the picture is black but for the shots.
class EnemyThunderDrawingTest : public EnemyThunderTaskTest {
protected:
    void SetUp() override {
        StageEnemyFixture::WriteCoordinateSheet(h, "common");
        EnemyThunderTaskTest::SetUp();
        for (BlackOutOffTask* fade : h.Tasks<BlackOutOffTask>())
            fade->DeadFlag = 1;
        ASSERT_EQ(ScrollX, 0);
        ASSERT_EQ(ScrollY, 0);
    }
};

constexpr uint32_t Black = 0xFF000000u;
using StageEnemyFixture::SheetPixel;

// A texel drawn additively at parameter p over black, as the compositor rounds it.
uint32_t AddedOverBlack(uint32_t texel, uint32_t p) {
    auto div255 = [](uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    uint32_t out = Black;
    for (int shift : {16, 8, 0})
        out |= std::min(255u, div255((texel >> shift & 0xFF) * p)) << shift;
    return out;
}
} // namespace

TEST_F(EnemyThunderDrawingTest, BoltShowsBetweenItsTopLineAndItsImpactUnderAFlashAtEachEnd) {
    // Dropped at x 100 below a stinger at y 40: top line 86, head at 38 + 6n after n frames, sprite x 16 (n mod 4)
    // mirrored in every second run of four; it strikes the ground at y 240 on frame 27 and dies after frame 33.
    // The flash (64 or 96 by turns every three frames, 208) stands 8 px left of the bolt and 16 px above its line.
    auto* bolt = new EnemyThunderTask(100, 40, -1);
    struct Probe {
        int Frames; // run so far
        int X, Y;
        uint32_t Colour;
    };
    const Probe probes[] = {
        {1, 92, 70, SheetPixel(64, 208)},
        {1, 123, 101, SheetPixel(95, 239)},
        {1, 91, 80, Black},
        {1, 124, 80, Black},
        {1, 100, 102, Black},
        {3, 92, 70, SheetPixel(96, 208)},
        {3, 100, 102, SheetPixel(48, 254)},
        {3, 115, 103, SheetPixel(63, 255)},
        {3, 100, 104, Black},
        {4, 100, 105, SheetPixel(15, 251)},
        {4, 115, 109, SheetPixel(0, 255)},
        {6, 100, 70, SheetPixel(72, 208)},
        {15, 100, 128, SheetPixel(63, 208)},
        {15, 115, 175, SheetPixel(48, 255)},
        {15, 99, 150, Black},
        {15, 116, 150, Black},
        {15, 100, 100, Black},
        {15, 100, 176, Black},
        {26, 100, 230, SheetPixel(32, 244)},
        {26, 100, 239, SheetPixel(32, 253)},
        {27, 92, 224, SheetPixel(96, 208)},
        {27, 123, 255, SheetPixel(127, 239)},
        {27, 124, 230, Black},
        {27, 100, 256, Black},
        {30, 100, 224, SheetPixel(72, 208)},
        {33, 100, 236, SheetPixel(104, 220)},

        {33, 100, 256, Black},
        {33, 115, 283, Black},
        {33, 91, 238, Black},
    };
    int run = 0;
    for (const Probe& p : probes) {
        h.RunFrames(p.Frames - run);
        run = p.Frames;
        ASSERT_FALSE(bolt->DeadFlag) << p.Frames;
        EXPECT_EQ(h.Pixel(p.X, p.Y), p.Colour) << "after " << p.Frames << " at " << p.X << "," << p.Y;
    }
    h.RunFrames(1);
    EXPECT_TRUE(bolt->DeadFlag);
    ClearEnemyShots = 1;
    h.RunFrames(10);
    ClearEnemyShots = 0;
}

TEST_F(EnemyThunderDrawingTest, SparkShowsItsSixteenPixelSpriteMirroredByItsTwoFlags) {
    struct Case {
        int X;
        uint8_t MirrorX, MirrorY;
    };
    const Case cases[] = {{100, 0, 0}, {200, 1, 0}, {300, 0, 1}, {400, 1, 1}};
    for (const Case& c : cases)
        new EnemyThunderSmallTask(c.X, 100, c.MirrorX, c.MirrorY);
    h.RunFrames(1); // one step of 4 px, sprite x 64
    for (const Case& c : cases) {
        const int left = c.X + (c.MirrorX ? -4 : 4), top = c.MirrorY ? 96 : 104;
        for (auto [dx, dy] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}, {5, 9}}) {
            const uint32_t texel = SheetPixel(64 + (c.MirrorX ? 15 - dx : dx), 240 + (c.MirrorY ? 15 - dy : dy));
            EXPECT_EQ(h.Pixel(left + dx, top + dy), texel) << c.X << ": " << dx << "," << dy;
        }
        EXPECT_EQ(h.Pixel(left - 1, top + 5), Black) << c.X;
        EXPECT_EQ(h.Pixel(left + 16, top + 5), Black) << c.X;
        EXPECT_EQ(h.Pixel(left + 5, top - 1), Black) << c.X;
        EXPECT_EQ(h.Pixel(left + 5, top + 16), Black) << c.X;
    }
}

TEST_F(EnemyThunderDrawingTest, WaveCellGlowsAsItsTurnedSpriteAndFadesAdditively) {
    auto* cell = new EnemyThunderWaterRunTask(200, 200, 0, 0, WaterLayer, 0);
    struct Look {
        int Frames;
        int Quarter;    // turns by a quarter every five frames from its first
        int SrcY;       // 80 or 96 by turns every three frames
        uint32_t Alpha; // 255 until frame 32, then 32 less a frame
    };
    const Look looks[] = {{1, 1, 80, 255}, {4, 1, 96, 255}, {7, 2, 80, 255}, {34, 3, 96, 224}, {39, 0, 80, 64}};
    int run = 0;
    for (const Look& l : looks) {
        h.RunFrames(l.Frames - run);
        run = l.Frames;
        ASSERT_FALSE(cell->DeadFlag);
        // The pixel at (dx, dy) from the centre shows the texel the quarter turn brings there.
        auto texel = [&](int dx, int dy) {
            int u = dx + 8, v = dy + 8;
            if (l.Quarter == 1)
                u = dy + 8, v = 7 - dx;
            else if (l.Quarter == 2)
                u = 7 - dx, v = 7 - dy;
            else if (l.Quarter == 3)
                u = 7 - dy, v = dx + 8;
            return AddedOverBlack(SheetPixel(240 + u, l.SrcY + v), l.Alpha);
        };
        for (auto [dx, dy] : {std::pair{-8, -8}, {7, -8}, {-8, 7}, {7, 7}, {2, -5}})
            EXPECT_EQ(h.Pixel(200 + dx, 200 + dy), texel(dx, dy)) << l.Frames << ": " << dx << "," << dy;
        for (auto [dx, dy] : {std::pair{-9, 0}, {8, 0}, {0, -9}, {0, 8}})
            EXPECT_EQ(h.Pixel(200 + dx, 200 + dy), Black) << l.Frames << ": " << dx << "," << dy;
    }
}

// Black texels of its sprite let what is behind it show through.
TEST(EnemyThunderSmallDrawing, SparkIsSeeThroughWhereItsSpriteIsBlack) {
    Harness h;
    WriteCoordinateSheet(h, "common", 256, 256, {{69, 249}});
    WriteShotMap(h, "plain", MapW, MapH, {{EmptyTiles(MapW, MapH), 20}});
    h.Start();
    h.StartMapScene("./map/plain.txt", false);
    for (BlackOutOffTask* fade : h.Tasks<BlackOutOffTask>())
        fade->DeadFlag = 1;
    auto* backdrop = new Backdrop(40, 60, 80);
    new EnemyThunderSmallTask(100, 100, 0, 0);
    h.RunFrames(1); // at (104, 104), sprite (64, 240)
    ASSERT_EQ(ScrollX, 0);
    ASSERT_EQ(ScrollY, 0);
    EXPECT_EQ(h.Pixel(104 + 5, 104 + 9), backdrop->Colour);
    EXPECT_EQ(h.Pixel(104 + 6, 104 + 9), SheetTexel(70, 249));
}
