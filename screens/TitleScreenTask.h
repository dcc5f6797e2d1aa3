// The whole title scene: the title music, the logo coming in, the menu of START GAME, OPTIONS and EXIT GAME with
// the best score, then a new game after the "READY" jingle, the options screen over itself, or quitting.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TitleScreenTask : public Character {
public:
    TitleScreenTask();
    void Update() override;
    void Draw() override;

    enum : int { Intro = 0, Menu = 1, StartingGame = 2, OptionsOpen = 3, Quitting = 4 };
    enum : int { RowStartGame = 0, RowOptions = 1, RowExitGame = 2 };

    int32_t Cursor = 0;
    int32_t CursorSrcX = 0;
    uint8_t InputOn = 0;
    int32_t MenuAlpha = 0;
    uint8_t ShowLogo = 0;
    int32_t Flash = 255;
    int32_t LogoSrcX = 0;
    int32_t BandOffset = 0;
    uint8_t ShowReady = 0;
    int32_t OptionsClosed = 0; // set by the options screen when it closes
    // Escape also leaves the options screen: still held when the title takes input again, it must not quit.
    uint8_t EscapeLocked = 0;

private:
    void UpdateIntro();
    void UpdateMenu();
    void Decide();
    void UpdateLeaving();
    void DrawBands(int srcY) const;
};
