#include "screens/TovikStatusDispTask.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Headless.h"
#include "screens/TovikGotoEndingTask.h"
#include "screens/TovikPauseMenuTask.h"
#include "tests/core/FixtureFiles.h"
#include "tests/player/ScoreAttackScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int64_t SamplesPerFrame = 735;

void WriteTickSound(Harness& h) {
    WriteOggVorbis(h.DataPath("se/time.ogg").string(), 44100, 2 * 44100);
}

class TovikStatusDispTaskTest : public ::testing::Test {
protected:
    // Runs frames until the display's next update is the one with the given frame count.
    void RunUntilFrame(int frame) {
        ASSERT_TRUE(Scene.H.RunUntil([&] { return Display->Frame == frame; }, 20000));
    }

    // Opens the pause menu the way the player does, with the pause key.
    void PressPause() {
        PauseAllowed = 1;
        Scene.H.SetInputWord(InputPause);
        Scene.Step(1);
        Scene.H.SetInputWord(0);
        ASSERT_EQ(Paused, 1);
    }

    ScoreAttackScene Scene{SceneMap{}, WriteTickSound};
    TovikStatusDispTask* Display = new TovikStatusDispTask(0, 0);
};

} // namespace

TEST_F(TovikStatusDispTaskTest, CountdownLosesItsFirstSecondOnTheFirstFrame) {
    EXPECT_EQ(Display->TaskTable, TableGeneral);
    EXPECT_EQ(Display->DrawLayer, 18);
    EXPECT_EQ(TimeLeft, 181);
    Scene.Step(1);
    EXPECT_EQ(TimeLeft, 180);
    Scene.Step(59);
    EXPECT_EQ(TimeLeft, 180);
    Scene.Step(1);
    EXPECT_EQ(TimeLeft, 179);
}

TEST_F(TovikStatusDispTaskTest, TurnsRedAtTenTicksEachSecondAndAtZeroFreezesTheWorldOnTheWayToTheEnding) {
    Scene.Step(1);
    TimeLeft = 12;
    PauseAllowed = 1;
    int tick = SeHandles[SeTime];
    struct Second {
        int Left;
        uint8_t Red;
        int64_t SoundPosition; // the tick starts in the frame of the second and is heard for one frame
    };
    const Second seconds[] = {{11, 0, 0}, {10, 1, SamplesPerFrame}, {9, 1, SamplesPerFrame}, {1, 1, SamplesPerFrame}};
    for (const Second& s : seconds) {
        RunUntilFrame(60 * (12 - s.Left));
        EXPECT_EQ(TimeLeft, s.Left + 1);
        Scene.Step(1);
        EXPECT_EQ(TimeLeft, s.Left);
        EXPECT_EQ(Display->TimeRed, s.Red) << s.Left;
        EXPECT_EQ(HeadlessSoundPosition(tick), s.SoundPosition) << s.Left;
        EXPECT_EQ(Frozen, 0);
    }
    RunUntilFrame(60 * 12);
    Scene.Step(1);
    EXPECT_EQ(TimeLeft, 0);
    EXPECT_EQ(HeadlessSoundPosition(tick), 61 * SamplesPerFrame) << "no tick at zero: the last one plays on";
    EXPECT_EQ(Frozen, 1);
    EXPECT_EQ(PauseAllowed, 0);
    EXPECT_EQ(ResumeRequest, 0);
    EXPECT_EQ(Alive<TovikGotoEndingTask>(Scene.H).size(), 1u);
    // The way to the ending fades the display out; the time stays at zero.
    Scene.Step(100);
    EXPECT_EQ(TimeLeft, 0);
    EXPECT_EQ(Scene.H.FindTask<TovikStatusDispTask>(), nullptr);
    EXPECT_EQ(Alive<TovikGotoEndingTask>(Scene.H).size(), 1u);
}

TEST_F(TovikStatusDispTaskTest, CountdownRunsOnWhilePausedInFrontOfTheMenu) {
    Scene.Step(1);
    PressPause();
    int before = TimeLeft;
    Scene.Step(300);
    EXPECT_EQ(TimeLeft, before - 5);
    EXPECT_EQ(Display->DrawLayer, 6);
    EXPECT_EQ(Paused, 1);
}

TEST_F(TovikStatusDispTaskTest, CountdownEndingDuringThePauseLeavesTheMenuToCloseItself) {
    Scene.Step(1);
    // The score-attack map, whose world stays frozen for the way to the ending.
    Current().StageValue = 11;
    TimeLeft = 2;
    PressPause();
    ASSERT_TRUE(Scene.H.RunUntil([] { return TimeLeft == 0; }, 200));
    EXPECT_EQ(ResumeRequest, 0);
    EXPECT_EQ(Paused, 1);
    auto* menu = Scene.H.FindTask<TovikPauseMenuTask>();
    ASSERT_NE(menu, nullptr);
    // The menu sees the time run out, fades back like "RETURN TO GAME" and ends the pause itself.
    Scene.Step(1);
    EXPECT_EQ(menu->State, TovikPauseMenuTask::Returning);
    ASSERT_TRUE(Scene.H.RunUntil([] { return Paused == 0; }, 30));
    EXPECT_EQ(Frozen, 1);
    EXPECT_EQ(Alive<TovikPauseMenuTask>(Scene.H).size(), 0u);
    EXPECT_EQ(Alive<TovikGotoEndingTask>(Scene.H).size(), 1u);
}

TEST_F(TovikStatusDispTaskTest, TimeStopsOnceThePlayerHasNoHealthLeft) {
    Scene.Step(1);
    Health = 0;
    Scene.Step(300);
    EXPECT_EQ(TimeLeft, 180);
}

TEST_F(TovikStatusDispTaskTest, EndingMapShowsZeroAndNeverEndsTheTime) {
    Scene.Step(1);
    Current().StageValue = 22;
    TimeLeft = 30;
    Scene.Step(1);
    EXPECT_EQ(TimeLeft, 0);
    Scene.Step(120);
    EXPECT_EQ(TimeLeft, 0);
    EXPECT_EQ(Frozen, 0);
    EXPECT_EQ(Scene.H.FindTask<TovikGotoEndingTask>(), nullptr);
}

TEST_F(TovikStatusDispTaskTest, FadesInAndOnRequestFadesOutAndEndsWithTheCountdownHeld) {
    const int fadeIn[] = {15, 30, 45};
    for (int alpha : fadeIn) {
        Scene.Step(1);
        EXPECT_EQ(Display->Alpha, alpha);
    }
    Scene.Step(20);
    EXPECT_EQ(Display->Alpha, 255);
    RunUntilFrame(55);
    int before = TimeLeft;
    StatusFadeOut = 1;
    for (int frame = 1; frame <= 16; ++frame) {
        Scene.Step(1);
        EXPECT_EQ(Display->Alpha, 255 - 15 * frame);
        EXPECT_EQ(Display->DeadFlag, 0);
    }
    EXPECT_EQ(TimeLeft, before) << "no second is taken while it fades out";
    Scene.Step(1);
    EXPECT_EQ(Display->Alpha, 0);
    EXPECT_EQ(Display->DeadFlag, 1);
    EXPECT_EQ(StatusFadeOut, 0);
    // A new display starts with no fade-out pending, and its destruction clears one.
    StatusFadeOut = 1;
    Display = new TovikStatusDispTask(0, 0);
    EXPECT_EQ(StatusFadeOut, 0);
    Display->DeadFlag = 1;
    StatusFadeOut = 1;
    Scene.Step(1);
    EXPECT_EQ(Scene.H.FindTask<TovikStatusDispTask>(), nullptr);
    EXPECT_EQ(StatusFadeOut, 0);
}

TEST_F(TovikStatusDispTaskTest, ShowsHealthTimeGemsScoreAndItemsOnTheComposedSurface) {
    ASSERT_TRUE(Scene.WaitForFadeIn());
    auto pixel = [&](int x, int y) { return Scene.H.Pixel(x, y); };
    // Runs to a frame that takes no second off, so that the state set next is what the next frame shows.
    auto settle = [&] { ASSERT_TRUE(Scene.H.RunUntil([&] { return Display->Frame % 60 == 30; }, 60)); };
    auto show = [&] { Scene.Step(1); };
    settle();
    Health = 3;
    Score = 1234;
    ItemCount = 7;
    TimeLeft = 123;
    GemCount = 0;
    show();
    ASSERT_EQ(Display->Alpha, 255);
    EXPECT_EQ(pixel(9, 9), CommonSheetColour(81, 321)) << "health icon of 3";
    EXPECT_EQ(pixel(26, 9), CommonSheetColour(18, 321)) << "panel";
    EXPECT_EQ(pixel(25, 17), CommonSheetColour(17, 329)) << "no gem gauge";
    EXPECT_EQ(pixel(34, 9), GlyphColour('1'));
    EXPECT_EQ(pixel(42, 9), GlyphColour('2'));
    EXPECT_EQ(pixel(50, 9), GlyphColour('3'));
    // Leading zeros of the score are drawn at half strength under the significant digits.
    uint32_t zero = GlyphColour('0');
    for (int shift : {16, 8, 0}) {
        int dimmed = int(pixel(441, 274) >> shift & 255), full = int(zero >> shift & 255);
        EXPECT_LE(std::abs(dimmed - full * 128 / 255), 1) << shift;
    }
    EXPECT_EQ(pixel(465, 274), pixel(441, 274));
    EXPECT_EQ(pixel(473, 274), GlyphColour('1'));
    EXPECT_EQ(pixel(497, 280), GlyphColour('4'));
    EXPECT_EQ(pixel(441, 265), CommonSheetColour(1, 337)) << "item icon";
    EXPECT_EQ(pixel(457, 265), GlyphColour('7'));
    EXPECT_EQ(pixel(473, 265), CommonSheetColour(49, 337)) << "item label";

    struct Gauge {
        int Gems;
        int FirstPastGauge; // x of the first panel pixel right of the gauge
        int LitWidth;       // of the segments lit over it
    };
    const Gauge gauges[] = {{4, 36, 0}, {5, 40, 16}, {10, 56, 32}};
    for (const Gauge& g : gauges) {
        settle();
        GemCount = g.Gems;
        show();
        EXPECT_EQ(pixel(25, 17), g.LitWidth ? CommonSheetColour(17, 345) : CommonSheetColour(17, 337)) << g.Gems;
        EXPECT_EQ(pixel(g.FirstPastGauge - 1, 17),
                  g.LitWidth ? CommonSheetColour(15 + g.LitWidth, 345) : CommonSheetColour(27, 337))
            << g.Gems;
        uint32_t past = g.FirstPastGauge < 56 ? CommonSheetColour(g.FirstPastGauge - 8, 329) : 0xFF000000u;
        EXPECT_EQ(pixel(g.FirstPastGauge, 17), past) << g.Gems;
    }

    // Red time from 10 seconds down; no health, no icon and no gauge.
    TimeLeft = 10;
    RunUntilFrame(Display->Frame + 60 - Display->Frame % 60);
    Scene.Step(1);
    ASSERT_EQ(TimeLeft, 9);
    settle();
    Health = 0;
    show();
    EXPECT_EQ(pixel(34, 9), 0xFF000000u | (GlyphColour('0') & 0xFF0000u));
    EXPECT_EQ(pixel(50, 9), 0xFF000000u | (GlyphColour('9') & 0xFF0000u));
    EXPECT_EQ(pixel(9, 9), CommonSheetColour(1, 321)) << "panel without the health icon";
    EXPECT_EQ(pixel(25, 17), CommonSheetColour(17, 329)) << "no gauge without health";
}

TEST(TovikStatusDispTaskWithThePlayerTest, PlayersFirstFrameBuildsTheDisplayWhichTakesTheFirstSecondAtOnce) {
    SceneMap map;
    map.Stage = 11; // a score-attack map: the stage start builds the player in the scene's first frame
    map.StartX = 100;
    map.StartY = 200;
    ScoreAttackScene scene(map);
    EXPECT_EQ(scene.H.FindTask<TovikStatusDispTask>(), nullptr);
    EXPECT_EQ(TimeLeft, 181);
    scene.Step(1);
    ASSERT_NE(scene.H.FindTask<TovikStatusDispTask>(), nullptr);
    EXPECT_EQ(TimeLeft, 180);
}
