#include "player/HookSearchLightTask.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/OnlyCollisionTask.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "player/HookTargetMarkTask.h"
#include "player/TovikItemTask.h"
#include "tests/player/PlayerScene.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

constexpr int None = -20000;

// The player stands with its sprite at (64, 160): the light's 96 x 96 area spans x 32..128 and y 64..160, its
// upper half is the rectangle down to y 112 and its lower half the disc of radius 48 about (80, 112).
PlayerMap Standing() {
    PlayerMap map;
    map.Floor(12);
    return map;
}

} // namespace

TEST(HookSearchLight, AHookTileInReachIsHookedByAPressOnTheGroundAndOneOutOfReachIsNot) {
    struct Case {
        const char* Name;
        int Column, Row;
        uint8_t Code;
        bool InLayer0; // placed in the collision layer instead of layer 1
        int TargetX, TargetY;
    };
    const Case cases[] = {
        {"upper rectangle", 5, 5, 0x22, false, 88, 88},
        {"second hook code", 5, 5, 0x23, false, 88, 88},
        {"lower half disc", 4, 8, 0x22, false, 72, 136},
        {"above the area", 5, 2, 0x22, false, None, None},
        {"beside the area", 9, 5, 0x22, false, None, None},
        {"lower corner outside the half disc", 2, 9, 0x22, false, None, None},
        {"any other code", 5, 5, 0x24, false, None, None},
        {"hook code in the collision layer only", 5, 5, 0x22, true, None, None},
    };
    for (const Case& c : cases) {
        PlayerMap map = Standing();
        if (c.InLayer0)
            map.SetGround(c.Column, c.Row, c.Code);
        else
            map.SetHook(c.Column, c.Row, c.Code);
        PlayerScene scene(map);
        scene.Step(0);
        EXPECT_EQ(HookTargetX, c.TargetX) << c.Name;
        EXPECT_EQ(HookTargetY, c.TargetY) << c.Name;
        EXPECT_EQ(HookTargetType, None) << c.Name;

        // The press jumps (3 pixels up) and, with a target, attaches in the same frame.
        TovikPlayerTask& p = scene.Step(InputAction);
        EXPECT_DOUBLE_EQ(PlayerY, 157.0) << c.Name;
        if (c.TargetX == None) {
            EXPECT_EQ(PlayerState, 0) << c.Name;
            EXPECT_EQ(PlayerHooked, 0) << c.Name;
            continue;
        }
        EXPECT_EQ(PlayerState, 1) << c.Name;
        EXPECT_EQ(PlayerHooked, 1) << c.Name;
        EXPECT_EQ(p.AnchorX, c.TargetX) << c.Name;
        EXPECT_EQ(p.AnchorY, c.TargetY) << c.Name;
        EXPECT_DOUBLE_EQ(p.RopeLength, std::hypot(80.0 - c.TargetX, 173.0 - c.TargetY)) << c.Name;
        // Measured from straight up, clockwise positive: the body centre hangs below the anchor.
        EXPECT_NEAR(p.RopeAngle, std::atan2(80.0 - c.TargetX, c.TargetY - 173.0), 1e-12) << c.Name;
        EXPECT_EQ(p.SearchOn, 0) << c.Name;
        EXPECT_EQ(p.CollisionOn, 0) << c.Name;
        EXPECT_DOUBLE_EQ(p.VelX, 0.0) << c.Name;
        EXPECT_DOUBLE_EQ(p.VelY, 0.0) << c.Name;
    }
}

TEST(HookSearchLight, PicksTheTargetFarthestAheadInTheFacingDirection) {
    struct Case {
        const char* Name;
        int32_t Word; // held for one frame after the first
        int TargetX;
    };
    const Case cases[] = {
        {"facing right", 0, 104},
        {"facing left", InputLeft, 72},
    };
    for (const Case& c : cases) {
        PlayerMap map = Standing();
        map.SetHook(4, 5);
        map.SetHook(6, 5);
        PlayerScene scene(map);
        scene.Step(0);
        scene.Step(c.Word);
        EXPECT_EQ(HookTargetX, c.TargetX) << c.Name;
        EXPECT_EQ(HookTargetY, 88) << c.Name;
    }
}

// More hook cells in the cone than the four-entry list holds: the first four in scan order (column by column,
// top to bottom) are kept, and nothing is written past the list.
TEST(HookSearchLight, KeepsTheFirstFourHookCellsInScanOrder) {
    PlayerMap map = Standing();
    for (int column = 3; column <= 7; ++column)
        map.SetHook(column, 5);
    map.SetHook(5, 6);
    PlayerScene scene(map);
    scene.Step(0);
    auto* light = scene.H.FindTask<HookSearchLightTask>();
    ASSERT_NE(light, nullptr);
    const int expectedX[4] = {56, 72, 88, 88};
    const int expectedY[4] = {88, 88, 88, 104};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(light->TileCandX[i], expectedX[i]) << i;
        EXPECT_EQ(light->TileCandY[i], expectedY[i]) << i;
    }
    // Of the two cells at x 88 the earlier is kept.
    EXPECT_EQ(HookTargetX, 88);
    EXPECT_EQ(HookTargetY, 88);
}

TEST(HookSearchLight, ChoosesBetweenATileAndAnEnemyHookPointByFacing) {
    struct Case {
        const char* Name;
        int32_t Word;
        int EnemyX, EnemyY, EnemyW, HookX, HookY;
        int TargetX, TargetY, TargetType;
    };
    // The tile at column 4, row 5 has its centre at (72, 88).
    const Case cases[] = {
        {"same x facing right: the tile", 0, 60, 66, 16, 72, 72, 72, 88, None},
        {"same x facing left: the enemy", InputLeft, 60, 66, 16, 72, 72, 72, 72, 7},
        {"enemy farther ahead facing right", 0, 90, 66, 16, 100, 72, 100, 72, 7},
        {"enemy behind facing right: the tile", 0, 40, 66, 16, 50, 72, 72, 88, None},
        {"enemy whose body misses the light", 0, 200, 66, 16, 100, 72, 72, 88, None},
        {"hook point outside the cone", 0, 60, 66, 16, 72, 40, 72, 88, None},
    };
    for (const Case& c : cases) {
        PlayerMap map = Standing();
        map.SetHook(4, 5);
        PlayerScene scene(map);
        new StillEnemy(c.EnemyX, c.EnemyY, c.EnemyW, 16, 0, 7, c.HookX, c.HookY);
        scene.Step(0);
        scene.Step(c.Word);
        EXPECT_EQ(HookTargetX, c.TargetX) << c.Name;
        EXPECT_EQ(HookTargetY, c.TargetY) << c.Name;
        EXPECT_EQ(HookTargetType, c.TargetType) << c.Name;
    }
}

// The collision pass keeps only the last enemy a player attack touched, so of two enemies in the light only the
// later one in the table can be the target, even when the other lies farther ahead.
TEST(HookSearchLight, OfTwoEnemiesInTheLightOnlyTheOneTestedLastIsACandidate) {
    PlayerScene scene(Standing());
    new StillEnemy(90, 66, 16, 16, 0, 7, 100, 72);
    new StillEnemy(50, 66, 16, 16, 0, 8, 60, 72);
    scene.Step(0);
    scene.Step(0);
    EXPECT_EQ(HookTargetX, 60);
    EXPECT_EQ(HookTargetY, 72);
    EXPECT_EQ(HookTargetType, 8);
}

TEST(HookSearchLight, OnTheRopeTheTargetIsGoneAndTheLightFadesOutInFourFrames) {
    PlayerMap map = Standing();
    map.SetHook(5, 5);
    PlayerScene scene(map);
    auto* light = scene.H.FindTask<HookSearchLightTask>();
    EXPECT_EQ(light, nullptr); // built by the player's first frame
    const int fadeIn[] = {12, 24, 36, 48, 48};
    for (int alpha : fadeIn) {
        scene.Step(0);
        light = scene.H.FindTask<HookSearchLightTask>();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->Alpha, alpha);
    }
    const int fadeOut[] = {36, 24, 12, 0, 0};
    for (int alpha : fadeOut) {
        scene.Step(InputAction); // pressed on the first frame, then held: the swing goes on
        EXPECT_EQ(PlayerHooked, 1);
        EXPECT_EQ(light->Alpha, alpha);
        EXPECT_EQ(HookTargetX, None);
        EXPECT_EQ(HookTargetY, None);
    }
}

// The light is one 48 x 96 half of the sheet drawn twice, the second mirrored beside the first, added to the
// picture at its alpha.
TEST(HookSearchLight, IsTwoMirroredHalvesAddedAtItsAlpha) {
    ScoreAttackScene scene;
    ASSERT_TRUE(scene.WaitForFadeIn());
    PlayerX = 232; // the light's area then spans x 200..295 and y 100..195
    PlayerY = 196;
    uint8_t search = 1;
    auto* light = new HookSearchLightTask(0, 0, &search);
    auto added = [](uint32_t s, uint32_t a) {
        auto div255 = [](uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16})
            out |= div255((s >> shift & 255) * a) << shift;
        return out;
    };
    for (int alpha : {12, 24, 36, 48, 48}) {
        scene.Step(1);
        ASSERT_EQ(light->Alpha, alpha);
        for (int dy : {0, 95}) {
            const int y = 100 + dy, srcY = 64 + dy;
            EXPECT_EQ(scene.H.Pixel(200, y), added(CommonSheetColour(192, srcY), alpha)) << alpha;
            EXPECT_EQ(scene.H.Pixel(247, y), added(CommonSheetColour(239, srcY), alpha)) << alpha;
            EXPECT_EQ(scene.H.Pixel(248, y), added(CommonSheetColour(239, srcY), alpha)) << alpha;
            EXPECT_EQ(scene.H.Pixel(295, y), added(CommonSheetColour(192, srcY), alpha)) << alpha;
            EXPECT_EQ(scene.H.Pixel(199, y), 0xFF000000u) << alpha;
            EXPECT_EQ(scene.H.Pixel(296, y), 0xFF000000u) << alpha;
        }
        EXPECT_EQ(scene.H.Pixel(250, 99), 0xFF000000u) << alpha;
        EXPECT_EQ(scene.H.Pixel(250, 196), 0xFF000000u) << alpha;
    }
}

TEST(HookSearchLight, TheLightAreaIsCentredOverThePlayersHead) {
    PlayerScene scene(Standing());
    scene.Step(0);
    auto* light = scene.H.FindTask<HookSearchLightTask>();
    ASSERT_NE(light, nullptr);
    EXPECT_DOUBLE_EQ(light->PosX, 64.0 + 16 - 48);
    EXPECT_DOUBLE_EQ(light->PosY, 160.0 - 96);
    EXPECT_EQ(light->TaskTable, TablePlayerAttack);
    EXPECT_EQ(light->DrawLayer, 18);
    EXPECT_EQ(light->Power, 0);
    EXPECT_EQ(light->TypeId, -1);
}

TEST(HookTargetMark, AnimatesEveryThreeFrames) {
    PlayerScene scene(Standing());
    const int expected[] = {0, 0, 0, 32, 32, 32, 64, 64, 64, 96, 96, 96, 0};
    for (int srcX : expected) {
        scene.Step(0);
        auto* mark = scene.H.FindTask<HookTargetMarkTask>();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->SrcX, srcX);
        EXPECT_EQ(mark->SrcY, 128);
        EXPECT_EQ(mark->DrawLayer, 13);
    }
}

// Four copies of the frame on the target, from the rows below one another and each 40 less opaque than the last,
// mirrored while the player faces right, over a pick-up that shows where the first frame's left column is
// see-through. The mark goes with the player's last health.
TEST(HookTargetMark, DrawsFourFadingRowsOnTheTargetMirroredWhileThePlayerFacesRight) {
    ScoreAttackScene scene(SceneMap{}, [](Harness& h) {
        WriteCommonSheet(h, [](int x, int y) { return x == 0 && y >= 128 && y < 256; });
    });
    ASSERT_TRUE(scene.WaitForFadeIn());
    auto over = [](uint32_t d, uint32_t s, uint32_t a) {
        auto div255 = [](uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16})
            out |= div255((s >> shift & 255) * a + (d >> shift & 255) * (255 - a)) << shift;
        return out;
    };
    auto* item = new TovikItemTask(200, 100, nullptr); // drawn under the mark, over the same 32 x 32
    auto under = [&](int x, int y) { return CommonSheetColour(item->SrcX + x - 184, 368 + y - 84); };
    auto mark = [&](uint32_t colour, int srcX, int srcY) {
        for (int i = 0; i < 4 && srcX != 0; ++i)
            colour = over(colour, CommonSheetColour(srcX, srcY + 32 * i), 255 - 40 * i);
        return colour;
    };
    Health = 1;
    HookTargetX = 200;
    HookTargetY = 100;
    new HookTargetMarkTask(0, 0);
    struct Step {
        uint8_t Flip;
        int SrcX; // the frame shown
    };
    // Frames 0 to 2 show the first frame, 3 to 5 the second.
    const Step steps[] = {{0, 0}, {0, 0}, {1, 0}, {1, 32}};
    for (const Step& s : steps) {
        PlayerFlip = s.Flip;
        scene.Step(1);
        const int left = s.Flip ? s.SrcX : s.SrcX + 31, right = s.Flip ? s.SrcX + 31 : s.SrcX;
        EXPECT_EQ(scene.H.Pixel(184, 84), mark(under(184, 84), left, 128)) << int(s.Flip) << " " << s.SrcX;
        EXPECT_EQ(scene.H.Pixel(215, 115), mark(under(215, 115), right, 159)) << int(s.Flip) << " " << s.SrcX;
        EXPECT_EQ(scene.H.Pixel(183, 84), 0xFF000000u);
        EXPECT_EQ(scene.H.Pixel(184, 83), 0xFF000000u);
        EXPECT_EQ(scene.H.Pixel(216, 116), 0xFF000000u);
    }
    Health = 0;
    scene.Step(1);
    EXPECT_EQ(scene.H.Pixel(184, 84), under(184, 84));
    EXPECT_EQ(scene.H.FindTask<HookTargetMarkTask>()->DeadFlag, 1);
}

// However far the camera stands from the player, the light reads only the cells its area can hold: it finds the
// same hook, and a frame costs what it always does, where reading every screen row between the camera and the
// player took seconds at 160 million pixels.
TEST(HookSearchLight, AFarCameraCostsNothingAndChangesNothing) {
    PlayerMap map = Standing();
    map.SetHook(5, 5);
    PlayerScene scene(map);
    scene.Step(0);
    ASSERT_EQ(HookTargetX, 88);
    ASSERT_EQ(HookTargetY, 88);
    for (int far : {160'000'000, -160'000'000}) {
        SCOPED_TRACE(far);
        // The camera runs after the light in every frame, and the layers take the scroll position when drawn:
        // the light sees this one.
        ScrollY = far;
        for (int i = 0; i < Current().LayerCount + 2; ++i)
            Current().Layers[i].ScrollY = far;
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        scene.Step(0);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        const double ms = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
        EXPECT_LT(ms, 100.0);
        EXPECT_EQ(HookTargetX, far > 0 ? None : 88);
        EXPECT_EQ(HookTargetY, far > 0 ? None : 88);
    }
}
