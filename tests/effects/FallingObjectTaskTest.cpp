/*
 * Tests falling debris. It covers movement under gravity up to a largest fall speed, landing on a
 * ground height with a sound played once, fading, the choice of task table as tables fill, clip
 * setup, and removal once the piece leaves the view or map. Piece holds the constructor's
 * arguments with neutral defaults, so each test sets only what it checks.
 * FallingObjectTaskDrawTest draws a white 16x16 sprite onto a 512x288 headless target.
 */
#include "effects/FallingObjectTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "tests/platform/Pixels.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
class FallingObjectTaskTest : public ::testing::Test {
protected:
    // Tasks and scroll are globals, so they are reset both before and after each test.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        DeleteAllTasks();
        ScrollX = ScrollY = 0;
    }
};

struct Piece {
    int X = 100, Y = 100;
    int W = 16, H = 16;
    double SpeedX = 0.0, SpeedY = 0.0, Gravity = 0.0, MaxFall = 8.0;
    int Clip[4] = {-1, -1, -1, -1};
    uint8_t MapBounded = 0;
    int GroundY = -1, FadeStep = 0, FadeDelay = 0, LandingSe = -1;

    FallingObjectTask* Build() const {
        return new FallingObjectTask(X, Y, 0, 0, 0, W, H, 0, 18, SpeedX, SpeedY, 0.0, 0.1, 0, Gravity, 0, Clip[0],
                                     Clip[1], Clip[2], Clip[3], MaxFall, MapBounded, GroundY, FadeStep, FadeDelay,
                                     LandingSe);
    }
};

// A task that only fills a table slot.
class Filler : public Character {
public:
    // Registers itself in the given table and does nothing else; it only takes up slots.
    explicit Filler(uint8_t table) : Character(-1, 0, 0) { CharRegist(table); }
};
} // namespace

TEST_F(FallingObjectTaskTest, FallsUnderGravityUpToItsLargestSpeed) {
    Piece p;
    p.SpeedX = 1.5;
    p.SpeedY = -2.0;
    p.Gravity = 1.0;
    p.MaxFall = 2.5;
    FallingObjectTask* piece = p.Build();
    // A speed of -2 plus gravity 1 per update gives -1, 0, 1 and 2; the next step would be 3 but
    // is capped at 2.5. Speed changes before the move, so y is 99 after the first update.
    const double speeds[] = {-1.0, 0.0, 1.0, 2.0, 2.5, 2.5};
    double y = 100.0;
    for (int n = 0; n < 6; ++n) {
        piece->Update();
        y += speeds[n];
        EXPECT_DOUBLE_EQ(piece->FallSpeedY, speeds[n]) << n;
        EXPECT_DOUBLE_EQ(piece->PosY, y) << n;
        EXPECT_DOUBLE_EQ(piece->PosX, 100.0 + 1.5 * (n + 1)) << n;
        EXPECT_DOUBLE_EQ(piece->FallAngle, 0.1 * (n + 1)) << n;
    }
}

TEST_F(FallingObjectTaskTest, LandsWhereItCrossesTheGroundAndPlaysItsSoundOnce) {
    for (int se : {1, 0}) { // sound 0 is a sound like any other
        Piece p;
        p.SpeedY = 3.0;
        p.GroundY = 107;
        p.LandingSe = se;
        FallingObjectTask* piece = p.Build();
        piece->Update(); // 103
        piece->Update(); // 106
        EXPECT_EQ(piece->LandingSe, se);
        piece->Update(); // 109: rests there, not at 107
        EXPECT_EQ(piece->LandingSe, -1) << se;
        EXPECT_DOUBLE_EQ(piece->PosY, 109.0);
        // Landing zeroes all motion and sets LandingSe to -1, so the next update neither moves the
        // piece nor plays the sound again.
        EXPECT_EQ(piece->FallSpeedX, 0.0);
        EXPECT_EQ(piece->FallSpeedY, 0.0);
        EXPECT_EQ(piece->FallSpin, 0.0);
        EXPECT_EQ(piece->FallGravity, 0.0);
        piece->Update();
        EXPECT_DOUBLE_EQ(piece->PosY, 109.0);
        EXPECT_EQ(piece->LandingSe, -1);
    }
}

TEST_F(FallingObjectTaskTest, NeverLandsWithoutAPositiveGroundHeight) {
    // A ground height of 0 and one of -1 both turn landing off: the sound stays 3 and the speed
    // keeps its value.
    for (int ground : {0, -1}) {
        Piece p;
        p.SpeedY = 1.0;
        p.GroundY = ground;
        p.LandingSe = 3;
        FallingObjectTask* piece = p.Build();
        for (int n = 0; n < 20; ++n)
            piece->Update();
        EXPECT_EQ(piece->LandingSe, 3);
        EXPECT_DOUBLE_EQ(piece->FallSpeedY, 1.0);
    }
}

TEST_F(FallingObjectTaskTest, StaysOpaqueForItsFadeDelayThenFadesOut) {
    Piece p;
    p.FadeStep = 15;
    p.FadeDelay = 4;
    FallingObjectTask* piece = p.Build();
    // Alpha starts at 255 + FadeStep * FadeDelay = 255 + 4 * 15 = 315. After four updates it is at
    // 255, and 255 / 15 = 17 more updates take it to 0.
    EXPECT_EQ(piece->FadeAlpha, 315);
    for (int n = 1; n <= 4; ++n) {
        piece->Update();
        EXPECT_GE(piece->FadeAlpha, 255) << n;
    }
    int fading = 0;
    while (!piece->DeadFlag && fading < 100) {
        piece->Update();
        ++fading;
    }
    EXPECT_EQ(fading, 17);
    EXPECT_EQ(piece->FadeAlpha, 0);
}

TEST_F(FallingObjectTaskTest, LeavesTableEightToTheTasksThatNeedIt) {
    // Debris goes to the general table while that table holds at most 320 tasks, and then to the
    // effect table while it holds at most 370. Past that it goes to TableLast.
    for (int n = 0; n < 320; ++n)
        new Filler(TableGeneral);
    EXPECT_EQ(Piece().Build()->TaskTable, TableGeneral); // 320 there: still room for debris
    EXPECT_EQ(Piece().Build()->TaskTable, TableEffect);  // 321
    for (int n = 0; n < 369; ++n)
        new Filler(TableEffect);
    EXPECT_EQ(Piece().Build()->TaskTable, TableEffect); // 370 there: still room for debris
    EXPECT_EQ(Piece().Build()->TaskTable, TableLast);   // 371 in table 9 as well
}

TEST_F(FallingObjectTaskTest, ClipsOnlyWhenAClipValueIsAboveZero) {
    struct Case {
        int Clip[4];
        uint8_t Clipped;
    };
    // Clip values of 0 count as no clip; a single value above zero turns clipping on.
    const Case cases[] = {{{-1, -1, -1, -1}, 0}, {{0, 0, 0, 0}, 0}, {{-1, -1, 1, -1}, 1}, {{16, 32, 64, 96}, 1}};
    for (const Case& c : cases) {
        Piece p;
        std::copy(std::begin(c.Clip), std::end(c.Clip), p.Clip);
        EXPECT_EQ(p.Build()->Clipped, c.Clipped);
    }
}

TEST_F(FallingObjectTaskTest, LeavesTheViewOrTheMapByMoreThanItsSize) {
    struct Case {
        int X, Y;
        uint8_t MapBounded;
        int ScrollX;
        bool Dead;
    };
    // A piece dies once it is more than its own 16 px size outside the 512x288 view: x must stay
    // in -16..528 and y at most 304. A map-bounded piece is judged against the map instead, for
    // example y + h must stay at or above 0.
    const Case cases[] = {
        {-15, 100, 0, 0, false},                            // 1 px of margin left
        {-17, 100, 0, 0, true},                             // beyond the margin after the first move of 0
        {528, 100, 0, 0, false},                            // x - w = 512
        {529, 100, 0, 0, true},     {100, 305, 0, 0, true}, // y - h above 288
        {-17, 100, 0, -100, false},                         // the view has moved left
        {100, 100, 0, 300, true},                           // left behind by the view...
        {100, 100, 1, 300, false},                          // ...but a map-bounded piece stays while it is on the map
        {-17, 100, 1, 300, true},   {100, -16, 1, 300, false}, // y + h = 0, the map's top
        {100, -17, 1, 300, true},
    };
    for (const Case& c : cases) {
        DeleteAllTasks();
        // With ScrollX 300, map x 100 is at screen x -200, which is out of view; ScrollX -100 puts
        // map x -17 at screen x 83.
        ScrollX = c.ScrollX;
        Piece p;
        p.X = c.X;
        p.Y = c.Y;
        p.MapBounded = c.MapBounded;
        FallingObjectTask* piece = p.Build();
        piece->Update();
        EXPECT_EQ(bool(piece->DeadFlag), c.Dead) << c.X << "," << c.Y << " bounded " << int(c.MapBounded);
    }
}

namespace {
class FallingObjectTaskDrawTest : public PixelTest {
protected:
    void SetUp() override {
        UseHeadlessPlatform(true);
        DeleteAllTasks();
        UseTarget(512, 288);
        Fill(Black);
        // The sprite is opaque white, so any pixel it covers reads 0xFFFFFFFF.
        Sprite = MakeImage(16, 16, std::vector<uint32_t>(16 * 16, 0xFFFFFFFFu));
    }
    void TearDown() override {
        ReleaseHandle(Sprite);
        DeleteAllTasks();
        ScrollX = ScrollY = 0;
        PixelTest::TearDown();
    }
    FallingObjectTask* Build(int clipX1, int clipY1, int clipX2, int clipY2, int fadeStep, int fadeDelay) const {
        return new FallingObjectTask(100, 100, Sprite, 0, 0, 16, 16, 0, 18, 0.0, 0.0, 0.0, 0.0, 0, 0.0, 0, clipX1,
                                     clipY1, clipX2, clipY2, 8.0, 0, -1, fadeStep, fadeDelay, -1);
    }

    static constexpr uint32_t Black = 0xFF000000u;
    int Sprite = 0;
};
} // namespace

TEST_F(FallingObjectTaskDrawTest, ClipsToItsRectangleInMapPixelsAndGivesTheWholeSurfaceBack) {
    ScrollX = 10;
    Build(95, 0, 100, 288, 0, 0)->Draw(); // the sprite covers map x 92..107, screen x 82..97; the clip map x 95..99
    for (int x = 80; x < 100; ++x)
        EXPECT_EQ(At(x, 95), x >= 85 && x < 90 ? 0xFFFFFFFFu : Black) << x;
    // A full-screen rectangle drawn afterwards shows the corners are no longer clipped.
    DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 255), 1);
    EXPECT_EQ(At(0, 0), Opaque(0, 0, 255)) << "the clip is off again";
    EXPECT_EQ(At(511, 287), Opaque(0, 0, 255));
}

TEST_F(FallingObjectTaskDrawTest, FadingPieceIsBlendedByItsAlphaAndLeavesBlendingOff) {
    FallingObjectTask* piece = Build(-1, -1, -1, -1, 100, 0); // alpha 255, then 155 after one update
    piece->Draw();
    EXPECT_EQ(At(100, 100), 0xFFFFFFFFu);
    Fill(Black);
    piece->Update();
    piece->Draw();
    uint32_t faded = At(100, 100);
    // Only the blend's ends are checked: the faded pixel is neither the sprite's white nor the
    // black background.
    EXPECT_NE(faded, 0xFFFFFFFFu);
    EXPECT_NE(faded, Black);
    DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 255), 1);
    EXPECT_EQ(At(100, 100), Opaque(0, 0, 255)) << "blending is off again";
}
