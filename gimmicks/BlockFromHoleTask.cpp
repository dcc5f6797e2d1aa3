/*
 * Runs a block through four states: it fades in by 8 alpha a frame, pauses 20 frames, travels one
 * leg, pauses again before each further leg, and fades out after the last leg. Each leg is
 * measured from where it starts. Each Update first steps the state, then moves by the velocity. It
 * then keeps a solid box in step with the block and carries the player on it. The box is added
 * only once the block is nearly opaque and clear of the player's body, and it is released when the
 * fade takes alpha below 60.
 */
#include "gimmicks/BlockFromHoleTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

BlockFromHoleTask::BlockFromHoleTask(int x, int y, int w, int h, double speed, const int32_t (&legDX)[LegCount],
                                     const int32_t (&legDY)[LegCount])
    : Character(-1, x, y) {
    Graphic = Current().GetGraphic("traps");
    SrcX = 0;
    SrcY = 48;
    Width = w;
    Height = h;
    Speed = speed;
    for (int i = 0; i < LegCount; ++i) {
        LegDX[i] = legDX[i];
        LegDY[i] = legDY[i];
    }
    CharRegist(TableGeneral);
    DrawLayer = 18;
}

void BlockFromHoleTask::EnterState(int next) {
    State = next;
    Frame = 0;
}

bool BlockFromHoleTask::BoxInUse() const {
    return BoxIndex >= 1 && BoxIndex <= SolidBoxCount;
}

void BlockFromHoleTask::StartLeg() {
    // A zero component leaves that axis's current velocity as it is. Path 3 first moves down 128
    // at 1.5 and then right 144.
    auto toward = [this](int32_t d, double current) { return d > 0 ? Speed : d < 0 ? -Speed : current; };
    VelX = toward(LegDX[Leg], VelX);
    VelY = toward(LegDY[Leg], VelY);
    LegStartX = TruncatePosition(PosX);
    LegStartY = TruncatePosition(PosY);
}

// Each axis stops exactly on its target, so no drift builds up from leg to leg.
void BlockFromHoleTask::Travel() {
    auto arrive = [](double& pos, double& vel, double target) {
        // Speeds within 0.1 of zero count as stopped, so an axis with no movement in this leg
        // counts as arrived at once.
        if ((vel > 0.1 && pos + vel > target) || (vel < -0.1 && pos + vel < target)) {
            pos = target;
            vel = 0.0;
        }
    };
    arrive(PosX, VelX, double(LegStartX) + LegDX[Leg]);
    arrive(PosY, VelY, double(LegStartY) + LegDY[Leg]);
    if (std::fabs(VelX) <= 0.1 && std::fabs(VelY) <= 0.1) {
        ++Leg;
        // A 0,0 leg ends the path early. Path 0's second leg is 0,0, so that block fades out after
        // a single leg.
        if (Leg >= LegCount || (LegDX[Leg] == 0 && LegDY[Leg] == 0))
            EnterState(FadingOut);
        else
            EnterState(Pausing);
    }
}

void BlockFromHoleTask::FadeOut() {
    if (Alpha == 0) {
        DeadFlag = 1;
        return;
    }
    // Alpha holds for 20 frames, then drops 6 a frame, so from 255 it reaches 0 about 43 frames
    // later.
    if (Frame >= 20)
        Alpha = std::max(Alpha - 6, 0);
    // Passable well before it has faded away.
    if (Alpha < 60 && BoxIndex >= 0) {
        // The index is cleared even when it lies outside the table, so the block never touches
        // that entry again.
        if (BoxInUse())
            SolidBoxes[BoxIndex].Kind = BoxFree;
        BoxIndex = -1;
    }
}

void BlockFromHoleTask::Update() {
    switch (State) {
    case FadingIn:
        Alpha = std::min(Alpha + 8, 255);
        if (Alpha == 255)
            EnterState(Pausing);
        break;
    case Pausing:
        if (Frame >= 20) {
            StartLeg();
            EnterState(Travelling);
        }
        break;
    case Travelling:
        Travel();
        break;
    case FadingOut:
        FadeOut();
        break;
    }
    PosX += VelX;
    PosY += VelY;

    const int x = TruncatePosition(PosX), y = TruncatePosition(PosY);
    if (BoxIndex >= 0) {
        if (BoxInUse()) {
            MoveSolidBox(BoxIndex, x, y, x + Width, y + Height, true);
            const SolidBox& box = SolidBoxes[BoxIndex];
            // Only a box whose Dx and Dy stay within 20 px carries the player.
            if (std::fabs(box.Dx) <= 20 && std::fabs(box.Dy) <= 20)
                CarryPlayer(box.Left, box.Top, Width, Height, box.Dx, box.Dy, 1.0);
        }
    } else if (!DeadFlag && Alpha > 200) {
        // A block that appears around the player stays passable until the player has left it.
        const int bodyX = TruncatePosition(PlayerX) + PlayerBodyX + 8,
                  bodyY = TruncatePosition(PlayerY) + PlayerBodyY + 8;
        // The player's body is shrunk by 8 px on each side, so a light graze does not hold the box
        // back.
        if (!RectsOverlap(x, y, x + Width, y + Height, bodyX, bodyY, bodyX + PlayerBodyW - 16,
                          bodyY + PlayerBodyH - 16))
            BoxIndex = AddSolidBox(x, y, x + Width, y + Height, BoxSolid, 0, 1);
    }
    ++Frame;
    DrawRegist();
}

void BlockFromHoleTask::Draw() {
    if (DeadFlag)
        return;
    const int left = TruncatePosition(PosX) - ScrollX, top = TruncatePosition(PosY) - ScrollY;
    // Only the cells that can reach the surface: a huge block costs no more than a screenful.
    const int firstX = left < -16 ? (-16 - left) / 16 * 16 : 0, firstY = top < -16 ? (-16 - top) / 16 * 16 : 0;
    SetBlendMode(BlendAlpha, Alpha);
    for (int dy = firstY; dy < Height && top + dy < 288; dy += 16)
        for (int dx = firstX; dx < Width && left + dx < 512; dx += 16)
            DrawImageRect(left + dx, top + dy, SrcX, SrcY, 16, 16, Graphic, 1, 0);
    // The blend mode is reset so that later draws are not faded.
    SetBlendMode(BlendNone, 0);
}
