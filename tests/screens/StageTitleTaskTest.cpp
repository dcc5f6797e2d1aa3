/*
 * Tests StageTitleTask inside a ScoreAttackScene that steps the real frame loop. They cover the
 * title and name picked from the current map's StageValue, the fields set at construction, the
 * update counts at which the task unfolds, flashes, holds and fades, and the pixels it draws. The
 * drawing tests swap in font PNGs or an effect sheet made of solid cells, so a letter or the
 * banner shows as a known colour whose extent on a row or column can be measured against black.
 */
#include "screens/StageTitleTask.h"

#include "core/MapData.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StageTitleTask, NamesTheStageOfTheCurrentMap) {
    ScoreAttackScene scene;
    struct Case {
        int StageValue;
        const char* Title;
        const char* Name;
    };
    // In every case the number in the title is StageValue / 10; 60 and 5, outside the five named
    // stages, still get a number but an empty name.
    const Case cases[] = {
        {11, "STAGE 1", "EDEN'S BORDER"},
        {23, "STAGE 2", "WIRED FOREST"},
        {30, "STAGE 3", "FACTORY FORTRESS"},
        {45, "STAGE 4", "ARTIFICAL VOLCANO"},
        {59, "STAGE 5", "EDEN"},
        {60, "STAGE 6", ""},
        {5, "STAGE 0", ""},
    };
    for (const Case& c : cases) {
        Current().StageValue = c.StageValue;
        // The constructor reads StageValue, since both texts are checked straight after new,
        // before any frame runs.
        auto* title = new StageTitleTask();
        EXPECT_STREQ(title->TitleText, c.Title) << c.StageValue;
        EXPECT_STREQ(title->StageName, c.Name) << c.StageValue;
        // No frame runs in this test, so setting DeadFlag leaves the task's removal to the task
        // system rather than deleting it here.
        title->DeadFlag = 1;
    }
}

TEST(StageTitleTask, UnfoldsForTwentyFramesFlashesHoldsFiftyAndFadesWithTheBannerFirst) {
    ScoreAttackScene scene;
    auto* title = new StageTitleTask();
    EXPECT_EQ(title->TaskTable, TableGeneral);
    EXPECT_EQ(title->DrawLayer, 3);
    EXPECT_EQ(title->Persistent, 0);
    EXPECT_EQ(title->Graphic, EffectSheet);
    EXPECT_EQ(title->SrcX, 0);
    EXPECT_EQ(title->SrcY, 416);
    EXPECT_EQ(title->Width, 192);
    EXPECT_EQ(title->Height, 80);
    EXPECT_EQ(title->BannerAlpha, 224);
    EXPECT_EQ(title->BannerShadow, 224);
    EXPECT_EQ(title->TitleTimer, 255);

    int update = 0;
    auto step = [&] {
        scene.Step();
        ++update;
    };
    // TitleZoom grows 0.05 per update, so update i shows 0.05 × i, and the title stays transparent
    // until the zoom reaches 1 on update 20.
    for (int i = 1; i <= 19; ++i) {
        step();
        EXPECT_NEAR(title->TitleZoom, 0.05 * i, 1e-9);
        EXPECT_EQ(title->TitleAlpha, 0);
    }
    step(); // the 20th: unfolded, and the flash already starts falling
    EXPECT_EQ(title->TitleZoom, 1.0);
    EXPECT_EQ(title->State, StageTitleTask::Flashing);
    EXPECT_EQ(title->TitleAlpha, 255);
    EXPECT_EQ(title->NameAlpha, 255);
    EXPECT_EQ(title->TitleFlash, 243);
    // Flashing lasts until TitleFlash, already 243 after update 20, has fallen to 0, which is
    // expected on update 41.
    while (title->State == StageTitleTask::Flashing)
        step();
    EXPECT_EQ(update, 41);
    EXPECT_EQ(title->TitleFlash, 0);
    EXPECT_EQ(title->Frame, 1) << "not advanced on the frame the flash ends";

    int fadeStart = 0, bannerGone = 0, spreadStart = 0;
    // Each marker keeps the first update at which its change is seen; the cap of 300 ends the loop
    // if the task never dies.
    while (!title->DeadFlag && update < 300) {
        step();
        if (!fadeStart && title->TitleAlpha < 255)
            fadeStart = update;
        if (!bannerGone && title->BannerAlpha == 0)
            bannerGone = update;
        if (!spreadStart && title->NameSpacing > 0)
            spreadStart = update;
    }
    // Worked through: the hold ends at update 92, the banner is gone at 110, the name starts
    // spreading at 97, and the task dies at 139.
    EXPECT_EQ(fadeStart, 41 + 51) << "50 frames of hold";
    EXPECT_EQ(bannerGone, fadeStart + 18) << "the banner is gone after 19 fading frames";
    EXPECT_EQ(title->BannerShadow, 0);
    EXPECT_EQ(title->TitleTimer, 0);
    EXPECT_EQ(spreadStart, fadeStart + 5) << "the name starts spreading on the sixth";
    EXPECT_EQ(update, spreadStart + 42) << "and is gone after 43 more steps of 6";
    // NameSpacing grows by one per update from the 97th, so it reads 43 on the update the task
    // dies.
    EXPECT_EQ(title->NameSpacing, 43);
    EXPECT_EQ(title->NameAlpha, 0);
}

TEST(StageTitleTask, DuringTheFadeTheNameSpreadsOnePixelPerGapAndFrameAndStaysCentred) {
    SceneMap map;
    map.Stage = 23;
    // Font sheets whose glyph cells are opaque squares (font 3 loads before font 1).
    ScoreAttackScene scene(map, [](Harness& h) {
        // Every pixel is opaque, so each glyph cell draws as a full square and a letter is as wide
        // as its 16-px cell.
        std::vector<uint32_t> pixels(128 * 128, 0xFF30A060u);
        WritePng(h.DataPath("graphics/font8_edge.png").string(), 128, 128, pixels.data());
        WritePng(h.DataPath("graphics/font16.png").string(), 128, 128, pixels.data());
    });
    ASSERT_TRUE(scene.WaitForFadeIn());
    auto* title = new StageTitleTask();
    // Stage 23 gives "WIRED FOREST"; waiting for spacing 3 starts the checks partway into the
    // spread.
    ASSERT_TRUE(scene.H.RunUntil([&] { return title->NameSpacing == 3; }, 200));
    // The name's rows, 88 to 103: find where its letters begin and end.
    auto extent = [&](int* left, int* right) {
        *left = *right = -1;
        // Scans row 95, inside the name's rows, for the first and last column that is not black.
        for (int x = 0; x < 512; ++x) {
            if (scene.H.Pixel(x, 95) == 0xFF000000u)
                continue;
            if (*left < 0)
                *left = x;
            *right = x;
        }
    };
    int n = 12; // "WIRED FOREST"
    for (int spacing = 3; spacing <= 6; ++spacing) {
        int left = 0, right = 0;
        extent(&left, &right);
        EXPECT_EQ(title->NameSpacing, spacing);
        // Worked for spacing 3: 3 / 2 = 1 and 12 × 19 / 2 = 114, so left = 1 - 114 + 256 = 143;
        // the width is 12 × 16 + 11 × 3 = 225, so right = 367 and left + right + 1 = 511, within 2
        // of 512.
        EXPECT_EQ(left, spacing / 2 - n * (spacing + 16) / 2 + 256) << spacing;
        EXPECT_EQ(right - left + 1, n * 16 + (n - 1) * spacing) << spacing;
        EXPECT_LE(std::abs((left + right + 1) - 512), 2) << spacing << ": centred on x 256";
        scene.Step();
    }
}

TEST(StageTitleTask, TheBannerIsTwoMirroredHalvesMeetingAtTheMiddleThatUnfoldToThreeHundredAndEightyFourByEighty) {
    ScoreAttackScene scene;
    ASSERT_TRUE(scene.WaitForFadeIn());
    // An effect sheet whose banner cell shades from left to right, its shadow cell plain white.
    int sheet = CreateOffscreenImage(384, 496, 1);
    int w = 0, h = 0;
    auto* texels = const_cast<uint32_t*>(HeadlessImagePixels(sheet, &w, &h));
    // Rows 416 to 495 hold the banner cell at x 0 to 191, matching the SrcX, SrcY, Width and
    // Height seen at construction, with red rising as 40 + x; the shadow cell to its right is
    // white.
    for (int y = 416; y < 496; ++y)
        for (int x = 0; x < 384; ++x)
            texels[y * w + x] = x < 192 ? 0xFF000000u | uint32_t(40 + x) << 16 | 0x2040u : 0xFFFFFFFFu;
    // Set before the task is built, since the task takes its Graphic from EffectSheet at
    // construction.
    EffectSheet = sheet;
    auto* title = new StageTitleTask();
    struct Probe {
        int Update;
        int Left, Right, Top, Bottom; // the banner's extent on screen, right and bottom exclusive
    };
    // Half unfolded (z 0.5): twice as wide as the screen's halves allow and 40 high; then 384 x 80.
    const Probe probes[] = {{10, 0, 512, 84, 124}, {20, 64, 448, 64, 144}};
    for (const Probe& p : probes) {
        // Frames 10 and 20 are the unfold's zoom 0.5 and 1.0; the cap of 30 fails the test if the
        // task never gets there.
        ASSERT_TRUE(scene.H.RunUntil([&] { return title->Frame == p.Update; }, 30));
        EXPECT_NE(scene.H.Pixel(p.Left, 104), 0xFF000000u) << p.Update;
        EXPECT_NE(scene.H.Pixel(p.Right - 1, 104), 0xFF000000u) << p.Update;
        EXPECT_NE(scene.H.Pixel(256, p.Top), 0xFF000000u) << p.Update;
        EXPECT_NE(scene.H.Pixel(256, p.Bottom - 1), 0xFF000000u) << p.Update;
        EXPECT_EQ(scene.H.Pixel(256, p.Top - 1), 0xFF000000u) << p.Update;
        EXPECT_EQ(scene.H.Pixel(256, p.Bottom), 0xFF000000u) << p.Update;
        // At zoom 0.5 the banner spans every column, so there is no column outside it to test.
        if (p.Left > 0) {
            EXPECT_EQ(scene.H.Pixel(p.Left - 1, 104), 0xFF000000u) << p.Update;
            EXPECT_EQ(scene.H.Pixel(p.Right, 104), 0xFF000000u) << p.Update;
        }
    }
    // Unfolded, each half shows the cell at its own size, the right one mirrored: the cell's left edge lies at
    // both outer ends, its right edge at the middle.
    for (int k = 0; k < 192; k += 37)
        EXPECT_EQ(scene.H.Pixel(64 + k, 100), scene.H.Pixel(447 - k, 100)) << k;
    // Red is 40 + x in the cell, so a dimmer outer end and a brighter middle show the cell's left
    // edge lying outside.
    uint32_t outer = scene.H.Pixel(64, 100), inner = scene.H.Pixel(255, 100);
    EXPECT_LT(outer >> 16 & 255, inner >> 16 & 255);
    // Cleared before the release, so the global no longer names the freed image.
    EffectSheet = 0;
    ReleaseHandle(sheet);
}

TEST(StageTitleTask, TheStageLineIsCentredInTheSmallFontOnRowsSeventySixToEightyThree) {
    SceneMap map;
    map.Stage = 23;
    // Font 0's glyph cells are opaque squares of one colour; nothing else on this scene draws with it.
    static constexpr uint32_t Ink = 0xFF2080C0u;
    ScoreAttackScene scene(map, [](Harness& h) {
        std::vector<uint32_t> pixels(64 * 64, Ink);
        WritePng(h.DataPath("graphics/font8.png").string(), 64, 64, pixels.data());
    });
    ASSERT_TRUE(scene.WaitForFadeIn());
    auto* title = new StageTitleTask();
    // This is a point past the flash; the asserts confirm the flash is 0 and the alpha full, so
    // inked pixels equal Ink exactly rather than a blend.
    ASSERT_TRUE(scene.H.RunUntil([&] { return title->State == 2 && title->Frame == 10; }, 200));
    ASSERT_EQ(title->TitleFlash, 0);
    ASSERT_EQ(title->TitleAlpha, 255);
    // "STAGE 2": seven 8-px cells centred on x 256 (228 to 283); the space draws nothing.
    for (int y = 70; y < 90; ++y)
        for (int x = 200; x < 312; ++x) {
            // Seven 8-px cells need 56 px, so they run from 256 - 28 = 228 to 283; the sixth
            // character is the space, x 268 to 275.
            bool inked = y >= 76 && y <= 83 && x >= 228 && x <= 283 && !(x >= 268 && x <= 275);
            ASSERT_EQ(scene.H.Pixel(x, y) == Ink, inked) << x << ", " << y;
        }
}
