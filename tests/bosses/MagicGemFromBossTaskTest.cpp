/*
 * Tests the gem a boss drops. It checks the construction defaults, a slide whose speed shrinks by
 * 0.9 each update, and the switch to homing on the player's centre after a delay staggered by the
 * gem's index. It also checks pickup through the touch circle, the fade after collection, removal
 * at zero health, behaviour under hit-stop and pause, and the sheet cells it draws. Each logic
 * case builds a fresh BossScene, creates tasks with new and drives them with Step. The draw
 * fixture skips the scene and draws straight into a 48 x 48 target.
 */
#include "bosses/MagicGemFromBossTask.h"

#include "core/FrameState.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "tests/bosses/BossScene.h"
#include "tests/core/TestTasks.h"
#include "tests/platform/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// The player's published body: centre (308, 266).
void PlacePlayer() {
    PlayerX = 300;
    PlayerY = 250;
    PlayerWidth = 16;
    PlayerHeight = 32;
}
} // namespace

TEST(MagicGemFromBossTask, SlidesToAStopThenHomesOnThePlayerThreeFramesAfterTheGemBefore) {
    BossScene s;
    PlacePlayer();
    // The last argument is the gem's place in the drop: the gem at 2 turns to homing on update 47,
    // six updates after the gem at 0, three per place.
    auto* first = new MagicGemFromBossTask(100, 80, 6.0, -8.0, 0);
    auto* third = new MagicGemFromBossTask(100, 80, 0.0, 0.0, 2);
    EXPECT_EQ(first->TaskTable, TableTouchable);
    EXPECT_EQ(first->DrawLayer, 10);
    EXPECT_EQ(first->Persistent, 1);
    EXPECT_EQ(first->TypeId, -1);
    EXPECT_EQ(first->Graphic, CommonSheet);
    EXPECT_EQ(first->HitShape, ShapeNone);
    EXPECT_EQ(first->HitW, 12);
    EXPECT_EQ(first->GemAlpha, 255);
    EXPECT_EQ(first->GemGlow, 255);
    EXPECT_DOUBLE_EQ(first->GemScale, 1.0);

    // Mirrors the slide: speed shrinks before the move, so the first update moves by (5.4, -7.2)
    // to (105.4, 72.8).
    double vx = 6.0, vy = -8.0, x = 100, y = 80;
    int touchable = -1;
    for (int update = 1; update <= 40; ++update) {
        s.Step();
        vx *= 0.9;
        vy *= 0.9;
        x += vx;
        y += vy;
        EXPECT_NEAR(first->PosX, x, 1e-9) << update;
        EXPECT_NEAR(first->PosY, y, 1e-9) << update;
        // The glow falls by 8 per update: it is 7 after 31 updates and clamps to 0 from update 32.
        EXPECT_EQ(first->GemGlow, std::max(255 - 8 * update, 0)) << update;
        EXPECT_EQ(first->State, MagicGemFromBossTask::Sliding) << update;
        if (touchable < 0 && first->HitShape == ShapeCircle)
            touchable = update;
    }
    // Its speed would fall below 0.1 in both axes only after 42 updates: the homing comes first.
    EXPECT_EQ(touchable, -1);
    EXPECT_EQ(third->HitShape, ShapeCircle) << "a gem at rest can be touched at once";

    s.Step(); // the 41st update: Frame 40
    EXPECT_EQ(first->State, MagicGemFromBossTask::Homing);
    EXPECT_EQ(first->HitShape, ShapeCircle) << "touchable from its first homing update";
    EXPECT_EQ(first->VelX, 0.0);
    EXPECT_EQ(first->VelY, 0.0);
    EXPECT_DOUBLE_EQ(first->GemHomingSpeed, 16.0);
    EXPECT_EQ(third->State, MagicGemFromBossTask::Sliding);

    double fromX = first->PosX, fromY = first->PosY;
    s.Step();
    EXPECT_DOUBLE_EQ(first->GemHomingSpeed, 16.4);
    // The aim is taken from where the gem stood before this update, toward the centre set by
    // PlacePlayer, scaled by the already raised speed.
    double dx = 308 - fromX, dy = 266 - fromY, d = std::hypot(dx, dy);
    EXPECT_NEAR(first->VelX, dx / d * 16.4, 1e-9) << "straight for the player's centre";
    EXPECT_NEAR(first->VelY, dy / d * 16.4, 1e-9);
    s.Step(4);
    EXPECT_EQ(third->State, MagicGemFromBossTask::Sliding);
    s.Step();
    EXPECT_EQ(third->State, MagicGemFromBossTask::Homing) << "on its 47th update";
    s.Step(30);
    // At 0.4 per update from 16, the speed needs 20 homing updates to reach 24, well within the 35
    // run so far; the bounds accept either a cap at 24 or a last rise that ends less than 0.4 past
    // it.
    double top = first->GemHomingSpeed;
    EXPECT_GE(top, 24.0);
    EXPECT_LT(top, 24.4);
    s.Step(5);
    EXPECT_EQ(first->GemHomingSpeed, top) << "rising to 24 and no further";
}

TEST(MagicGemFromBossTask, TouchedWithHealthLeftItCountsOneGemAndShrinksAwayWithoutItJustVanishes) {
    struct Case {
        int Health;
        int State; // when touched
        int Items, Gauge;
        int Lives; // updates it is still shown after the touch
    };
    // Health 1 still counts as health left; at 0 the gem is gone in the touch's own update and
    // nothing is counted.
    const Case cases[] = {
        {4, MagicGemFromBossTask::Sliding, 2, 1, 15},
        {1, MagicGemFromBossTask::Homing, 2, 1, 15},
        {0, MagicGemFromBossTask::Sliding, 0, 0, 0},
        {0, MagicGemFromBossTask::Homing, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BossScene s;
        PlacePlayer();
        auto* gem = new MagicGemFromBossTask(200, 100, 0.0, 0.0, 0);
        gem->State = c.State;
        // One update first, so the touch circle is already on when the touch is fed.
        s.Step();
        // Set only after that update, so the zero-health cases measure the touch and are not
        // removed before it.
        Health = c.Health;
        ItemCount = 0;
        Gauge = 0;
        FeedPlayerTouch(gem);
        s.Step();
        EXPECT_EQ(ItemCount, c.Items) << c.Health;
        EXPECT_EQ(Gauge, c.Gauge) << c.Health;
        if (c.Lives == 0) {
            EXPECT_EQ(gem->DeadFlag, 1) << c.Health;
            continue;
        }
        EXPECT_EQ(gem->State, MagicGemFromBossTask::Collected);
        EXPECT_EQ(gem->GemGlow, 0);
        double x = gem->PosX, y = gem->PosY;
        for (int update = 1; update <= c.Lives; ++update) {
            FeedPlayerTouch(gem); // still touched: it counts once only
            s.Step();
            // Alpha drops 16 per update, from 255 to 15 after 15 updates; the next update removes
            // the gem.
            EXPECT_EQ(gem->GemAlpha, 255 - 16 * update) << update;
            EXPECT_NEAR(gem->GemScale, 1.0 - 0.1 * update, 1e-9) << update;
            EXPECT_EQ(gem->DeadFlag, 0) << update;
        }
        // A collected gem no longer moves, even while it keeps being touched.
        EXPECT_EQ(gem->PosX, x);
        EXPECT_EQ(gem->PosY, y);
        s.Step();
        EXPECT_EQ(gem->DeadFlag, 1) << "faded out over 16 updates";
        EXPECT_EQ(ItemCount, 2);
        EXPECT_EQ(Gauge, 1);
    }
}

TEST(MagicGemFromBossTask, VanishesWheneverThePlayerHasNoHealthLeft) {
    for (int state : {0, 1, 2}) {
        BossScene s;
        auto* gem = new MagicGemFromBossTask(200, 100, 3.0, 0.0, 0);
        gem->State = state;
        // Two updates with health left show that the gem lives in each of these states before
        // health drops.
        s.Step(2);
        EXPECT_EQ(gem->DeadFlag, 0) << state;
        Health = 0;
        s.Step();
        EXPECT_EQ(gem->DeadFlag, 1) << state;
    }
}

TEST(MagicGemFromBossTask, ThePlayerBodyPicksItUpThroughTheCollisionPass) {
    BossScene s;
    auto* gem = new MagicGemFromBossTask(200, 100, 0.0, 0.0, 0);
    // A player body 8 px left of the gem's circle: touching once the circle is on.
    new ShapeTask(TablePlayer, 180, 90, ShapeBox, 0, 0, 16, 16);
    s.Step(); // the circle switches on in this update
    EXPECT_EQ(gem->State, MagicGemFromBossTask::Sliding);
    s.Step(); // the pass records the touch, the update reads it
    EXPECT_EQ(gem->State, MagicGemFromBossTask::Collected);
    EXPECT_EQ(ItemCount, 2);
}

TEST(MagicGemFromBossTask, FliesThroughAHitStopButHoldsStillWhilePaused) {
    BossScene s;
    auto* gem = new MagicGemFromBossTask(200, 100, 5.0, 0.0, 0);
    s.Step();
    Frozen = 1;
    double x = gem->PosX;
    s.Step();
    // The velocity has been damped twice by then, 5 × 0.9 × 0.9, so a move of 4.05 shows the
    // hit-stop did not skip the update.
    EXPECT_NEAR(gem->PosX, x + 5.0 * 0.81, 1e-9) << "frozen by a hit-stop, it flies on";
    Paused = 1;
    x = gem->PosX;
    int frame = gem->Frame;
    s.Step(3);
    EXPECT_EQ(gem->PosX, x);
    EXPECT_EQ(gem->Frame, frame);
    EXPECT_TRUE(InDrawList(gem)) << "and stays shown";
    // Cleared because these are process-wide globals that later tests would otherwise inherit.
    Paused = 0;
    Frozen = 0;
}

TEST(MagicGemFromBossTask, ItsTouchCircleReachesTwelvePixelsFromItsPoint) {
    // Player boxes of 16 x 16 coming at a gem resting at (200, 100) from each side: touching or just clear.
    struct Case {
        double Left, Top;
        bool Touches;
    };
    // Left 173 puts the box's right edge at 189, one pixel past the circle's left reach of 188; at
    // 172 the edges only meet at 188 and count as clear. The other three sides work the same way.
    const Case cases[] = {{173, 92, true}, {172, 92, false}, {211, 92, true},  {212, 92, false},
                          {192, 73, true}, {192, 72, false}, {192, 111, true}, {192, 112, false}};
    for (const Case& c : cases) {
        BossScene s;
        auto* gem = new MagicGemFromBossTask(200, 100, 0.0, 0.0, 0);
        new ShapeTask(TablePlayer, c.Left, c.Top, ShapeBox, 0, 0, 16, 16);
        // Two updates: the circle switches on in the first, and the touch is read in the second.
        s.Step(2);
        EXPECT_EQ(gem->State, c.Touches ? MagicGemFromBossTask::Collected : MagicGemFromBossTask::Sliding)
            << c.Left << "," << c.Top;
    }
}

namespace {
// Draws a gem straight into a small black target from a sheet whose every texel names its point.
class MagicGemDrawTest : public PixelTest {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        DeleteAllTasks();
        // With no scroll, the gem's world point (24, 24) lands on the target's centre.
        ScrollX = ScrollY = 0;
        UseTarget(48, 48);
        Fill(Black);
        std::vector<uint32_t> texels(256 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
                texels[size_t(y) * 256 + x] = Texel(x, y);
        Sheet = MakeImage(256, 64, texels);
        Gem = new MagicGemFromBossTask(24, 24, 0.0, 0.0, 0);
        Gem->Graphic = Sheet;
    }
    void TearDown() override {
        DeleteAllTasks();
        ReleaseHandle(Sheet);
        PixelTest::TearDown();
    }
    // Each texel's colour carries its own x and y in separate bytes, so a drawn pixel shows which
    // sheet point it came from; 256 x 64 keeps both within a byte.
    static uint32_t Texel(int x, int y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40u; }

    static constexpr uint32_t Black = 0xFF000000u;
    int Sheet = 0;
    MagicGemFromBossTask* Gem = nullptr;
};
} // namespace

TEST_F(MagicGemDrawTest, TheGemIsItsWholeCellCentredOnItsPoint) {
    // The glow is turned off so that only the gem's cell shows.
    Gem->GemGlow = 0;
    Gem->Draw();
    EXPECT_EQ(At(11, 24), Black);
    for (int x = 12; x < 36; ++x)
        EXPECT_EQ(At(x, 24), Texel(176 + x - 12, 12)) << x;
    EXPECT_EQ(At(36, 24), Black);
    EXPECT_EQ(At(24, 11), Black);
    // The cell is 24 px square, starting at sheet (176, 0) and drawn over target 12..35, so the
    // point's column maps to sheet column 188.
    EXPECT_EQ(At(24, 12), Texel(188, 0));
    EXPECT_EQ(At(24, 35), Texel(188, 23));
    EXPECT_EQ(At(24, 36), Black);
}

TEST_F(MagicGemDrawTest, ItsGlowIsTheCellBelowTheGemUnmirrored) {
    // The gem is hidden; its glow cell starts 24 rows lower, so target row 24, 12 rows into the
    // cell, reads sheet row 36.
    Gem->GemAlpha = 0;
    Gem->Draw();
    // Over black the glow shows its texels as they are: row 36 of the sheet, left to right.
    EXPECT_EQ(At(11, 24), Black);
    for (int x = 12; x < 36; ++x)
        EXPECT_EQ(At(x, 24), Texel(176 + x - 12, 36)) << x;
    EXPECT_EQ(At(36, 24), Black);
}
