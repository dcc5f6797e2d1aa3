#include "screens/TovikEndingButterflyTask.h"
#include "screens/TovikEndingGemTask.h"

#include "effects/PopStrTask.h"
#include "tests/screens/ScreenTest.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using EndingTasksTest = ScreenTest;

TEST_F(EndingTasksTest, AnItemFliesFor90FramesShrinkingTo0_3AndArrivesOnItsNext) {
    int32_t arrived = 0;
    auto* gem = new TovikEndingGemTask(176, 200, 1.5, -0.5, &arrived);
    EXPECT_EQ(gem->DrawLayer, 9);
    EXPECT_EQ(gem->SrcY, 368);
    Frames(90);
    EXPECT_DOUBLE_EQ(gem->PosX, 176 + 90 * 1.5);
    EXPECT_DOUBLE_EQ(gem->PosY, 200 - 90 * 0.5);
    EXPECT_NEAR(gem->Scale, 0.3, 1e-9);
    EXPECT_EQ(arrived, 0);
    Frame(0);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(gem->DeadFlag, 1);
    EXPECT_FALSE(InDrawList(gem));
    EXPECT_EQ(Score, 0);
}

TEST_F(EndingTasksTest, FromTheFifteenthItemOnEachArrivalAddsAMillionUpToTheCap) {
    struct Case {
        int arrivedBefore;
        int score;
        int scoreAfter;
        bool pops;
    };
    const Case cases[] = {
        {13, 500, 500, false},
        {14, 500, 1000500, true},
        {15, 1000500, 2000500, true},
        {20, 99500000, 99999999, true},
    };
    for (const Case& c : cases) {
        DeleteAllTasks();
        int32_t arrived = c.arrivedBefore;
        Score = c.score;
        // Arrives at (330.5, 170): the text stands on the 16-pixel column of x + 16.
        auto* gem = new TovikEndingGemTask(240, 170, (330.5 - 240) / 90, 0.0, &arrived);
        Frames(91);
        EXPECT_EQ(arrived, c.arrivedBefore + 1);
        EXPECT_EQ(Score, c.scoreAfter) << c.arrivedBefore;
        PopStrTask* pop = nullptr;
        for (int i = 0; i < TaskCounts[TableGeneral]; ++i)
            if (auto* p = dynamic_cast<PopStrTask*>(TaskTables[TableGeneral][i]))
                pop = p;
        ASSERT_EQ(pop != nullptr, c.pops) << c.arrivedBefore;
        if (pop) {
            EXPECT_STREQ(pop->PopText, "1000000");
            EXPECT_EQ(int(pop->PosX), 336);
            EXPECT_EQ(pop->DrawLayer, gem->DrawLayer);
            EXPECT_EQ(pop->PopAlpha, 400);
            EXPECT_EQ(pop->PopR, 231);
            EXPECT_EQ(pop->PopG, 231);
            EXPECT_EQ(pop->PopB, 231);
            EXPECT_EQ(pop->PopEdgeR, 0);
            EXPECT_EQ(pop->PopInWorld, 1);
            // Built at y 170 rising at 3 px a frame, it has already had its first update in the same pass.
            EXPECT_DOUBLE_EQ(pop->VelY, -3.0 * 0.925);
            EXPECT_DOUBLE_EQ(pop->PosY, 170 - 3.0 * 0.925);
        }
    }
}

TEST_F(EndingTasksTest, AButterflyFluttersOverItsStretchAndBobsOver8Pixels) {
    auto* butterfly = new TovikEndingButterflyTask(32, 216, 32, 176, 1.0);
    EXPECT_EQ(butterfly->DrawLayer, 14);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 400; ++i) {
        Frame(0);
        minX = std::min(minX, butterfly->PosX);
        maxX = std::max(maxX, butterfly->PosX);
        minY = std::min(minY, butterfly->PosY);
        maxY = std::max(maxY, butterfly->PosY);
    }
    // It turns once it has passed an end, one pixel beyond it.
    EXPECT_EQ(minX, 31);
    EXPECT_EQ(maxX, 177);
    EXPECT_EQ(minY, 215);
    EXPECT_EQ(maxY, 225);
    EXPECT_EQ(butterfly->SrcX, 16 * ((399 / 4) % 2));
}

// Each task draws its cell from a sheet whose only visible texel is red, over a coloured background: the one red
// pixel on the target says where the cell landed, unmirrored and unturned, and that its clear parts stay clear.
TEST_F(EndingTasksTest, TheItemAndTheButterflyDrawTheirCellsCentredOnTheirPointsInTheView) {
    const uint32_t background = 0xFF102030u;
    int target = CreateOffscreenImage(128, 128, 0);
    SetDrawTarget(target);
    int w = 0, h = 0;
    uint32_t* pixels = const_cast<uint32_t*>(HeadlessImagePixels(target, &w, &h));
    int sheet = CreateOffscreenImage(64, 400, 1);
    int sheetW = 0, sheetH = 0;
    uint32_t* texels = const_cast<uint32_t*>(HeadlessImagePixels(sheet, &sheetW, &sheetH));
    ScrollX = 100;
    ScrollY = 50;
    // Red pixels on the target, as (x, y) pairs.
    auto redPixels = [&] {
        std::vector<std::pair<int, int>> found;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixels[y * w + x] != background) {
                    EXPECT_EQ(pixels[y * w + x], 0xFFFF0000u) << x << ", " << y;
                    found.push_back({x, y});
                }
        return found;
    };
    using Found = std::vector<std::pair<int, int>>;

    // The item: a 32 x 32 cell at (0, 368), its centre on its point, at full size before it flies.
    std::fill(texels, texels + sheetW * sheetH, 0u);
    texels[(368 + 3) * sheetW + 5] = 0xFFFF0000u;
    int32_t arrived = 0;
    auto* gem = new TovikEndingGemTask(160, 110, 0.0, 0.0, &arrived);
    gem->Graphic = sheet;
    std::fill(pixels, pixels + w * h, background);
    gem->Draw();
    EXPECT_EQ(redPixels(), (Found{{60 - 16 + 5, 60 - 16 + 3}}));

    // The butterfly: a 16 x 16 cell at (0, 0) or (16, 0), centred on its point.
    std::fill(texels, texels + sheetW * sheetH, 0u);
    texels[2 * sheetW + 4] = 0xFFFF0000u;
    texels[2 * sheetW + 16 + 6] = 0xFFFF0000u;
    texels[16 * sheetW + 3] = 0xFFFF0000u; // just below the cells and just right of the second: never drawn
    texels[5 * sheetW + 32] = 0xFFFF0000u;
    auto* butterfly = new TovikEndingButterflyTask(150, 90, 0, 1000, 1.0);
    butterfly->Graphic = sheet;
    struct Step {
        int Updates; // updates before the drawing
        Found Red;   // where its red texel lands
    };
    // It moves one pixel right and one down each update and shows its second cell on updates 5 to 8.
    const Step steps[] = {{0, {{50 - 8 + 4, 40 - 8 + 2}}}, {1, {{51 - 8 + 4, 41 - 8 + 2}}},
                          {4, {{54 - 8 + 4, 44 - 8 + 2}}}, {5, {{55 - 8 + 6, 45 - 8 + 2}}},
                          {8, {{58 - 8 + 6, 48 - 8 + 2}}}, {9, {{59 - 8 + 4, 49 - 8 + 2}}}};
    int ran = 0;
    gem->DeadFlag = 1;
    for (const Step& s : steps) {
        for (; ran < s.Updates; ++ran)
            butterfly->Update();
        std::fill(pixels, pixels + w * h, background);
        gem->Draw();
        butterfly->Draw();
        EXPECT_EQ(redPixels(), s.Red) << "after " << s.Updates << " updates";
    }
    ReleaseHandle(sheet);
    ReleaseHandle(target);
}
