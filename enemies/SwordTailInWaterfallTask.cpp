/*
 * Slides a sword-tail silhouette down a waterfall strip and turns it into a SwordTailTask. It
 * falls at 5 px a frame until it is below the player's height, shifted by a random offset and at
 * least 64 px into the strip, or until it nears the strip's bottom. It then brakes and, once
 * slower than 4.5, turns toward the player. Stopped, it waits a few frames and, if in view, hands
 * its angle on to a new fish with a splash and a sound.
 */
#include "enemies/SwordTailInWaterfallTask.h"

#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/SplashWaterfallTask.h"
#include "enemies/SwordTailTask.h"
#include "platform/Platform.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
} // namespace

double TurnTowardPlayer(double x, double y, double angle, double rate) {
    Vec2 facing = RotatePoint(x, y + 100.0, x, y, angle);
    double off = AngleBetween(facing.X - x, facing.Y - y, PlayerX + PlayerWidth / 2 - x, PlayerY + 8 - y);
    // With the player on the very point there is no direction to turn to.
    if (off != NoAngle) {
        // The angle moves by the full rate unless off already lies within plus or minus rate,
        // where it is left as it is.
        if (off > rate)
            angle += rate;
        else if (off < -rate)
            angle -= rate;
    }
    return WrapAngle(angle, -Pi, Pi);
}

SwordTailInWaterfallTask::SwordTailInWaterfallTask(int x, int y, int topY, int bottomY, int layer, int32_t* liveCount)
    : Character(-1, x, y) {
    Graphic = Current().GetGraphic("enemy8");
    SrcX = 128;
    SrcY = 0;
    Width = 64;
    Height = 64;
    VelX = 0.0;
    VelY = 5.0;
    // AuxX holds the turn rate, pi/20 a frame.
    AuxX = Pi / 20;
    TopY = topY;
    BottomY = bottomY;
    HeightOffset = PickRandom(64) - 64;
    LiveCounter = liveCount;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void SwordTailInWaterfallTask::Update() {
    switch (State) {
    case Slide:
        if ((PosY > PlayerY - 32 + HeightOffset && PosY > TopY + 64) || PosY > BottomY - 80)
            Slowing = 1;
        if (Slowing) {
            // From 5 px at 0.92 a frame the speed falls below 0.3 after 34 frames, and then it
            // stops.
            VelY *= 0.92;
            if (VelY < 0.3) {
                VelY = 0.0;
                Frame = 0;
                State = Surface;
            }
        }
        break;
    case Surface:
        if (Frame > 4) {
            // Out of sight it sinks away without ever becoming a fish.
            bool inView = ScrollX - 80 < PosX && PosX < ScrollX + 592 && ScrollY - 64 < PosY && PosY < ScrollY + 352;
            if (inView) {
                int x = TruncatePosition(PosX);
                int y = TruncatePosition(PosY);
                new SwordTailTask(x, y, Angle, LiveCounter);
                new SplashWaterfallTask(x - 32, y - 32, 13);
                PlaySE(42);
            }
            DeadFlag = 1;
        }
        break;
    default:
        break;
    }
    // It turns only after braking below 4.5 px, so the fast slide keeps its angle.
    if (VelY < 4.5)
        Angle = TurnTowardPlayer(PosX, PosY, Angle, AuxX);
    PosY += VelY;
    ++Frame;
    DrawRegist();
}

void SwordTailInWaterfallTask::Draw() {
    if (DeadFlag)
        return;
    SetBlendMode(BlendAlpha, Alpha);
    SetBrightness(Brightness, Brightness, Brightness);
    // The clip keeps it inside the water strip, 512 px wide.
    SetClipRect(0, TopY - ScrollY, 512, BottomY - ScrollY);
    DrawImageRectRotated(TruncatePosition(PosX) - ScrollX, TruncatePosition(PosY) - ScrollY, SrcX, SrcY, Width, Height,
                         1.0, Angle, Graphic, 1, 0);
    ResetClipRect();
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}
