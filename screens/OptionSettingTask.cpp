/*
 * Runs an options menu that fades in, takes input while Active, then fades out. Once the fade-out
 * completes it raises SaveRequest and the caller's closed flag, if one was given, before dying.
 * Volumes are read back from MusicVolume and SeVolume and changed at once through SetBGMVolume and
 * SetSEVolume. The screen mode stays only a choice until the SCREEN MODE row is confirmed; that
 * rebuilds the screen, the offscreen target, the sheet and the fonts.
 */
#include "screens/OptionSettingTask.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int KeyEscape = 1;
constexpr int ScreenModeCount = 4;
constexpr const char* ScreenModeTexts[ScreenModeCount] = {"FULL SCREEN", "1X WINDOWED", "2X WINDOWED", "3X WINDOWED"};

struct Row {
    int Index;
    const char* Text;
};
constexpr Row Rows[] = {
    {OptionSettingTask::RowMusic, "BGM VOLUME"},          {OptionSettingTask::RowEffects, "SE VOLUME"},
    {OptionSettingTask::RowScreenMode, "SCREEN MODE"},    {OptionSettingTask::RowDefaults, "RESTORE DEFAULT SETTINGS"},
    {OptionSettingTask::RowExit, "EXIT TO TITLE SCREEN"},
};

int RowY(int row) {
    // Row 0 sits at y 80 and each later row 16 pixels lower; the cursor drawn at 76 + 16 * Cursor
    // sits 4 pixels above its row.
    return 16 * (row + 5);
}

bool IsGap(int row) {
    // Of the nine cursor positions, only 0, 1, 3, 6 and 8 are left for the cursor to stop on.
    return row == 2 || row == 4 || row == 5 || row == 7;
}

bool HasValue(int row) {
    return row == OptionSettingTask::RowMusic || row == OptionSettingTask::RowEffects ||
           row == OptionSettingTask::RowScreenMode;
}

// Any stored value, even one the game never writes, steps back into 0..3.
int WrapScreenMode(int mode) {
    // C++ % keeps the sign of the dividend, hence the added count: -1 gives (-1 + 4) % 4 = 3, and
    // 5 gives 1.
    return (mode % ScreenModeCount + ScreenModeCount) % ScreenModeCount;
}
} // namespace

OptionSettingTask::OptionSettingTask(int screenMode, int32_t* closedFlag)
    : Character(-1, 0, 0), ClosedFlag(closedFlag), ScreenModeChoice(screenMode) {
    Width = 512;
    Height = 288;
    CharRegist(TableGeneral);
    DrawLayer = 16;
}

// Rounded, not truncated: 0.7f times 10 lands a hair below 7, and a step from there would never get past it.
int OptionSettingTask::MusicPercent() {
    return int(MusicVolume * 100 + 0.5);
}

int OptionSettingTask::EffectTenths() {
    // The effect volume is read the same rounded way as the music, so 0.7 gives 7, which Draw
    // shows as 70.
    return int(SeVolume * 10.0 + 0.5);
}

int OptionSettingTask::ScreenModeInForce() {
    // Full screen counts as mode 0; otherwise the window scale itself is the mode number, matching
    // ScreenModeTexts.
    return FullScreen ? 0 : WindowScale;
}

void OptionSettingTask::Update() {
    switch (State) {
    case FadingIn:
        // Both alphas rise 15 per frame, so from 0 they reach 255 and the menu becomes Active
        // after 17 frames.
        DimAlpha = std::min(DimAlpha + 15, 255);
        MenuAlpha = std::min(MenuAlpha + 15, 255);
        if (DimAlpha == 255 && MenuAlpha == 255) {
            Frame = 0;
            State = Active;
        }
        break;
    case Active:
        UpdateActive();
        break;
    case FadingOut:
        DimAlpha = std::max(DimAlpha - 15, 0);
        MenuAlpha = std::max(MenuAlpha - 15, 0);
        if (DimAlpha == 0 && MenuAlpha == 0) {
            // The flags are raised only once both alphas are 0, so the caller learns of the close
            // after the menu has fully faded.
            SaveRequest = 1;
            if (ClosedFlag)
                *ClosedFlag = 1;
            DeadFlag = 1;
        }
        break;
    }
    ++Frame;
    DrawRegist();
}

// One action per frame, in this order of precedence.
void OptionSettingTask::UpdateActive() {
    // Escape moves the cursor to the exit row and starts the fade-out, ahead of any other input
    // this frame.
    if (KeyState[KeyEscape] == 1) {
        Cursor = RowExit;
        PlaySE(SeSelect);
        State = FadingOut;
        return;
    }
    // On the two volume rows a confirm press has no case and does nothing, but it still ends this
    // frame's handling.
    if (NewPress(MenuActionMask) || NewPress(MenuPauseMask)) {
        switch (Cursor) {
        case RowScreenMode:
            ApplyScreenMode();
            break;
        case RowDefaults:
            PlaySE(SeSelect);
            SetBGMVolume(80);
            SetSEVolume(10);
            ScreenModeChoice = 2; // shown only; SCREEN MODE applies it
            break;
        case RowExit:
            PlaySE(SeSelect);
            State = FadingOut;
            break;
        }
        return;
    }
    // Left and right take precedence over up and down; returning early also leaves the cursor
    // animation cell unchanged for this frame.
    if (NewPress(InputLeft)) {
        StepValue(-1);
        return;
    }
    if (NewPress(InputRight)) {
        StepValue(+1);
        return;
    }
    if (NewPress(InputUp))
        MoveCursor(-1);
    else if (NewPress(InputDown))
        MoveCursor(+1);
    // The cursor cell advances every 4 frames through 4 cells that are 16 pixels apart.
    CursorSrcX = 16 * ((Frame / 4) % 4);
}

void OptionSettingTask::StepValue(int direction) {
    if (!HasValue(Cursor))
        return;
    PlaySE(SeCursor);
    switch (Cursor) {
    case RowMusic:
        // Music moves in steps of 10 percent, so from 70 a press to the right asks for 80.
        SetBGMVolume(MusicPercent() + 10 * direction);
        break;
    case RowEffects:
        SetSEVolume(EffectTenths() + direction);
        break;
    case RowScreenMode:
        ScreenModeChoice = WrapScreenMode(ScreenModeChoice + direction);
        break;
    }
}

void OptionSettingTask::MoveCursor(int direction) {
    // Adding 8 modulo 9 moves up one row without a negative remainder, so up from 0 gives 8. Up to
    // two gaps are then skipped in the same direction, enough for the pair 4 and 5: down from 3
    // goes 4, 5, then stops at 6.
    Cursor = (Cursor + (direction < 0 ? 8 : 1)) % 9;
    for (int i = 0; i < 2 && IsGap(Cursor); ++i)
        Cursor += direction;
}

void OptionSettingTask::ApplyScreenMode() {
    PlaySE(SeSelect);
    ScreenModeChoice = WrapScreenMode(ScreenModeChoice);
    // Mode 0 is full screen at a 2x screen size, and modes 1 to 3 are window scales; mode 3 asks
    // for 1536 by 864.
    FullScreen = ScreenModeChoice == 0;
    WindowScale = ScreenModeChoice == 0 ? 2 : ScreenModeChoice;
    SetScreenMode(512 * WindowScale, 288 * WindowScale, 32, 60);
    SetTransparentColor(0, 255, 0);
    if (FullScreen) {
        SetScreenScalingFilter(1, 0);
        WindowScale = 2;
        ChangeWindowMode(0);
    } else {
        SetScreenScalingFilter(0, 0);
        ChangeWindowMode(1);
        // A window the display cannot hold falls back to a smaller one: stretch to the window we really got.
        if (int scale = GetActualWindowScale(); scale >= 1 && scale <= 3)
            WindowScale = scale;
    }
    // After the mode change, a 512 by 288 offscreen target is made anew and set as the draw
    // target, then the sheet and fonts are loaded again.
    if (Offscreen != 0)
        ReleaseHandle(Offscreen);
    Offscreen = CreateOffscreenImage(512, 288, 0);
    SetDrawTarget(Offscreen);
    SetClipRect(0, 0, 512, 288);
    LoadCommonSheet();
    LoadFonts();
}

void OptionSettingTask::Draw() {
    if (DimAlpha > 0) {
        SetBlendMode(BlendAlpha, DimAlpha);
        DrawRectangle(0, 0, 512, 288, MakeColor(0, 0, 0), 1);
    }
    if (MenuAlpha > 0) {
        SetBlendMode(BlendAlpha, MenuAlpha);
        DrawStringCentered("OPTION SETTINGS", 0, 512, 32, 1, 0);
        for (const Row& row : Rows)
            DrawStringW(row.Text, 136, RowY(row.Index), 0, 0);
        DrawNumberCentered(MusicPercent(), 224, 432, RowY(RowMusic));
        // Multiplying by 10 shows the effect volume in the same steps as the music, so 7 tenths
        // reads 70.
        DrawNumberCentered(EffectTenths() * 10, 224, 432, RowY(RowEffects));
        if (HasValue(Cursor)) {
            int k = (Frame / 4) % 4;
            // The two arrows beside the value column move apart by up to 3 pixels, one pixel every
            // 4 frames.
            DrawImageRect(272 - k, RowY(Cursor), 80, 336, 8, 8, CommonSheet, 1, 0);
            DrawImageRect(376 + k, RowY(Cursor), 88, 336, 8, 8, CommonSheet, 1, 0);
        }
        // A choice not yet applied is drawn in red, and while the cursor is on that row a hint
        // image appears 8 pixels below it.
        if (ScreenModeChoice != ScreenModeInForce()) {
            if (Cursor == RowScreenMode)
                DrawImageRect(284, 136, 80, 344, 88, 8, CommonSheet, 1, 0);
            SetBrightness(255, 0, 0);
        }
        DrawStringCentered(ScreenModeTexts[WrapScreenMode(ScreenModeChoice)], 228, 428, RowY(RowScreenMode), 0, 0);
        SetBrightness(255, 255, 255);
    }
    SetBlendMode(BlendNone, 0);
    // The cursor is drawn only while input is taken, not during the fades.
    if (State == Active)
        DrawImageRect(120, 76 + 16 * Cursor, CursorSrcX, 112, 16, 16, CommonSheet, 1, 0);
}
