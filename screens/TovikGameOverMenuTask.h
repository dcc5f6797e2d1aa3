// The menu that comes up a second after the player's death: freezes the world, plays the game-over song,
// blacks the screen out behind "YOU ARE DEAD" and offers to retry the map or leave for the title.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikGameOverMenuTask : public Character {
public:
    TovikGameOverMenuTask();
    ~TovikGameOverMenuTask() override;
    void Update() override;
    void FrozenUpdate() override { Update(); }
    void Draw() override;

    enum : int { Waiting = -1, FadingIn = 0, Choosing = 1, Retrying = 2, ExitingToTitle = 3 };

    int32_t Cursor = 0;
    int32_t CursorSrcX = 0;
    int32_t MenuAlpha = 0;
    int32_t DimAlpha = 0;

private:
    void EnterState(int next);
    void UpdateFadingIn();
    void UpdateChoosing();
    void UpdateLeaving();
};
