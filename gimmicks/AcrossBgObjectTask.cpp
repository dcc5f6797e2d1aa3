/*
 * Runs a scenery strip that drifts sideways and wraps around the screen. The constructor counts
 * the strip and registers it in the general table. Update moves it and places it again at each
 * wrap. Draw fetches the graphic again whenever the current map's StageValue differs from the one
 * it was fetched for, so a strip carried across a map switch draws from the new map's sheet. Shift
 * adjusts its y across that switch.
 */
#include "gimmicks/AcrossBgObjectTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

int32_t BgObjectCount = 0;

namespace {
constexpr int ScreenWidth = 512;
} // namespace

AcrossBgObjectTask::AcrossBgObjectTask(int x, int y, int srcX, int srcY, int width, int height, uint8_t flip,
                                       int drawLayer, double speed, int wrapBound, const char* graphicName, int yJitter,
                                       int, uint8_t followsScrollY, uint8_t persistent)
    : Character(-1, x, y) {
    SrcX = srcX;
    SrcY = srcY;
    Width = width;
    Height = height;
    Flip = flip;
    VelX = speed;
    WrapBound = wrapBound;
    YJitter = yJitter;
    FollowsScrollY = followsScrollY;
    Persistent = persistent;
    // The name is kept to fetch the graphic again from each map the strip is carried into.
    FormatString(GraphicName, sizeof GraphicName, "%s", graphicName ? graphicName : "");
    Graphic = Current().GetGraphic(GraphicName);
    GraphicStage = Current().StageValue;
    BaseY = y;
    if (YJitter > 0)
        PosY = JitteredY();
    ++BgObjectCount;
    CharRegist(TableGeneral);
    DrawLayer = drawLayer;
}

AcrossBgObjectTask::~AcrossBgObjectTask() {
    --BgObjectCount;
}

// With YJitter 8, a pick of 0 gives BaseY - 8.
double AcrossBgObjectTask::JitteredY() const {
    return BaseY + PickRandom(2 * YJitter) - YJitter;
}

void AcrossBgObjectTask::Update() {
    // A rightward strip wraps once it has passed WrapBound and restarts at -WrapBound. A leftward
    // one wraps below WrapBound and restarts at the right edge, 512. A strip with speed 0 never
    // wraps.
    const bool wraps = VelX > 0 ? PosX > WrapBound : VelX < 0 && PosX < WrapBound;
    if (wraps) {
        PosX = VelX < 0 ? ScreenWidth : -WrapBound;
        if (YJitter > 0)
            PosY = JitteredY();
    }
    PosX += VelX;
    ++Frame;
    DrawRegist();
}

void AcrossBgObjectTask::Draw() {
    if (DeadFlag)
        return;
    MapData& map = Current();
    if (map.StageValue != GraphicStage) {
        Graphic = map.GetGraphic(GraphicName);
        GraphicStage = map.StageValue;
    }
    // x is already a screen x. The scroll is subtracted only from y, and only for a strip that
    // follows the vertical scroll.
    DrawImageRect(int(PosX), int(PosY) - (FollowsScrollY ? ScrollY : 0), SrcX, SrcY, Width, Height, Graphic, 1, Flip);
}

void AcrossBgObjectTask::Shift(int, int dy) {
    if (FollowsScrollY)
        PosY += dy;
}
