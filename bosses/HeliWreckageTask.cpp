/*
 * Shows one of four fixed pieces of a crashed helicopter, chosen by index, which fades in and then
 * brightens. The constructor takes the piece's sprite rectangle, tilt, layer and height from the
 * table and offsets x from the given position. Update raises alpha and brightness each frame, and
 * Draw renders the tilted sprite clipped at the crash site's floor.
 */
#include "bosses/HeliWreckageTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr double Degree = std::numbers::pi / 180.0;
constexpr int CrashSiteFloor = 3104;

struct Piece {
    double TiltDegrees;
    int SrcX, SrcY, W, H;
    int OffsetX, Y, Layer;
};
// The heights are those of the crash site's floor, whatever height the wreck came to rest at.
constexpr Piece Pieces[4] = {
    {15.0, 0, 272, 240, 208, -72, 3014, 16},
    {25.0, 240, 272, 160, 120, 72, 3072, 17},
    {-45.0, 240, 400, 88, 88, 180, 3080, 16},
    {-20.0, 336, 400, 32, 80, -200, 3088, 16},
};
} // namespace

HeliWreckageTask::HeliWreckageTask(int x, int y, int piece) : Character(-1, x, y), WreckPiece(piece) {
    Graphic = Current().GetGraphic("heli2");
    HitShape = ShapeNone;
    DrawLayer = 16;
    // Any other index keeps the given position and leaves the sprite rectangle and tilt as they
    // were.
    if (piece >= 0 && piece < 4) {
        const Piece& p = Pieces[piece];
        WreckTilt = p.TiltDegrees * Degree;
        SrcX = p.SrcX;
        SrcY = p.SrcY;
        Width = p.W;
        Height = p.H;
        PosX = x + p.OffsetX;
        PosY = p.Y;
        DrawLayer = p.Layer;
    }
    CharRegist(TableGeneral);
}

void HeliWreckageTask::Update() {
    // Alpha climbs two a frame, so it is opaque after about 128 frames. Brightness rises two a
    // frame only after frame 90, capped at 176.
    WreckAlpha = std::min(WreckAlpha + 2, 255);
    if (Frame > 90)
        WreckBright = std::min(WreckBright + 2, 176);
    ++Frame;
    DrawRegist();
}

void HeliWreckageTask::Draw() {
    if (DeadFlag || WreckAlpha < 1 || Width <= 0)
        return;
    SetBlendMode(BlendAlpha, WreckAlpha);
    SetBrightness(WreckBright, WreckBright, WreckBright);
    // The clip's lower edge sits at the floor's screen row, so no part of a tilted piece is drawn
    // below the floor.
    SetClipRect(0, 0, 512, CrashSiteFloor - ScrollY);
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, Width, Height, 1.0, WreckTilt, Graphic,
                         1, 0);
    ResetClipRect();
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}
