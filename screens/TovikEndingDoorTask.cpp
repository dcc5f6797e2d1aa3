/*
 * Runs the ending as a state machine. Each Update clears the scripted input, calls one state's
 * handler and counts Frame, and EnterState resets Frame so every handler times itself from its own
 * start. The scripted player reads ScriptInput and ScriptPrevInput through pointers, so the door
 * steers it by setting ScriptInput each frame. The flying items raise ItemsArrived through a
 * pointer, and that count decides between the open door and TRY AGAIN.
 */
#include "screens/TovikEndingDoorTask.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "core/Text.h"
#include "effects/TovikSmallExplodeEffectTask.h"
#include "platform/Platform.h"
#include "player/TovikPlayerTask.h"
#include "screens/TovikEndingButterflyTask.h"
#include "screens/TovikEndingGemTask.h"

#include <algorithm>

namespace {
constexpr int DoorWidth = 64;
constexpr int LastLampSrcX = 224;
constexpr int MessageLength = 16;
constexpr int SceneLayer = 2; // the scene behind the door
constexpr int DoorwayLayer = 1;

// Only the file's own layers: on a map of fewer layers the entries after them are its stone layers, which stay.
void SetLayerAlpha(MapData& map, int layer, int alpha) {
    if (LayerData* tiles = map.LayerOrNull(layer))
        tiles->Alpha = uint8_t(alpha);
}
} // namespace

TovikEndingDoorTask::TovikEndingDoorTask() : Character(-1, 304, 144) {
    Graphic = Current().GetGraphic("etc");
    SrcX = 0;
    SrcY = 176;
    Width = 64;
    Height = 80;
    CharRegist(TableGeneral);
    DrawLayer = 18;
}

void TovikEndingDoorTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

void TovikEndingDoorTask::Update() {
    // The scripted player sees its presses begin and end like a real player's.
    ScriptPrevInput = ScriptInput;
    // Cleared every frame, so a direction stays held only while a handler keeps setting it.
    ScriptInput = 0;
    switch (State) {
    case WalkIn:
        UpdateWalkIn();
        break;
    case CountItems:
        UpdateCountItems();
        break;
    case DoorOpens:
        UpdateDoorOpens();
        break;
    case TooFewItems:
        UpdateTooFewItems();
        break;
    case FadeToTitle:
        UpdateFadeToTitle();
        break;
    case WhiteOut:
        UpdateWhiteOut();
        break;
    case BehindTheDoor:
        UpdateBehindTheDoor();
        break;
    case Message:
        UpdateMessage();
        break;
    }
    ++Frame;
    DrawRegist();
}

void TovikEndingDoorTask::UpdateWalkIn() {
    if (Frame == 60) {
        // The player appears at frame 60 and is then walked right until its x reaches 160.
        new TovikPlayerTask(&ScriptInput, &ScriptPrevInput);
        PauseAllowed = 1;
    } else if (Frame > 60) {
        if (PlayerX < 160)
            ScriptInput = InputRight;
        else
            EnterState(CountItems);
    }
}

void TovikEndingDoorTask::UpdateCountItems() {
    // Sends one item every 20 frames while any remain. After that it waits until every sent item
    // has arrived, then 14 or more opens the door.
    if (Frame >= 20 && Frame % 20 == 0) {
        if (ItemCount > 0)
            SendItem();
        else if (ItemsArrived == ItemsSent)
            EnterState(ItemsArrived >= ItemsToOpen ? DoorOpens : TooFewItems);
    }
    if (LampSrcX < LastLampSrcX)
        LampSrcX = std::min(16 * ItemsArrived, LastLampSrcX);
}

void TovikEndingDoorTask::SendItem() {
    int x = int(PlayerX) + 16;
    int y = int(PlayerY) + 16;
    // Every item takes 90 frames to the point 26 pixels right of and below the door's corner.
    double vx = (int(PosX) + 26 - x) / 90.0;
    double vy = (int(PosY) + 26 - y) / 90.0;
    new TovikEndingGemTask(x, y, vx, vy, &ItemsArrived);
    ++ItemsSent;
    --ItemCount;
}

void TovikEndingDoorTask::UpdateDoorOpens() {
    // Frame 10 starts the lamp blinking and frame 100 blows it out. From 130 the door cell steps
    // 64 pixels every 8 frames up to 192 while the glow rises by 8. After 220 the player walks
    // right until it passes PosX + 16.
    if (Frame == 10)
        DoorPhase = 1;
    if (Frame == 100) {
        DoorPhase = 2;
        new TovikSmallExplodeEffectTask(int(PosX) + 24, int(PosY) + 18);
        PlaySE(SeBlast);
    }
    if (Frame == 130)
        PlaySE(SeDoor);
    if (Frame >= 130 && (Frame - 130) % 8 == 0) {
        if (SrcX < 192)
            SrcX += DoorWidth;
        Glow = std::min(Glow + 8, 255);
    }
    if (Frame > 220) {
        if (PosX + 16 > PlayerX) {
            ScriptInput = InputRight;
        } else {
            EnterState(WhiteOut);
            DrawLayer = 8; // behind the player, who walks in
        }
    }
}

void TovikEndingDoorTask::UpdateTooFewItems() {
    if (Frame < 90)
        return;
    if (Frame == 90)
        ShowTryAgain = 1;
    // Walks the player left until its x is -32 or less.
    if (PlayerX > -32)
        ScriptInput = InputLeft;
    else
        EnterState(FadeToTitle);
}

void TovikEndingDoorTask::UpdateFadeToTitle() {
    if (Frame < 20)
        return;
    // After a 20-frame wait, the black fade adds 2 a frame and reaches 255 in 128 frames. Then the
    // music stops and the title mode is set.
    Fade += 2;
    StatusFadeOut = 1;
    if (Fade >= 255) {
        Fade = 255;
        StopBGM();
        GameMode = ModeTitle;
    }
}

void TovikEndingDoorTask::UpdateWhiteOut() {
    if (Frame < 2)
        return;
    // The white fade adds 4 a frame, taking 64 frames, and the scene is swapped in only under full
    // white.
    Fade += 4;
    StatusFadeOut = 1;
    if (Fade >= 255) {
        StopBGM();
        Fade = 255;
        ShowSceneBehindTheDoor();
        EnterState(BehindTheDoor);
    }
}

void TovikEndingDoorTask::ShowSceneBehindTheDoor() {
    // Stops drawing the door, hides the doorway layer and shows the scene layer. Three butterflies
    // get their own stretches and directions.
    DoorShown = 0;
    MapData& map = Current();
    SetLayerAlpha(map, DoorwayLayer, 0);
    SetLayerAlpha(map, SceneLayer, 255);
    new TovikEndingButterflyTask(32, 216, 32, 176, 1.0);
    new TovikEndingButterflyTask(448, 224, 336, 496, -1.0);
    new TovikEndingButterflyTask(256, 248, 144, 368, 1.0);
}

void TovikEndingDoorTask::UpdateBehindTheDoor() {
    // The player is walked back left to x 240. The 150-frame wait counts from the state's start,
    // alongside the walk.
    if (PlayerX > 240) {
        ScriptInput = InputLeft;
        return;
    }
    if (Frame <= 150)
        return;
    // Fade is still 255 only on the first fade-back frame, so the music starts and the pause is
    // turned off exactly once.
    if (Fade == 255) {
        PlayBGM(3);
        PauseAllowed = 0;
    }
    // Losing 4 a frame from 255 clears the white in 64 frames.
    Fade -= 4;
    if (Fade <= 0) {
        Fade = 0;
        EnterState(Message);
    }
}

void TovikEndingDoorTask::UpdateMessage() {
    // One letter every 20 frames from frame 20, so all 16 show by frame 320, before the score at
    // 350. MessageShown starts zeroed, so the copied prefix is always terminated.
    if (Frame >= 20 && Frame % 20 == 0 && ShownChars < MessageLength) {
        MessageShown[ShownChars] = MessageText[ShownChars];
        ++ShownChars;
    }
    if (Frame == 350)
        ShowScore = 1;
    if (Frame >= 470) {
        ShowExit = 1;
        if (NewPress(PauseMask) || NewPress(ActionMask)) {
            ShowExit = 0;
            // FadeToTitle makes Fade draw black, and Fade is 0 here, so the fade starts from
            // clear.
            EnterState(FadeToTitle);
        }
    }
}

void TovikEndingDoorTask::Draw() {
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    if (DoorShown) {
        if (Glow > 0) {
            SetBlendMode(BlendAlpha, Glow);
            DrawImageRect(x, y, 192, 64, 64, 80, Graphic, 1, 0);
            SetBlendMode(BlendNone, 0);
        }
        DrawImageRect(x, y, SrcX, SrcY, 64, 80, Graphic, 1, 0);
        // The lamp shows until the blast. While it blinks, an additive highlight covers it on two
        // frames of every four.
        if (DoorPhase < 2)
            DrawImageRect(x + 24, y + 20, LampSrcX, LampSrcY, 16, 16, Graphic, 1, 0);
        if (DoorPhase == 1 && Frame % 4 < 2) {
            SetBlendMode(BlendAdd, 144);
            DrawImageRect(x + 24, y + 20, 32, 128, 16, 16, Graphic, 1, 0);
            SetBlendMode(BlendNone, 0);
        }
    }
    if (ShowTryAgain)
        DrawStringCentered("TRY AGAIN", 0, 512, 64, 1, 0);
    if (ShownChars >= 1)
        DrawStringW(MessageShown, 128, 96, 1, 0);
    if (ShowScore) {
        DrawStringW("SCORE", 200, 120, 0, 0);
        SetBlendMode(BlendAlpha, 128);
        // Zero-padded at half alpha under the space-padded number, so the leading zeros appear
        // dimmer.
        DrawNumber(Score, 8, 248, 120, '0');
        SetBlendMode(BlendNone, 0);
        DrawNumber(Score, 8, 248, 120, ' ');
    }
    if (ShowExit)
        DrawStringCentered("PRESS BUTTON TO EXIT", 0, 512, 160, 0, 0);
    if (Fade >= 1) {
        // White belongs only to the white-out and the scene behind the door; black covers the fade
        // to the title.
        bool white = State == WhiteOut || State == BehindTheDoor;
        SetBlendMode(BlendAlpha, Fade);
        DrawRectangle(0, 0, 512, 288, white ? MakeColor(255, 255, 255) : MakeColor(0, 0, 0), 1);
        SetBlendMode(BlendNone, 0);
    }
}
