#include "player/TovikItemTask.h"

#include "core/Collision.h"
#include "core/Geometry.h"
#include "core/MapData.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/TaskTables.h"
#include "effects/PopStrTask.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int MaxHealth = 4;
constexpr int MaxScore = 99999999;
constexpr int HealSrcX = 64;
constexpr int NearPointer = 512; // within this many pixels the nearer arrow is shown
} // namespace

TovikItemTask::TovikItemTask(int x, int y, int32_t* liveCounter) : Character(-1, x, y) {
    Graphic = CommonSheet;
    Width = 32;
    Height = 32;
    Heal = Health < MaxHealth ? 1 : 0;
    SrcX = Heal ? HealSrcX : 0;
    SrcY = 368;
    HitX = -16;
    HitY = -16;
    HitW = 32;
    HitH = 32;
    LiveCounter = liveCounter;
    CharRegist(TableTouchable);
    DrawLayer = 15;
}

void TovikItemTask::Update() {
    switch (State) {
    case Waiting:
        // A player with no health left is dying: the pick-up stays for the retry.
        if (Hits[0].Kind == HitKindPlayer && Health > 0)
            Collect();
        Hits[0].Kind = HitKindNone;
        SrcX = 32 * ((Frame / 6) % 2) + (Heal ? HealSrcX : 0);
        break;
    case Collected:
        SrcX = Heal ? HealSrcX : 0;
        Alpha -= 32;
        if (Alpha <= 0) {
            Alpha = 0;
            DeadFlag = 1;
        }
        break;
    }
    if (DeadFlag && LiveCounter)
        --*LiveCounter;

    const MapData& map = Current();
    CentreX = map.CameraX + 256;
    CentreY = map.CameraY + 144;
    PointerOn = 0;
    if (State == Waiting)
        PlacePointer();

    ++Frame;
    DrawRegist();
}

void TovikItemTask::Collect() {
    if (Heal) {
        Health = std::min(Health + 2, MaxHealth);
        PlaySE(SeRecover);
    } else {
        ++ItemCount;
        PlaySE(SeItem);
    }
    // A heal scores like an item without counting as one.
    int points = ItemCount * 1000;
    Score = int32_t(std::min<int64_t>(int64_t(Score) + points, MaxScore));
    char text[16];
    FormatString(text, sizeof text, "%d", points);
    new PopStrTask(int(PosX), int(PosY), text, 0, 15, 400, 231, 231, 231, 0, 0, 0, 0.0, 1);
    Frame = 0;
    State = Collected;
}

// The arrow stands where the line from the item to the view's centre crosses the screen's edge, the edges
// tried top, left, bottom, right. An item inside the view crosses none.
void TovikItemTask::PlacePointer() {
    double sx = PosX - ScrollX, sy = PosY - ScrollY;
    double cx = CentreX - ScrollX, cy = CentreY - ScrollY;
    static constexpr double Edges[4][4] = {{0, 0, 512, 0}, {0, 0, 0, 288}, {0, 288, 512, 288}, {512, 0, 512, 288}};
    for (const auto& e : Edges) {
        double px = 0.0, py = 0.0;
        if (SegmentsIntersect(sx, sy, cx, cy, e[0], e[1], e[2], e[3], &px, &py)) {
            PointerX = px;
            PointerY = py;
            PointerOn = 1;
            break;
        }
    }
    if (!PointerOn)
        return;
    PointerAngle = AngleBetween(0.0, -100.0, PosX - CentreX, PosY - CentreY);
    PointerDistance = int(Distance(CentreX, CentreY, PosX, PosY));
    PointerSrcX = PointerDistance < NearPointer ? 32 : 0;
}

void TovikItemTask::Draw() {
    if (DeadFlag)
        return;
    SetBlendMode(BlendAlpha, Alpha);
    DrawImageRect(int(PosX) - 16 - ScrollX, int(PosY) - 16 - ScrollY, SrcX, SrcY, 32, 32, Graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
    // Half of the arrow lies beyond the screen's edge.
    if (PointerOn)
        DrawImageRectRotated(int(PointerX), int(PointerY), PointerSrcX, 400, 32, 80, PointerScale, PointerAngle,
                             Graphic, 1, 0);
}
