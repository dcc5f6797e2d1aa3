/*
 * Runs a dark silhouette that falls at 5 a frame after its delay. Once its bottom passes AuxY it
 * slows by a factor of 0.92 each frame. When it stops, it waits 5 frames, then spawns a Dropped
 * JumpManTask 2 pixels lower with a splash centred on it, and removes itself. It counts its own
 * Frame and registers itself for drawing on each Update.
 */
#include "enemies/JumpManInWaterfallTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "effects/SplashWaterfallTask.h"
#include "enemies/JumpManTask.h"
#include "platform/Platform.h"

JumpManInWaterfallTask::JumpManInWaterfallTask(int x, int, int, int, int delay) : Character(-1, x, -64) {
    Graphic = Current().GetGraphic("enemy3");
    Width = 48;
    Height = 64;
    SrcX = 192;
    SrcY = 0;
    VelY = 5.0;
    AuxY = 288.0; // the line below which it slows down
    FallDelay = delay;
    CharRegist(TableGeneral);
    DrawLayer = 20;
}

void JumpManInWaterfallTask::Update() {
    switch (State) {
    case Fall:
        // From 5 a frame, 0.92 to the 34th power is the first to take the speed under 0.3, so the
        // figure stops after 34 slowing frames.
        if (FallDelay == 0 && PosY + Height > AuxY) {
            VelY *= 0.92;
            if (VelY < 0.3) {
                VelY = 0.0;
                Frame = 0;
                State = Emerge;
            }
        }
        break;
    case Emerge:
        if (Frame >= 5) {
            int x = TruncatePosition(PosX);
            int y = TruncatePosition(PosY);
            new JumpManTask(x, y + 2, JumpManTask::Dropped, nullptr, nullptr, nullptr, 1);
            new SplashWaterfallTask(x + Width / 2 - 32, y + 4, 13);
            DeadFlag = 1;
        }
        break;
    default:
        break;
    }
    // During the delay the figure neither moves nor draws.
    if (FallDelay > 0)
        --FallDelay;
    else
        PosY += VelY;
    ++Frame;
    DrawRegist();
}

void JumpManInWaterfallTask::Draw() {
    if (DeadFlag || FallDelay > 0)
        return;
    // Alpha 80 at zero brightness draws a faint black shape.
    SetBlendMode(BlendAlpha, ShadeAlpha);
    SetBrightness(ShadeBright, ShadeBright, ShadeBright);
    DrawImageRect(TruncatePosition(PosX) - ScrollX, TruncatePosition(PosY) - ScrollY, 192, 0, 48, 64, Graphic, 1, Flip);
    SetBrightness(255, 255, 255);
    SetBlendMode(BlendNone, 0);
}
