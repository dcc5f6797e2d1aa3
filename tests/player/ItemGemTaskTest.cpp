/*
 * Checks the gem pick-up inside a score-attack scene. Each test builds an ItemGemTask, feeds it a
 * player contact with FeedPlayerTouch, and steps the scene so that the gem's next update reads
 * that contact. The progress globals (ItemCount, Health, TimeLeft, Lives, Gauge) are shared across
 * cases, so each case sets them before the gem is built and reads them after the step. The drawing
 * checks compare screen pixels with the colour-coded common sheet, whose colours name their source
 * point.
 */
#include "player/ItemGemTask.h"

#include "core/Progress.h"
#include "core/TaskTables.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
class ItemGemTaskTest : public ::testing::Test {
protected:
    ScoreAttackScene Scene;
};
} // namespace

// The table drives one gem per kind. Kind 26 adds two to ItemCount, so 5 becomes 7; at 98 the
// count wraps to 0 and grants a fourth life, and both cases raise Gauge to 1. Kind 27 brings
// Health from 1 to 4. Kind 28 adds 60 to TimeLeft but stops at 999, so 950 ends at 999.
TEST_F(ItemGemTaskTest, AddsGemsHealsFullyOrAddsSixtySecondsByItsKind) {
    struct Case {
        int Kind;
        int ItemsBefore, HealthBefore, TimeBefore;
        int Items, Lives, Gauge, Health, Time;
    };
    const Case cases[] = {
        {26, 5, 4, 100, 7, 3, 1, 4, 100}, {26, 98, 4, 100, 0, 4, 1, 4, 100}, {27, 0, 1, 100, 0, 3, 0, 4, 100},
        {28, 0, 4, 100, 0, 3, 0, 4, 160}, {28, 0, 4, 950, 0, 3, 0, 4, 999},
    };
    for (const Case& c : cases) {
        ItemCount = c.ItemsBefore;
        Health = c.HealthBefore;
        TimeLeft = c.TimeBefore;
        // Lives and Gauge are reset in every case because the previous gem's effects on them stay
        // in the shared progress state.
        Lives = 3;
        Gauge = 0;
        auto* gem = new ItemGemTask(200, 100, c.Kind);
        // The touch is written into the gem's hit records, which its next update reads; Scene.Step
        // runs that update.
        FeedPlayerTouch(gem);
        Scene.Step(1);
        EXPECT_EQ(gem->State, ItemGemTask::Collected) << c.Kind;
        EXPECT_EQ(ItemCount, c.Items) << c.Kind;
        EXPECT_EQ(Lives, c.Lives) << c.Kind;
        EXPECT_EQ(Gauge, c.Gauge) << c.Kind;
        EXPECT_EQ(Health, c.Health) << c.Kind;
        EXPECT_EQ(TimeLeft, c.Time) << c.Kind;
        // Retires this case's gem so that it is swept before the next case builds its own.
        gem->DeadFlag = 1;
    }
}

TEST_F(ItemGemTaskTest, BobsAndGlintsUntilTouchedThenShrinksAwayWhereItWas) {
    auto* gem = new ItemGemTask(200, 100, 27);
    EXPECT_EQ(gem->TaskTable, TableTouchable);
    EXPECT_EQ(gem->DrawLayer, 10);
    EXPECT_EQ(gem->SrcX, 200);
    struct Step {
        int Frame; // the update that has just run
        int Glint;
        double VelY;
        double Y;
    };
    // It starts upward at 1 pixel per frame and is pulled back toward the height it started at.
    const Step steps[] = {{0, 121, -1.1, 98.9}, {1, 114, -1.0, 97.9}, {2, 108, -0.9, 97.0}};
    // Each update changes VelY first and then adds it to PosY: 100 - 1.1 = 98.9, then 98.9 - 1.0 =
    // 97.9, then 97.9 - 0.9 = 97.0. Meanwhile the glint falls 121, 114, 108.
    for (const Step& s : steps) {
        Scene.Step(1);
        EXPECT_EQ(gem->Glint, s.Glint) << s.Frame;
        EXPECT_NEAR(gem->VelY, s.VelY, 1e-9) << s.Frame;
        EXPECT_NEAR(gem->PosY, s.Y, 1e-9) << s.Frame;
    }
    struct Glint {
        int Frame, Glint;
    };
    // The glint reaches 0 at the update of frame 19, stays dark through frame 59 and flares back
    // to 121 at frame 60, which makes a 60-frame cycle.
    const Glint glints[] = {{18, 4}, {19, 0}, {20, 0}, {59, 0}, {60, 121}};
    for (const Glint& g : glints) {
        // Frame counts the updates already run, so Frame == g.Frame + 1 means the update numbered
        // g.Frame has just finished.
        Scene.H.RunUntil([&] { return gem->Frame == g.Frame + 1; }, 100);
        EXPECT_EQ(gem->Glint, g.Glint) << g.Frame;
    }
    double x = gem->PosX, y = gem->PosY;
    FeedPlayerTouch(gem);
    Scene.Step(1);
    // The touch ends the glint at once, on the same update.
    EXPECT_EQ(gem->Glint, 0);
    for (int frame = 1; frame <= 15; ++frame) {
        Scene.Step(1);
        EXPECT_EQ(gem->DeadFlag, 0) << frame;
        // Alpha drops by 16 each frame from 255 and reaches 15 after the fifteenth update, while
        // the gem is still alive.
        EXPECT_EQ(gem->Alpha, 255 - 16 * frame) << frame;
    }
    EXPECT_NEAR(gem->Scale, -0.5, 1e-9);
    Scene.Step(1);
    // The sixteenth update after the touch kills the gem, and it never moved from where it was
    // touched.
    EXPECT_EQ(gem->DeadFlag, 1);
    EXPECT_DOUBLE_EQ(gem->PosX, x);
    EXPECT_DOUBLE_EQ(gem->PosY, y);
}

TEST_F(ItemGemTaskTest, StaysWhenTouchedByAPlayerWithNoHealthLeft) {
    // With Health at 0 the contact is still consumed, since the hit record is empty afterwards.
    // Yet no time is added and the gem stays Floating.
    Health = 0;
    TimeLeft = 100;
    auto* gem = new ItemGemTask(200, 100, 28);
    FeedPlayerTouch(gem);
    Scene.Step(1);
    EXPECT_EQ(gem->State, ItemGemTask::Floating);
    EXPECT_EQ(gem->Hits[0].Kind, HitKindNone);
    EXPECT_EQ(TimeLeft, 100);
}

TEST_F(ItemGemTaskTest, DrawsItsSpriteCentredOnItsPosition) {
    // Pixels read before the fade-in ends would show the black overlay instead of the gem.
    ASSERT_TRUE(Scene.WaitForFadeIn());
    auto* gem = new ItemGemTask(200, 100, 26);
    // Between glints: the sprite alone.
    Scene.H.RunUntil([&] { return gem->Frame == 31; }, 60);
    ASSERT_EQ(gem->Glint, 0);
    // The 24 x 24 sprite comes from the sheet at (176, 0) and is drawn with its top-left at (PosX
    // - 12, PosY - 12). So screen (188, y - 12) shows sheet (176, 0), and (211, y + 11) shows
    // sheet (199, 23).
    int y = int(gem->PosY);
    EXPECT_EQ(Scene.H.Pixel(188, y - 12), CommonSheetColour(176, 0));
    EXPECT_EQ(Scene.H.Pixel(211, y + 11), CommonSheetColour(199, 23));
    // In a glint the row below is added over the sprite, as bright as the glint.
    auto added = [](uint32_t d, uint32_t s, uint32_t a) {
        // div255 divides by 255 and rounds to nearest. For 255 * 121 = 30855: 30855 + 128 = 30983,
        // and (30983 + 121) >> 8 = 121.
        auto div255 = [](uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16})
            out |= std::min(255u, (d >> shift & 255) + div255((s >> shift & 255) * a)) << shift;
        return out;
    };
    for (int frame : {61, 65}) {
        Scene.H.RunUntil([&] { return gem->Frame == frame; }, 60);
        ASSERT_GT(gem->Glint, 0);
        y = int(gem->PosY);
        for (int dy : {-12, 0, 11})
            for (int dx : {-12, 0, 11})
                EXPECT_EQ(Scene.H.Pixel(200 + dx, y + dy),
                          added(CommonSheetColour(188 + dx, 12 + dy), CommonSheetColour(188 + dx, 36 + dy), gem->Glint))
                    << frame << ": " << dx << ", " << dy;
        // Columns 187 and 212 lie just outside the 24-pixel sprite and stay black.
        EXPECT_EQ(Scene.H.Pixel(187, y), 0xFF000000u);
        EXPECT_EQ(Scene.H.Pixel(212, y), 0xFF000000u);
    }
}
