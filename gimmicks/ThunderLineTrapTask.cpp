/*
 * Runs one trap through five states in order. Appear grows and fades in both emitters, TurnIn
 * swings them to face each other, and Run sparks for 30 frames, then moves the pair at 1.3 px per
 * frame until the next step would pass TargetX. TurnOut swings them away, and Fade shrinks and
 * fades them before the task dies. UpdateBeam, called after the state step each frame, animates
 * the beam, applies VelX and switches the hit box by BeamAge, which Run sets to 1 on launch and to
 * 0 on arrival.
 */
#include "gimmicks/ThunderLineTrapTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double RunSpeed = 1.3;
// Ten steps of π/20 make a quarter turn.
constexpr double TurnStep = Pi / 20;
constexpr int BeamFirstSrcX = 112;
constexpr int BeamLastSrcX = 224;
// The beam's hum: an effect id past the table, which plays nothing.
constexpr int BeamSound = 44;

// Ids outside the table count as not playing.
bool EffectPlaying(int id) {
    return id >= 0 && id < SeCount && IsSoundPlaying(SeHandles[id]) == 1;
}
} // namespace

ThunderLineTrapTask::ThunderLineTrapTask(int x, int y, int targetX, int cells, uint8_t movingLeft)
    : Character(-1, x, y) {
    Graphic = Current().GetGraphic("traps");
    Width = 16;
    Height = 16 * cells;
    SrcX = BeamFirstSrcX;
    SrcY = 0;
    // The beam's box; switched off until the beam is live.
    HitX = -2;
    HitY = 8;
    HitW = 4;
    HitH = 16 * cells;
    HitShape = ShapeNone;
    Hp = 1;
    Power = 2;
    TargetX = targetX;
    Cells = cells;
    MovingLeft = movingLeft;
    Alpha = 0;
    TopScale = BottomScale = 0.0;
    // Both emitters start at ±π/2; TurnIn's ten opposite steps bring them to π (or −π) and 0,
    // which the end of TurnIn then sets exactly.
    TopAngle = BottomAngle = MovingLeft ? -Pi / 2 : Pi / 2;
    Sparking = 0;
    BeamAge = 0;
    CharRegist(TableEnemyShot);
    DrawLayer = 18;
}

void ThunderLineTrapTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

// The emitters turn in opposite senses, the same way on the way in and on the way out.
void ThunderLineTrapTask::Turn() {
    const double step = MovingLeft ? -TurnStep : TurnStep;
    TopAngle += step;
    BottomAngle -= step;
}

void ThunderLineTrapTask::Update() {
    switch (State) {
    case Appear:
        TopScale = std::min(TopScale + 0.1, 1.0);
        BottomScale = std::min(BottomScale + 0.1, 1.0);
        // Once the scale passes 0.3, alpha rises by 51 per frame and reaches 255 in five steps.
        if (TopScale > 0.3 && Alpha < 255)
            Alpha += 51;
        if (Alpha >= 255 && TopScale > 0.999 && BottomScale > 0.999)
            EnterState(TurnIn);
        break;
    case TurnIn:
        // Frames 0 to 9 turn; frame 10 snaps the angles and starts sparking.
        if (Frame < 10) {
            Turn();
        } else {
            TopAngle = Pi;
            BottomAngle = 0.0;
            Sparking = 1;
            EnterState(Run);
        }
        break;
    case Run:
        // The beam goes live at frame 30; VelX is applied in UpdateBeam, not here.
        if (Frame == 30) {
            Sparking = 0;
            BeamAge = 1;
            VelX = MovingLeft ? -RunSpeed : RunSpeed;
        } else if (Frame > 30) {
            const double next = PosX + VelX;
            // Arrival is tested before the move, so the trap stops exactly on TargetX instead of
            // overshooting it.
            if (MovingLeft ? next < TargetX : next > TargetX) {
                PosX = TargetX;
                VelX = 0.0;
                BeamAge = 0;
                EnterState(TurnOut);
            }
        }
        break;
    case TurnOut:
        if (Frame < 10) {
            Turn();
        } else {
            // TurnOut's steps carry the emitters a further quarter turn; this snaps both to the
            // angle opposite their starting one.
            TopAngle = BottomAngle = MovingLeft ? Pi / 2 : -Pi / 2;
            EnterState(Fade);
        }
        break;
    case Fade:
        TopScale = std::max(TopScale - 0.1, 0.0);
        BottomScale = std::max(BottomScale - 0.1, 0.0);
        // Below 0.7 scale, alpha falls by 51 per frame, so it goes from 255 to 0 in five steps and
        // the task dies.
        if (TopScale < 0.7)
            Alpha -= 51;
        if (Alpha < 1)
            DeadFlag = 1;
        break;
    }
    UpdateBeam();
    ++Frame;
    DrawRegist();
}

void ThunderLineTrapTask::UpdateBeam() {
    // The beam frame cycles through eight columns, 112 to 224 in steps of 16.
    SrcX += 16;
    if (SrcX > BeamLastSrcX)
        SrcX = BeamFirstSrcX;
    PosX += VelX;
    // The hum is started whenever the beam's box overlaps the 512×288 view and it is not already
    // playing.
    if (BeamAge > 0) {
        ++BeamAge;
        const int left = int(PosX) + HitX, top = int(PosY) + HitY;
        if (RectsOverlap(left, top, left + HitW, top + HitH, ScrollX, ScrollY, ScrollX + 512, ScrollY + 288) &&
            !EffectPlaying(BeamSound))
            PlaySE(BeamSound);
    }
    // The beam hurts from its second frame of travel until it arrives.
    HitShape = BeamAge > 2 ? ShapeBox : ShapeNone;
}

void ThunderLineTrapTask::Draw() {
    if (Alpha < 1)
        return;
    const int x = int(PosX) - ScrollX, y = int(PosY) - ScrollY;
    const int length = 16 * Cells;
    SetBlendMode(BlendAlpha, Alpha);
    DrawImageRectRotated(x, y, 64, 32, 16, 32, TopScale, TopAngle, Graphic, 1, 0);
    DrawImageRectRotated(x, y + length + 16, 64, 32, 16, 32, BottomScale, BottomAngle, Graphic, 1, 0);
    if (BeamAge > 0) {
        // Only the middle pieces that can reach the surface: a beam many screens long costs no more than a
        // screenful.
        const int firstPiece = std::max(1, (-y - 24) / 16);
        const int lastPiece = std::min(Cells - 2, (288 - y) / 16);
        for (int i = firstPiece; i <= lastPiece; ++i)
            DrawImageRect(x - 8, y + 16 * i + 8, SrcX, 32, 16, 16, Graphic, 1, 0);
        DrawImageRect(x - 8, y, SrcX, 8, 16, 24, Graphic, 1, 0);
        DrawImageRect(x - 8, y + length - 8, SrcX, 48, 16, 24, Graphic, 1, 0);
    }
    if (Sparking) {
        const int sparkY = Frame % 6 < 3 ? 32 : 48;
        DrawImageRect(x - 8, y, 80, sparkY, 16, 16, Graphic, 1, 0);
        DrawImageRect(x - 8, y + length, 80, sparkY, 16, 16, Graphic, 1, 0, 1);
    }
    SetBlendMode(BlendNone, 0);
}
