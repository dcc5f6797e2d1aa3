/*
 * Drives the whole title from one Update switch. The intro starts the music and steps the logo
 * cells. The menu fades in and reads the cursor. A choice either opens the options screen and
 * waits on its closed flag, or fades everything out before setting GameMode to a new game or to
 * quit. Draw reads only these shared fields, so the picture follows the state without timers of
 * its own.
 */
#include "screens/TitleScreenTask.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "platform/Platform.h"
#include "screens/OptionSettingTask.h"

#include <algorithm>

namespace {
constexpr int KeyEscape = 1;
constexpr const char* Version = "VER.1.01";
constexpr const char* Credit = "2024 MORVA TEAM";
} // namespace

TitleScreenTask::TitleScreenTask() : Character(-1, 0, 0) {
    Width = 512;
    Height = 288;
    Graphic = CommonSheet;
    CharRegist(TableGeneral);
    DrawLayer = 17;
}

void TitleScreenTask::Update() {
    switch (State) {
    case Intro:
        UpdateIntro();
        break;
    case Menu:
        UpdateMenu();
        break;
    case OptionsOpen:
        // The options screen writes 1 through the pointer given in Decide. The flag is cleared so
        // a later opening starts fresh, and Escape is locked because the key that closed the
        // options may still be held.
        if (OptionsClosed == 1) {
            OptionsClosed = 0;
            InputOn = 1;
            EscapeLocked = 1;
            State = Menu;
            Frame = 0;
        }
        break;
    case StartingGame:
    case Quitting:
        UpdateLeaving();
        break;
    }
    // Ticks every fourth frame in every state, so the bands keep scrolling even while options are
    // open or the screen is leaving.
    if (Frame % 4 == 0)
        ++BandOffset;
    ++Frame;
    DrawRegist();
}

void TitleScreenTask::UpdateIntro() {
    switch (Frame) {
    // Frame 8 shows the logo, and frames 16 and 24 step its cell across in 160-pixel strides
    // before the menu takes over.
    case 0:
        PlayBGM(4);
        break;
    case 8:
        ShowLogo = 1;
        break;
    case 16:
        LogoSrcX = 160;
        break;
    case 24:
        LogoSrcX = 320;
        State = Menu;
        Frame = 0;
        break;
    }
}

void TitleScreenTask::UpdateMenu() {
    Flash = std::max(Flash - 4, 0);
    MenuAlpha = std::min(MenuAlpha + 4, 255);
    // From 0, rising 4 a frame, the alpha first passes 180 on the 46th menu update. When the
    // options screen closes the alpha is already 255, so input returns at once.
    if (MenuAlpha > 180)
        InputOn = 1;
    if (!InputOn)
        return;
    if (KeyState[KeyEscape] != 1)
        EscapeLocked = 0;
    bool escape = KeyState[KeyEscape] == 1 && !EscapeLocked;
    if (escape || NewPress(MenuActionMask) || NewPress(MenuPauseMask)) {
        InputOn = 0;
        Frame = 0;
        if (escape)
            Cursor = RowExitGame;
        Decide();
        return;
    }
    // Up adds 2, which modulo 3 is one row up: from row 0 it lands on EXIT GAME.
    if (NewPress(InputUp))
        Cursor += 2;
    else if (NewPress(InputDown))
        Cursor += 1;
    Cursor %= 3;
    CursorSrcX = 16 * ((Frame / 4) % 4);
}

void TitleScreenTask::Decide() {
    switch (Cursor) {
    case RowStartGame:
        Flash = 255;
        StopBGM();
        PlayBGM(5);
        State = StartingGame;
        break;
    case RowOptions:
        // Passes 0 for full screen or the window scale, along with the address of OptionsClosed
        // for signalling the close.
        new OptionSettingTask(FullScreen ? 0 : WindowScale, &OptionsClosed);
        PlaySE(SeSelect);
        State = OptionsOpen;
        break;
    case RowExitGame:
        PlaySE(SeSelect);
        Flash = 255;
        State = Quitting;
        // The step is minus a sixtieth of the current level, so the music fades over about 60
        // frames.
        MusicFadeStep = -MusicFadeLevel / 60;
        break;
    }
}

// The leaving speed is kept in Power: 3 after START GAME, 4 after EXIT GAME.
void TitleScreenTask::UpdateLeaving() {
    // Decide sets Frame to 0 and Update adds one before this runs, so Frame 1 is the first leaving
    // update.
    if (Frame == 1)
        Power = State == StartingGame ? 3 : 4;
    // Starting the game, Flash loses 3 and MenuAlpha 6 a frame, so both are 0 after 85 frames.
    // Quitting, they lose 4 and 8, which takes 64 frames.
    Flash = std::max(Flash - Power, 0);
    MenuAlpha = std::max(MenuAlpha - 2 * Power, 0);
    if (Flash != 0 || MenuAlpha != 0)
        return;
    if (State == Quitting) {
        GameMode = ModeQuit;
        return;
    }
    // Frame keeps counting from the choice, so READY shows from the end of the fade until Frame
    // passes 256.
    if (Frame <= 256)
        ShowReady = 1;
    else
        GameMode = ModeNewGame;
}

void TitleScreenTask::DrawBands(int srcY) const {
    // Eight 64-wide tiles per band, at x 32 to 480. The upper source shifts right and the lower
    // one left by BandOffset mod 32, so the two rows scroll opposite ways.
    for (int x = 32; x <= 480; x += 64) {
        DrawImageRectRotated(x, 56, 160 + BandOffset % 32, srcY, 64, 8, 1.0, 0.0, CommonSheet, 1, 0);
        DrawImageRectRotated(x, 152, 224 - BandOffset % 32, srcY, 64, 8, 1.0, 0.0, CommonSheet, 1, 0);
    }
}

// Drawn from CommonSheet itself rather than Graphic: the options screen reloads the sheet when it changes the
// screen mode.
void TitleScreenTask::Draw() {
    if (ShowReady)
        DrawStringCentered("READY", 0, 512, 128, 1, 0);
    if (ShowLogo) {
        // The base logo cell and the first bands show only in the intro, menu and options states.
        // The flash-blended cell and the second bands draw in every state once the logo is shown.
        if (State == Intro || State == Menu || State == OptionsOpen) {
            DrawImageRect(176, 88, 0, 32, 160, 32, CommonSheet, 1, 0);
            if (State > Intro)
                DrawBands(32);
        }
        SetBlendMode(BlendAlpha, Flash);
        DrawImageRect(176, 88, LogoSrcX, 0, 160, 32, CommonSheet, 1, 0);
        if (State > Intro)
            DrawBands(40);
    }
    if (MenuAlpha > 0) {
        SetBlendMode(BlendAlpha, MenuAlpha);
        DrawStringW("START GAME", 216, 192, 0, 0);
        DrawStringW("OPTIONS", 216, 208, 0, 0);
        DrawStringW("EXIT GAME", 216, 224, 0, 0);
        if (InputOn)
            DrawImageRect(200, 188 + 16 * Cursor, CursorSrcX, 112, 16, 16, CommonSheet, 1, 0);
        DrawStringW(Version, 8, 276, 0, 0);
        DrawStringW(Credit, 384, 276, 0, 0);
        DrawStringW("HI-SCORE", 184, 8, 0, 0);
        // The high score is drawn zero-padded at half the menu alpha, then space-padded at full
        // alpha over it, so the leading zeros appear dimmer.
        SetBlendMode(BlendAlpha, MenuAlpha * 128 / 255);
        DrawNumber(HighScore, 8, 256, 8, '0');
        SetBlendMode(BlendAlpha, MenuAlpha);
        DrawNumber(HighScore, 8, 256, 8, ' ');
    }
    SetBlendMode(BlendNone, 0);
}
