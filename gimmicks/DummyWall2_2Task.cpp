/*
 * Fades a 448 x 160 cover, drawn at layer 6, by where the player is. Update tests the point 24
 * pixels right of the player's position against the cover's areas and moves two alpha values by 12
 * a frame. Draw then blits the main part and the lower right-hand square at one alpha, and the
 * upper right-hand square at the other.
 */
#include "gimmicks/DummyWall2_2Task.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/PlayerState.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int FadeStep = 12;
// The cover is 448 x 160: a 384-px main part and a 64-px column split into two 64 x 80 squares.
constexpr int MainWidth = 384;
constexpr int CoverWidth = 448;
} // namespace

void BuildDummyWall2_2Task(const MapObjectData&) {
    new DummyWall2_2Task();
}

DummyWall2_2Task::DummyWall2_2Task() : Character(MapObjectTypeId(64), 848, 288) {
    Graphic = Current().GetGraphic("cover");
    AlphaMain = 255;
    AlphaCorner = 255;
    CharRegist(TableGeneral);
    DrawLayer = 6;
}

void DummyWall2_2Task::Update() {
    const double px = PlayerX + 24;
    const double py = PlayerY;
    // The right-hand column's upper band comes first. With PosX 848 and PosY 288, a player point
    // at (1250, 300) lies there, so the main part fades back in while the corner fades out.
    if (px > PosX + MainWidth && px < PosX + CoverWidth && py > PosY - 32 && py < PosY + 64) {
        // In the right-hand column's upper half only that square clears.
        AlphaMain += FadeStep;
        AlphaCorner -= FadeStep;
    } else if (px > PosX && px < PosX + CoverWidth && py > PosY) {
        AlphaMain -= FadeStep;
        AlphaCorner -= FadeStep;
    } else {
        AlphaMain += FadeStep;
        AlphaCorner += FadeStep;
    }
    // The clamp keeps both values in the blend range. At 12 a step, a full fade from 255 to 0
    // takes 22 frames.
    AlphaMain = std::clamp(AlphaMain, 0, 255);
    AlphaCorner = std::clamp(AlphaCorner, 0, 255);
    DrawRegist();
}

void DummyWall2_2Task::Draw() {
    const int x = int(PosX) - ScrollX;
    const int y = int(PosY) - ScrollY;
    SetBlendMode(BlendAlpha, AlphaMain);
    DrawImageRect(x, y, 0, 0, MainWidth, 160, Graphic, 1, 0);
    DrawImageRect(x + MainWidth, y + 80, MainWidth, 80, 64, 80, Graphic, 1, 0);
    SetBlendMode(BlendAlpha, AlphaCorner);
    DrawImageRect(x + MainWidth, y, MainWidth, 0, 64, 80, Graphic, 1, 0);
    // The blend mode is reset so that later draws are not tinted by the cover's alpha.
    SetBlendMode(BlendNone, 0);
}
