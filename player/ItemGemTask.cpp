/*
 * Runs a gem pick-up through two states. Floating bobs and glints until a player contact shows in
 * its first hit record; Collect then applies the kind's effect and switches to Collected, which
 * fades and shrinks the gem until it is marked dead. The record is cleared every floating frame,
 * so each contact is read once.
 */
#include "player/ItemGemTask.h"

#include "core/Geometry.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
// Effect ids past the table: they play nothing.
constexpr int SeFullHeal = 20;
constexpr int SeMoreTime = 21;
constexpr int MaxTime = 999;
} // namespace

ItemGemTask::ItemGemTask(int x, int y, int gemKind) : Character(-1, x, y) {
    Graphic = CommonSheet;
    Width = 24;
    Height = 24;
    SrcX = gemKind == 26 ? 176 : gemKind == 27 ? 200 : 224;
    SrcY = 0;
    HitShape = ShapeCircle;
    HitW = 12;
    VelY = -1.0;
    AuxY = y;
    GemKind = gemKind;
    CharRegist(TableTouchable);
    DrawLayer = 10;
}

void ItemGemTask::Update() {
    switch (State) {
    case Floating: {
        // Bobs about the height it started at.
        VelY += PosY < AuxY ? 0.1 : -0.1;
        int t = Frame % 60;
        // The glint lasts the first 20 of every 60 frames: 121 at t = 0 and 4 at t = 18, while at
        // t = 19 the value (242 - 247) / 2 = -2 is clamped to 0.
        Glint = t < 20 ? std::max((242 - 13 * t) / 2, 0) : 0;
        if (Hits[0].Kind == HitKindPlayer && Health > 0)
            Collect();
        Hits[0].Kind = HitKindNone;
        break;
    }
    case Collected:
        // Falling 16 a frame from 255, alpha reaches -1 on the 16th frame. Draw stops sooner, once
        // the scale is at or below zero.
        Alpha -= 16;
        if (Alpha <= 0) {
            Alpha = 0;
            DeadFlag = 1;
        }
        Scale -= 0.1;
        break;
    }
    PosX += VelX;
    PosY += VelY;
    ++Frame;
    DrawRegist();
}

void ItemGemTask::Collect() {
    VelX = VelY = 0.0;
    Glint = 0;
    Frame = 0;
    State = Collected;
    switch (GemKind) {
    case 26:
        AddGem();
        break;
    case 27:
        Health = std::min(Health + 4, 4);
        PlaySE(SeFullHeal);
        break;
    case 28:
        TimeLeft = std::min(TimeLeft + 60, MaxTime);
        PlaySE(SeMoreTime);
        break;
    }
}

void ItemGemTask::Draw() {
    if (DeadFlag || Scale <= 0.0)
        return;
    int x = int(PosX) - ScrollX;
    int y = int(PosY) - ScrollY;
    SetBlendMode(BlendAlpha, Alpha);
    DrawImageRectRotated(x, y, SrcX, SrcY, 24, 24, Scale, 0.0, Graphic, 1, 0);
    if (Glint > 0) {
        SetBlendMode(BlendAdd, Glint);
        DrawImageRectRotated(x, y, SrcX, SrcY + 24, 24, 24, Scale, 0.0, Graphic, 1, 0);
    }
    SetBlendMode(BlendNone, 0);
}
