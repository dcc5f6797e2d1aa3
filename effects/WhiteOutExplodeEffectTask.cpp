#include "effects/WhiteOutExplodeEffectTask.h"

#include "core/MapData.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>

WhiteOutExplodeEffectTask::WhiteOutExplodeEffectTask() : Character(-1, 0, 0) {
    HitShape = ShapeNone;
    Persistent = 1;
    State = FadingIn;
    CharRegist(TableGeneral);
    DrawLayer = 4;
}

// The steps follow on in one update: the frame that reaches full white already counts towards the hold, and the
// frame that ends the hold already fades.
void WhiteOutExplodeEffectTask::Update() {
    if (State == FadingIn) {
        if (WhiteAlpha > 254.99 || WhiteFadeIn < 1) {
            WhiteAlpha = 255.0;
            State = Holding;
            Frame = 0;
        } else {
            WhiteAlpha = std::min(WhiteAlpha + 255.0 / WhiteFadeIn, 255.0);
        }
    }
    if (State == Holding && Frame > WhiteHold) {
        State = FadingOut;
        Frame = 0;
    }
    if (State == FadingOut) {
        if (WhiteAlpha < 0.001 || WhiteFadeOut < 1) {
            WhiteAlpha = 0.0;
            DeadFlag = 1;
        } else {
            WhiteAlpha = std::max(WhiteAlpha - 255.0 / WhiteFadeOut, 0.0);
        }
    }
    // Whichever map is current: the lock holds the next map's camera too once the switch has happened.
    if (WhiteLocksView) {
        bool over = DeadFlag || (State == FadingOut && WhiteAlpha <= 0.0);
        Current().ScrollLock = over ? LockDown : LockDown | LockUp | LockRight | LockLeft;
    }
    ++Frame;
    DrawRegist();
}

void WhiteOutExplodeEffectTask::Draw() {
    if (WhiteAlpha <= 0.0 || DeadFlag)
        return;
    SetBlendMode(BlendAlpha, int(WhiteAlpha));
    DrawRectangle(0, 0, 512, 288, MakeColor(255, 255, 255), 1);
    SetBlendMode(BlendNone, 0);
}
