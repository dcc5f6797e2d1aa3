/*
 * Moves a sprite under gravity each update, with a capped downward speed and a spin. It has an
 * optional ground line where it stops and plays one landing sound, and an optional fade. It files
 * itself in table 8 while that table has room, otherwise in table 9, otherwise in table 10. It
 * dies when the fade ends or when it leaves the map or the screen. Draw sets the fade alpha and
 * the clip rectangle around one rotated draw and resets both afterwards.
 */
#include "effects/FallingObjectTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

namespace {
// A wreckage shower must not take the slots that menus, events and effects of table 8 need.
constexpr int GeneralRoomForDebris = 320;
constexpr int EffectRoomForDebris = 370;
} // namespace

FallingObjectTask::FallingObjectTask(int x, int y, int graphic, int srcX, int srcY, int w, int h, uint8_t flip,
                                     int layer, double speedX, double speedY, double angle, double spin, int,
                                     double gravity, int, int clipX1, int clipY1, int clipX2, int clipY2,
                                     double maxFallSpeed, uint8_t mapBounded, int groundY, int fadeStep, int fadeDelay,
                                     int landingSe)
    : Character(-1, x, y) {
    Graphic = graphic;
    SrcX = srcX;
    SrcY = srcY;
    Width = w;
    Height = h;
    Flip = flip;
    FallSpeedX = speedX;
    FallSpeedY = speedY;
    FallAngle = angle;
    FallSpin = spin;
    FallGravity = gravity;
    MaxFallSpeed = maxFallSpeed;
    ClipX1 = clipX1;
    ClipY1 = clipY1;
    ClipX2 = clipX2;
    ClipY2 = clipY2;
    // Any positive clip coordinate turns clipping on; with all four at 0 or below it stays off.
    Clipped = (clipX1 > 0 || clipY1 > 0 || clipX2 > 0 || clipY2 > 0) ? 1 : 0;
    MapBounded = mapBounded;
    GroundY = groundY;
    FadeStep = fadeStep;
    // Example: a step of 5 with a delay of 10 starts at 305 and stays opaque for 10 updates, then
    // reaches 0 after 51 more. A step of 0 never fades.
    FadeAlpha = fadeStep * fadeDelay + 255;
    LandingSe = landingSe;
    // The test is <=, so a table holding exactly 320 tasks still takes this one as its 321st.
    if (TaskCounts[TableGeneral] <= GeneralRoomForDebris)
        CharRegist(TableGeneral);
    else if (TaskCounts[TableEffect] <= EffectRoomForDebris)
        CharRegist(TableEffect);
    else
        CharRegist(TableLast);
    DrawLayer = layer;
}

void FallingObjectTask::Update() {
    FallSpeedY += FallGravity;
    // Only the downward speed is capped; an upward speed of any size is kept.
    if (FallSpeedY > MaxFallSpeed)
        FallSpeedY = MaxFallSpeed;
    PosX += FallSpeedX;
    PosY += FallSpeedY;
    FallAngle += FallSpin;

    // A GroundY of 0 or below means there is no ground.
    if (GroundY > 0 && PosY >= GroundY) {
        // It rests where it is, not snapped to the ground line.
        FallSpeedX = FallSpeedY = FallSpin = FallGravity = 0.0;
        if (LandingSe >= 0) {
            PlaySE(LandingSe);
            // Set to -1 so the sound plays only once, even though the ground test stays true on
            // every later update.
            LandingSe = -1;
        }
    }

    if (FadeStep > 0) {
        FadeAlpha -= FadeStep;
        if (FadeAlpha <= 0) {
            FadeAlpha = 0;
            DeadFlag = 1;
        }
    }

    if (OutOfBounds())
        DeadFlag = 1;
    DrawRegist();
}

// The full sprite size is the margin around the centre. Written as "not inside" so that a position that is
// not a number leaves as well.
bool FallingObjectTask::OutOfBounds() const {
    double left, top, right, bottom;
    if (MapBounded) {
        left = 0;
        top = 0;
        // The map's width and height are counted in 16-pixel tiles.
        right = Current().Width * 16.0;
        bottom = Current().Height * 16.0;
    } else {
        left = ScrollX;
        top = ScrollY;
        right = ScrollX + 512.0;
        bottom = ScrollY + 288.0;
    }
    bool inside = PosX + Width >= left && PosX - Width <= right && PosY + Height >= top && PosY - Height <= bottom;
    return !inside;
}

void FallingObjectTask::Draw() {
    if (DeadFlag)
        return;
    bool faded = FadeAlpha < 255;
    if (faded)
        SetBlendMode(BlendAlpha, FadeAlpha);
    if (Clipped)
        SetClipRect(ClipX1 - ScrollX, ClipY1 - ScrollY, ClipX2 - ScrollX, ClipY2 - ScrollY);
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, 1.0, FallAngle, Graphic,
                         1, Flip);
    if (Clipped)
        SetClipRect(0, 0, 512, 288);
    if (faded)
        SetBlendMode(BlendNone, 0);
}
