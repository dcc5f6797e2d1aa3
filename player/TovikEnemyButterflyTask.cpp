/*
 * Steps one butterfly each frame. ReadHits turns a rope hooked on its type id into Caught, or a
 * player attack into zero Hp. The states then fade it in and fly it, Shoot charges and fires only
 * while Flying, and zero Hp ends in Die, which scores and sets DeadFlag. The generator's counter
 * is lowered on that same frame. While it lives, HookX and HookY follow its position, so a rope
 * target tracks it.
 */
#include "player/TovikEnemyButterflyTask.h"

#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/PopStrTask.h"
#include "effects/TovikSmallExplodeEffectTask.h"
#include "platform/Platform.h"
#include "player/TovikEnemyBulletTask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr double Speed = 0.5;
constexpr int MaxGems = 10;
constexpr int MaxScore = 99999999;
} // namespace

TovikEnemyButterflyTask::TovikEnemyButterflyTask(int x, int y, int typeId, int32_t* liveCounter)
    : Character(typeId, x, y) {
    Graphic = Current().GetGraphic("etc");
    Width = 16;
    Height = 16;
    SrcX = 0;
    SrcY = 16;
    HitX = HurtX = -8;
    HitY = HurtY = -8;
    HitW = HurtW = 16;
    HitH = HurtH = 16;
    Hp = 1;
    Power = 2;
    HookX = x;
    HookY = y;
    LiveCounter = liveCounter;
    CharRegist(TableEnemy);
    DrawLayer = 14;
}

void TovikEnemyButterflyTask::Update() {
    ReadHits();

    switch (State) {
    case FadingIn:
        // Fade falls 8 a frame from 255 and goes below zero on the 32nd frame. Frame restarts so
        // the turn and shot timers count from the first flying frame.
        Fade -= 8;
        if (Fade < 0) {
            Fade = 0;
            Frame = 0;
            State = Flying;
        }
        break;
    case Flying:
        if (Hp > 0) {
            // Turns fall on frames 1, 33, 65 and so on. The first finds it still and starts it
            // rightward at 0.5, so each side is 32 × 0.5 = 16 pixels.
            if ((Frame - 1) % 32 == 0)
                Turn();
            SrcX = 16 * ((Frame / 8) % 2);
        }
        break;
    case Caught:
        // The player let go of the rope that held it.
        if (!PlayerHooked)
            Hp = 0;
        break;
    }

    if (State == Flying)
        Shoot();
    else
        Charge = 0;

    if (Hp <= 0) {
        Die();
    } else {
        PosX += VelX;
        PosY += VelY;
        HookX = int(PosX);
        HookY = int(PosY);
    }

    // Die has just set DeadFlag, so the counter drops on the frame of death.
    if (DeadFlag && LiveCounter)
        --*LiveCounter;
    ++Frame;
    DrawRegist();
}

void TovikEnemyButterflyTask::ReadHits() {
    // Only a fading or flying butterfly is caught or killed here; a Caught one dies only when
    // released.
    if (State < Caught) {
        // The player updates before the butterflies, so the frame the rope attaches is the frame this is seen.
        if (PlayerHooked && HookTargetType == TypeId) {
            VelX = VelY = 0.0;
            Frame = 0;
            State = Caught;
        } else {
            for (const HitRecord& hit : Hits)
                if (hit.Kind == HitKindPlayerAttack && hit.Power > 0)
                    Hp = 0;
        }
    }
    // Every record moves to PrevHits and is cleared, so a contact counts for a single frame.
    for (int i = 0; i < HitRecordCount; ++i) {
        PrevHits[i] = Hits[i];
        Hits[i] = HitRecord{};
    }
}

// Right, down, left, up: a 16-pixel square flown clockwise, one side every 32 frames.
void TovikEnemyButterflyTask::Turn() {
    if (std::fabs(VelX) < 0.1 && std::fabs(VelY) < 0.1) {
        VelX = Speed;
    } else if (VelX > 0.1) {
        VelX = 0.0;
        VelY = Speed;
    } else if (VelY > 0.1) {
        VelX = -Speed;
        VelY = 0.0;
    } else if (VelX < -0.1) {
        VelX = 0.0;
        VelY = -Speed;
    } else if (VelY < -0.1) {
        VelX = Speed;
        VelY = 0.0;
    }
}

bool TovikEnemyButterflyTask::OnScreen() const {
    return ScrollX - 32 < PosX && PosX < ScrollX + 544 && ScrollY - 32 < PosY && PosY < ScrollY + 320;
}

void TovikEnemyButterflyTask::Shoot() {
    // On frame 40 of every 150, Charge starts at 30. It drops one on each even frame while above
    // 1, reaches 1 on frame 96 and holds there for the shot on frame 100.
    if (Frame % 150 == 40) {
        if (OnScreen()) {
            Charge = 30;
            PlaySE(SeCharge);
        }
    } else if (Frame % 150 == 100 && Charge > 0) {
        // One that left the view during its charge loses the shot.
        if (OnScreen()) {
            new TovikEnemyBulletTask(int(PosX), int(PosY));
            PlaySE(SeShot);
        }
        Charge = 0;
    }
    if (Charge > 1 && Frame % 2 == 0)
        --Charge;
}

void TovikEnemyButterflyTask::Die() {
    new TovikSmallExplodeEffectTask(int(PosX) - 8, int(PosY) - 8);
    PlaySE(SeBlast);
    if (GemCount < MaxGems)
        ++GemCount;
    // Each item collected doubles what a kill is worth.
    int points = int(std::min(std::pow(double(ScoreBase), double(ItemCount)), double(MaxPoints)));
    // With ScoreBase 2, a kill is worth 8 after three items and 1 after none. The sum is taken in
    // 64 bits so it cannot wrap before the cap.
    Score = int32_t(std::min<int64_t>(int64_t(Score) + points, MaxScore));
    char text[16];
    FormatString(text, sizeof text, "%d", points);
    new PopStrTask(int(PosX), int(PosY), text, 0, 14, 400, 231, 231, 231, 0, 0, 0, 0.0, 1);
    DeadFlag = 1;
}

void TovikEnemyButterflyTask::Draw() {
    if (DeadFlag)
        return;
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    DrawImageRect(x - 8, y - 8, SrcX, 16, 16, 16, Graphic, 1, 0);
    // The white flash of its birth fades out.
    if (Fade > 0) {
        SetBlendMode(BlendAdd, Fade);
        DrawImageRect(x - 8, y - 8, SrcX + 32, 16, 16, 16, Graphic, 1, 0);
        SetBlendMode(BlendNone, 0);
    }
    // The charge ring shrinks and brightens toward the shot.
    if (Charge > 0) {
        // A full charge of 30 gives 255 - 300, held at 8; a charge of 1 gives 245.
        SetBlendMode(BlendAdd, std::max(255 - 10 * Charge, 8));
        DrawCircleShape(x, y, Charge, MakeColor(255, 255, 255), 1);
        SetBlendMode(BlendNone, 0);
    }
}
