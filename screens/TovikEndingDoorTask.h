// The ending as a script: walks a scripted player up to the door, sends every collected item into it, and either
// opens the door onto the closing scene with "CONGRATULATIONS!" and the score, or shows "TRY AGAIN"; both ways
// fade to the title.
#pragma once

#include "core/Character.h"

#include <cstdint>

class TovikEndingDoorTask : public Character {
public:
    TovikEndingDoorTask();
    void Update() override;
    void Draw() override;

    enum : int {
        WalkIn = 0,
        CountItems = 1,
        DoorOpens = 3,
        TooFewItems = 4,
        FadeToTitle = 5,
        WhiteOut = 6,
        BehindTheDoor = 7,
        Message = 8,
    };
    static constexpr int ItemsToOpen = 14;
    static constexpr int MessageCapacity = 32;

    int32_t LampSrcX = 0;
    int32_t LampSrcY = 160;
    int32_t DoorPhase = 0; // 0 closed, 1 lamp blinking, 2 lamp out
    int32_t ItemsArrived = 0;
    int32_t ItemsSent = 0;
    uint8_t ShowTryAgain = 0;
    int32_t Fade = 0; // white in the white-out and the scene behind the door, black otherwise
    int32_t Glow = 0;
    uint8_t DoorShown = 1;
    char MessageText[MessageCapacity] = "CONGRATULATIONS!";
    char MessageShown[MessageCapacity] = {};
    int32_t ShownChars = 0;
    uint8_t ShowScore = 0;
    uint8_t ShowExit = 0;
    int32_t ScriptInput = 0;
    int32_t ScriptPrevInput = 0;

private:
    void EnterState(int next);
    void UpdateWalkIn();
    void UpdateCountItems();
    void UpdateDoorOpens();
    void UpdateTooFewItems();
    void UpdateFadeToTitle();
    void UpdateWhiteOut();
    void UpdateBehindTheDoor();
    void UpdateMessage();
    void SendItem();
    void ShowSceneBehindTheDoor();
};
