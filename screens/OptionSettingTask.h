// The options screen the title opens over itself: music and effect volumes at once, the screen mode when
// confirmed, the defaults back, and the settings file written when it closes.
#pragma once

#include "core/Character.h"

#include <cstdint>

class OptionSettingTask : public Character {
public:
    // screenMode: 0 full screen, 1..3 window scale. closedFlag is set to 1 when the screen has closed.
    OptionSettingTask(int screenMode, int32_t* closedFlag);
    void Update() override;
    void Draw() override;

    enum : int { FadingIn = 0, Active = 1, FadingOut = 2 };
    enum : int { RowMusic = 0, RowEffects = 1, RowScreenMode = 3, RowDefaults = 6, RowExit = 8 };

    int32_t* ClosedFlag;
    int32_t DimAlpha = 0;
    int32_t MenuAlpha = 0;
    int32_t Cursor = 0; // 0..8; only the rows above are selectable
    int32_t CursorSrcX = 0;
    int32_t ScreenModeChoice;

    // The volumes as the screen shows and steps them: percent and tenths.
    static int MusicPercent();
    static int EffectTenths();
    // The screen mode in force: 0 full screen, else the window scale.
    static int ScreenModeInForce();

private:
    void UpdateActive();
    void StepValue(int direction);
    void MoveCursor(int direction);
    void ApplyScreenMode();
};
