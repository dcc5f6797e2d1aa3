/*
 * Tests the explosion effect's animation. A small explosion steps through seven sheet cells. A big
 * one first flickers between two row offsets, then plays the same cells and leaves a smoke puff in
 * the effect table. PlayOut calls UpdateAll until DeadFlag is set, records the cell shown after
 * each live update and can also record whether the explosion was in the draw list.
 */
#include "effects/ExplodeEffectTask.h"
#include "effects/SmallSmokeEffectTask.h"

#include "core/Sheets.h"
#include "tests/core/TestTasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Cell {
    int x, y, rowOffset;
    // The defaulted == lets whole vectors of cells be compared in one expectation.
    bool operator==(const Cell&) const = default;
};

// The cell shown after each update until the explosion ends.
std::vector<Cell> PlayOut(ExplodeEffectTask* explosion, std::vector<bool>* drawn = nullptr) {
    std::vector<Cell> cells;
    for (int frame = 0; frame < 200; ++frame) {
        UpdateAll();
        if (drawn)
            drawn->push_back(InDrawList(explosion));
        // The update that kills it adds no cell, so the list holds only the live frames.
        if (explosion->DeadFlag)
            break;
        cells.push_back({explosion->SrcX, explosion->SrcY, explosion->RowOffset});
    }
    return cells;
}

} // namespace

class ExplodeEffectTaskTest : public TaskTest {};

TEST_F(ExplodeEffectTaskTest, SmallExplosionShowsSevenCellsOnSixteenFrames) {
    auto* explosion = new ExplodeEffectTask(200, 100, 0, 12);
    EXPECT_EQ(explosion->TaskTable, TableGeneral);
    EXPECT_EQ(explosion->DrawLayer, 12);
    EXPECT_EQ(explosion->TypeId, -1);
    EXPECT_EQ(explosion->Persistent, 1);
    EXPECT_EQ(explosion->Graphic, EffectSheet);
    EXPECT_EQ(explosion->StartDelay, 4);
    EXPECT_EQ(explosion->StepPeriod, 2);

    std::vector<bool> drawn;
    std::vector<Cell> cells = PlayOut(explosion, &drawn);
    // The first cell lasts StartDelay = 4 updates and each later cell lasts StepPeriod = 2, giving
    // 4 + 6 * 2 = 16 entries. Cells sit 80 px apart, four to a row, then wrap to y 176.
    const std::vector<Cell> expected = {
        {0, 96, 0},   {0, 96, 0},   {0, 96, 0},  {0, 96, 0},  {80, 96, 0},  {80, 96, 0},  {160, 96, 0},  {160, 96, 0},
        {240, 96, 0}, {240, 96, 0}, {0, 176, 0}, {0, 176, 0}, {80, 176, 0}, {80, 176, 0}, {160, 176, 0}, {160, 176, 0},
    };
    EXPECT_EQ(cells, expected);
    // Sixteen live updates plus the update that kills it.
    ASSERT_EQ(drawn.size(), 17u);
    EXPECT_FALSE(drawn.back()) << "the update that ends it does not draw it";
    EXPECT_EQ(TaskCounts[TableEffect], 0) << "a small explosion leaves no smoke";
}

TEST_F(ExplodeEffectTaskTest, BigExplosionFlickersForFortyFramesThenLeavesARisingPuff) {
    auto* explosion = new ExplodeEffectTask(200, 100, 1, 9);
    std::vector<Cell> cells = PlayOut(explosion);
    // Forty flicker frames plus six cells of four frames each: 40 + 24 = 64.
    ASSERT_EQ(cells.size(), 64u);
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_EQ(cells[frame].x, 0) << frame;
        // Toggled on every third frame, starting from the big picture: small first.
        EXPECT_EQ(cells[frame].rowOffset, (frame / 3) % 2 == 0 ? 0 : 160) << frame;
    }
    for (int frame = 40; frame < 64; ++frame) {
        EXPECT_EQ(cells[frame].rowOffset, 160) << frame;
        int step = (frame - 40) / 4 + 1; // cells 1..6 of the seven
        // For example, frame 52 gives step 4, so x is 0 and y is 176.
        EXPECT_EQ(cells[frame].x, (step % 4) * 80) << frame;
        EXPECT_EQ(cells[frame].y, step < 4 ? 96 : 176) << frame;
    }

    ASSERT_EQ(TaskCounts[TableEffect], 1);
    auto* puff = dynamic_cast<SmallSmokeEffectTask*>(TaskTables[TableEffect][0]);
    ASSERT_NE(puff, nullptr);
    // The puff sits 8 px left of and above the point: 200 - 8 and 100 - 8.
    EXPECT_EQ(puff->PosX, 192) << "centred on the explosion's point";
    EXPECT_DOUBLE_EQ(puff->PosY, 92 - 0.5) << "and it already rose in its first update";
    EXPECT_DOUBLE_EQ(puff->VelY, -0.5);
    EXPECT_EQ(puff->StepPeriod, 4);
    EXPECT_EQ(puff->DrawLayer, 9);
}

TEST_F(ExplodeEffectTaskTest, AnUnknownKindPlaysAsASmallExplosion) {
    // Kinds other than 1, including negative ones, run the small explosion's 16 live updates and
    // leave no puff.
    for (int kind : {-1, 2, 7}) {
        Reset();
        auto* explosion = new ExplodeEffectTask(0, 0, kind, 12);
        EXPECT_EQ(PlayOut(explosion).size(), 16u) << kind;
        EXPECT_EQ(TaskCounts[TableEffect], 0);
    }
}

TEST_F(ExplodeEffectTaskTest, DrawsTheCellCentredOnItsPointWithTheRowOffset) {
    // Only two texels are set, one in each row. A row offset of 160 moves the first cell's top
    // from y 96 to y 256.
    int sheet = CreateOffscreenImage(320, 336, 1);
    int w = 0, h = 0;
    uint32_t* texels = const_cast<uint32_t*>(HeadlessImagePixels(sheet, &w, &h));
    std::fill(texels, texels + w * h, 0u);
    texels[96 * w] = 0xFFFF0000u;         // top-left texel of the first small cell
    texels[(96 + 160) * w] = 0xFF00FF00u; // top-left texel of the first big cell
    int target = CreateOffscreenImage(64, 64, 0);
    SetDrawTarget(target);
    ScrollX = 100;
    ScrollY = 50;

    const uint32_t background = 0xFF102030u;
    auto* explosion = new ExplodeEffectTask(150, 110, 1, 12);
    explosion->Graphic = sheet;
    struct Step {
        int updates;
        uint32_t colour;
    };
    // After one update the big explosion shows row offset 0, so red. Three more updates reach
    // flicker frame 3, where (3 / 3) % 2 = 1 selects offset 160, so green.
    for (const Step& step : {Step{1, 0xFFFF0000u}, Step{3, 0xFF00FF00u}}) {
        uint32_t* pixels = const_cast<uint32_t*>(HeadlessImagePixels(target, &w, &h));
        std::fill(pixels, pixels + w * h, background);
        for (int i = 0; i < step.updates; ++i)
            explosion->Update();
        explosion->Draw();
        // The 80 px cell is drawn 40 px up and left of the point, less the scroll: (150 - 40 -
        // 100, 110 - 40 - 50) = (10, 20).
        EXPECT_EQ(pixels[(110 - 40 - 50) * w + (150 - 40 - 100)], step.colour);
        EXPECT_EQ(pixels[(110 - 40 - 50 + 1) * w + (150 - 40 - 100 + 1)], background) << "the sheet's clear parts";
    }
    ReleaseHandle(target);
    ReleaseHandle(sheet);
}
