/*
 * Tests TovikItemTask inside a ScoreAttackScene, where each Scene.Step runs one frame. Place
 * raises the Live counter and hands the new task a pointer to it, so a test can watch the task
 * lower it when it ends. The globals Health, ItemCount and Score are shared with the task: tests
 * set them before placing or touching an item and read them afterwards. FeedPlayerTouch queues a
 * player contact that the next step reads.
 */
#include "player/TovikItemTask.h"

#include "core/Progress.h"
#include "core/TaskTables.h"
#include "effects/PopStrTask.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

class TovikItemTaskTest : public ::testing::Test {
protected:
    // Live is raised before the task exists, so it counts placed items that have not yet reported
    // their end; the fade test expects it back at 0 once the fade completes.
    TovikItemTask* Place(int x, int y) {
        ++Live;
        return new TovikItemTask(x, y, &Live);
    }

    ScoreAttackScene Scene;
    int32_t Live = 0;
};

} // namespace

TEST_F(TovikItemTaskTest, CountsAnItemOrHealsAHurtPlayerAndScoresAThousandPerItemEitherWay) {
    struct Case {
        const char* Name;
        int HealthAtPlacing, HealthAtTouch, ItemsBefore;
        int Health, Items, Points;
    };
    // Heal is fixed at placing (health below 4) but applied at the touch, and heals add 2 up to 4:
    // 3 gives 4 and 1 gives 3. Either way the points are 1000 times ItemCount after the touch, so
    // the tenth item gives 10000 and a heal with 3 items gives 3000.
    const Case cases[] = {
        {"first item", 4, 4, 0, 4, 1, 1000},
        {"tenth item", 4, 4, 9, 4, 10, 10000},
        {"heal at 3 health gives 4, not 5", 3, 3, 3, 4, 3, 3000},
        {"heal at 1 health", 1, 1, 5, 3, 5, 5000},
        {"a heal stays one when the player healed meanwhile", 2, 4, 7, 4, 7, 7000},
        {"an item placed at full health counts when the player is hurt", 4, 1, 2, 1, 3, 3000},
    };
    for (const Case& c : cases) {
        Health = c.HealthAtPlacing;
        ItemCount = c.ItemsBefore;
        // Score starts at 100 so each check proves the points were added, not assigned.
        Score = 100;
        auto* item = Place(200, 100);
        EXPECT_EQ(item->Heal, c.HealthAtPlacing < 4 ? 1 : 0) << c.Name;
        EXPECT_EQ(item->SrcX, c.HealthAtPlacing < 4 ? 64 : 0) << c.Name;
        Health = c.HealthAtTouch;
        FeedPlayerTouch(item);
        Scene.Step(1);
        EXPECT_EQ(item->State, TovikItemTask::Collected) << c.Name;
        EXPECT_EQ(Health, c.Health) << c.Name;
        EXPECT_EQ(ItemCount, c.Items) << c.Name;
        EXPECT_EQ(Score, 100 + c.Points) << c.Name;
        auto pops = Alive<PopStrTask>(Scene.H);
        ASSERT_EQ(pops.size(), 1u) << c.Name;
        EXPECT_EQ(std::string(pops[0]->PopText), std::to_string(c.Points)) << c.Name;
        EXPECT_EQ(pops[0]->DrawLayer, 15);
        // Marking this case's pop and item dead keeps them out of the next case's single-pop
        // check.
        pops[0]->DeadFlag = 1;
        item->DeadFlag = 1;
    }
}

// With 41 items the touch adds 41000, so 99990000 would pass 99999999 and is clamped there.
TEST_F(TovikItemTaskTest, ScoreStopsAtItsEightDigits) {
    ItemCount = 40;
    Score = 99990000;
    FeedPlayerTouch(Place(200, 100));
    Scene.Step(1);
    EXPECT_EQ(Score, 99999999);
}

TEST_F(TovikItemTaskTest, StaysWhenTouchedByAPlayerWithNoHealthLeft) {
    Health = 0;
    auto* item = Place(200, 100);
    FeedPlayerTouch(item);
    Scene.Step(1);
    EXPECT_EQ(item->State, TovikItemTask::Waiting);
    EXPECT_EQ(item->Hits[0].Kind, HitKindNone) << "the contact is read once";
    EXPECT_EQ(ItemCount, 0);
    Health = 4;
    Scene.Step(1);
    EXPECT_EQ(item->State, TovikItemTask::Waiting);
}

// From 255 on the touch frame, alpha falls by 32 each frame and is clamped at 0 on the eighth step
// (255 - 256 would be -1). The two extra steps check that Live is not lowered twice and that the
// task leaves the scene.
TEST_F(TovikItemTaskTest, FadesOutOverEightFramesAndTellsTheGeneratorOnce) {
    auto* item = Place(200, 100);
    Scene.Step(3);
    FeedPlayerTouch(item);
    Scene.Step(1);
    EXPECT_EQ(item->Alpha, 255);
    const int alphas[] = {223, 191, 159, 127, 95, 63, 31};
    for (int alpha : alphas) {
        Scene.Step(1);
        EXPECT_EQ(item->Alpha, alpha);
        EXPECT_EQ(item->DeadFlag, 0);
        EXPECT_EQ(Live, 1);
    }
    Scene.Step(1);
    EXPECT_EQ(item->Alpha, 0);
    EXPECT_EQ(item->DeadFlag, 1);
    EXPECT_EQ(Live, 0);
    Scene.Step(2);
    EXPECT_EQ(Live, 0);
    EXPECT_EQ(Scene.H.FindTask<TovikItemTask>(), nullptr);
}

// Distance is truncated from the centre-to-item length: the corner case, sqrt(512² + 288²) ≈
// 587.4, gives 587. SrcX switches from 32 to 0 once the distance reaches 512, as the 767 and 768
// cases show. Angle 0 points up, and a negative angle points left.
TEST_F(TovikItemTaskTest, ArrowPointsFromTheScreensEdgeTowardAnItemOutOfView) {
    // One screen: the view's centre is (256, 144) and map points are screen points.
    struct Case {
        int X, Y;
        bool On;
        double PointerX, PointerY, Angle;
        int Distance, SrcX;
    };
    const Case cases[] = {
        {256, -100, true, 256, 0, 0.0, 244, 32},
        {-100, 144, true, 0, 144, -Pi / 2, 356, 32},
        {256, 500, true, 256, 288, Pi, 356, 32},
        {900, 144, true, 512, 144, Pi / 2, 644, 0},
        // Through the top-left corner: the top edge is tried first.
        {-256, -144, true, 0, 0, -std::atan2(512.0, 288.0), 587, 0},
        // Just below that corner the line passes left of the top edge and crosses the left one at its very top.
        {-256, -143, true, 0, 0.5, -std::atan2(512.0, 287.0), 586, 0},
        {768, 144, true, 512, 144, Pi / 2, 512, 0},
        {767, 144, true, 512, 144, Pi / 2, 511, 32},
        {100, 100, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto* item = Place(c.X, c.Y);
        Scene.Step(1);
        EXPECT_DOUBLE_EQ(item->CentreX, 256.0);
        EXPECT_DOUBLE_EQ(item->CentreY, 144.0);
        EXPECT_EQ(item->PointerOn, c.On ? 1 : 0) << c.X << ", " << c.Y;
        if (c.On) {
            EXPECT_NEAR(item->PointerX, c.PointerX, 1e-9) << c.X << ", " << c.Y;
            EXPECT_NEAR(item->PointerY, c.PointerY, 1e-9) << c.X << ", " << c.Y;
            EXPECT_NEAR(item->PointerAngle, c.Angle, 1e-12) << c.X << ", " << c.Y;
            EXPECT_EQ(item->PointerDistance, c.Distance) << c.X << ", " << c.Y;
            EXPECT_EQ(item->PointerSrcX, c.SrcX) << c.X << ", " << c.Y;
        }
        item->DeadFlag = 1;
    }
}

TEST_F(TovikItemTaskTest, CollectedItemShowsNoArrow) {
    auto* item = Place(256, -100);
    Scene.Step(1);
    EXPECT_EQ(item->PointerOn, 1);
    FeedPlayerTouch(item);
    Scene.Step(1);
    EXPECT_EQ(item->PointerOn, 0);
}

// The 32 x 32 item sprite is drawn with its top-left corner at (x - 16, y - 16). Screen (184, 84)
// maps to sheet (0, 368), and (215, 115) maps to (31, 399).
TEST_F(TovikItemTaskTest, DrawsItsSpriteAroundItsCentreAndTheArrowOnTheEdge) {
    ASSERT_TRUE(Scene.WaitForFadeIn());
    auto* item = Place(200, 100);
    auto* away = Place(256, -200);
    Scene.Step(1);
    EXPECT_EQ(item->SrcX, 0);
    EXPECT_EQ(Scene.H.Pixel(184, 84), CommonSheetColour(0, 368));
    EXPECT_EQ(Scene.H.Pixel(215, 115), CommonSheetColour(31, 399));
    // The arrow, 32 x 80 centred on the top edge at x 256 and upright: its lower half shows.
    ASSERT_EQ(away->PointerOn, 1);
    // The arrow spans x 240..271 and y -40..39. Its visible rows 0..39 map to sheet rows 440..479.
    EXPECT_EQ(Scene.H.Pixel(240, 0), CommonSheetColour(32, 440));
    EXPECT_EQ(Scene.H.Pixel(271, 39), CommonSheetColour(63, 479));
}
