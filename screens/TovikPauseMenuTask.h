// The pause menu the frame loop opens over the frozen world: dims the screen, pauses the music and offers to
// return, retry from the first map or leave for the title. Holding Backspace hides it to show the scene.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikPauseMenuTask : public Character {
public:
    TovikPauseMenuTask();
    void Update() override;
    void FrozenUpdate() override;
    void Draw() override;

    enum : int { Open = 0, Returning = 1, ExitingToTitle = 2, Retrying = 3 };

    int32_t Cursor = 0;
    int32_t CursorSrcX = 0;
    int32_t DimAlpha = 128;

private:
    void UpdateOpen();
    void UpdateReturning();
    void UpdateLeaving();
    void Choose(int next);
};
