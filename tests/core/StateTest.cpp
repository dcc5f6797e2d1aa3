/*
 * Checks, in a child process, that ResetEngineState gives every listed shared game value the value
 * it is defined with. SharedValues reads each value into one vector of doubles in a fixed order,
 * followed by the queued music loads. The child reads the list once as defined, resets, reads it
 * again, prints each entry that differs and exits with the number of differences.
 */
#include "core/FrameState.h"
#include "core/Input.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "tests/harness/Harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Every shared value the game starts from, in one list that can be compared.
std::vector<double> SharedValues() {
    // Doubles hold every listed type in one comparable list; an index the test prints is a
    // position here, so inserting a value shifts the indices of all the values after it.
    std::vector<double> v = {double(GameMode),
                             double(KeepTasks),
                             double(HitStopRequest),
                             double(Frozen),
                             double(Paused),
                             double(PauseAllowed),
                             double(ResumeRequest),
                             double(UnfreezeRequest),
                             double(PendingSubMap),
                             double(BossFight),
                             double(ClearEnemyShots),
                             double(GeneratorsEnabled),
                             WaterfallSpeed,
                             double(SceneFrame),
                             double(TileAnimFrame),
                             double(ShakeX),
                             double(ShakeY),
                             double(SaveRequest),
                             double(StatusFadeOut),
                             PlayerX,
                             PlayerY,
                             PlayerVelX,
                             PushX,
                             PushY,
                             double(PlayerWidth),
                             double(PlayerHeight),
                             double(PlayerBodyX),
                             double(PlayerBodyY),
                             double(PlayerBodyW),
                             double(PlayerBodyH),
                             double(PlayerSrcX),
                             double(PlayerSrcY),
                             double(PlayerHandX),
                             double(PlayerHandY),
                             double(PlayerFlip),
                             double(PlayerOnGround),
                             double(PlayerClinging),
                             double(PlayerHooked),
                             double(PlayerState),
                             double(PlayerPrevState),
                             double(HookTargetX),
                             double(HookTargetY),
                             double(HookTargetType),
                             double(PlayerDragon),
                             double(Lives),
                             double(Health),
                             double(GemCount),
                             double(ItemCount),
                             double(Gauge),
                             double(TimeLeft),
                             double(Score),
                             double(HighScore),
                             double(BossBurstDamage[0]),
                             double(BossBurstDamage[1]),
                             double(BossDeathX[0]),
                             double(BossDeathX[1]),
                             double(BossDeathY[0]),
                             double(BossDeathY[1]),
                             MusicVolume,
                             double(SeVolume),
                             double(WindowScale),
                             double(FullScreen),
                             double(ScrollX),
                             double(ScrollY),
                             double(ScrollMinX),
                             double(ScrollMinY),
                             double(ScrollMaxX),
                             double(ScrollMaxY),
                             double(CameraMode),
                             double(CameraPanX),
                             double(CameraPanY),
                             double(Offscreen),
                             double(CommonSheet),
                             double(EffectSheet),
                             double(SmokeSheet),
                             double(GaugeSheet),
                             double(KeyCodeDown),
                             double(KeyCodeLeft),
                             double(KeyCodeRight),
                             double(KeyCodeUp),
                             double(KeyCodePause)};
    // Each queued music load is appended after the named values.
    for (int32_t song : PendingMusicLoads)
        v.push_back(song);
    return v;
}

} // namespace

// The shipped game starts from the values the shared state is defined with, while every harness run starts from
// ResetEngineState: the two must agree, or the tests would play a different game from the first frame on. A
// process of its own shows the values as defined, before any test has touched them.
TEST(SharedStateDeathTest, AFreshProcessStartsFromTheValuesEveryHarnessRunStartsFrom) {
    // The threadsafe style runs the test binary afresh for the child instead of forking, so the
    // child sees a new process's values even when earlier tests in this run changed them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code is its count of differing values, so only a full match gives the
    // expected 0; the stderr output is not matched.
    EXPECT_EXIT(
        {
            const std::vector<double> defined = SharedValues();
            ResetEngineState();
            const std::vector<double> reset = SharedValues();
            int differing = 0;
            for (size_t i = 0; i < defined.size(); ++i)
                if (defined[i] != reset[i]) {
                    // Names the value by its index in SharedValues.
                    std::fprintf(stderr, "value %zu: defined %g, reset %g\n", i, defined[i], reset[i]);
                    ++differing;
                }
            std::exit(differing);
        },
        testing::ExitedWithCode(0), "");
}
