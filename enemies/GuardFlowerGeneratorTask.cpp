/*
 * A bud that grows a guard flower whenever none of its flowers is alive. Counter runs while the
 * bud is near the view, or once it is charging. Charging starts 40 frames before SpawnTime, and at
 * SpawnTime a flower is created with the address of LiveCount. While LiveCount is 0 and Counter is
 * past 60, a glow grows over the bud and flashes while charging.
 */
#include "enemies/GuardFlowerGeneratorTask.h"

#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "enemies/EnemyDoorRules.h"
#include "enemies/GuardFlowerTask.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int ChargeFrames = 40;
constexpr int GlowAfter = 60;
constexpr double GlowStep = 0.05;
} // namespace

GuardFlowerGeneratorTask::GuardFlowerGeneratorTask(int x, int y) : Character(MapObjectTypeId(53), x, y) {
    Graphic = Current().GetGraphic("enemy7");
    SrcX = 240;
    SrcY = 48;
    Width = 16;
    Height = 16;
    CharRegist(TableGeneral);
    DrawLayer = 19;
}

bool GuardFlowerGeneratorTask::NearView() const {
    double x = PosX - ScrollX, y = PosY - ScrollY;
    // Within MarginX and MarginY of the 512x288 view: with 96 and 64, a bud at screen x 600 is
    // near and one at 610 is not.
    return x < 512 + MarginX && x + Width > -MarginX && y < 288 + MarginY && y + Height > -MarginY;
}

GuardFlowerGeneratorTask::~GuardFlowerGeneratorTask() {
    DetachReleasedEnemies<GuardFlowerTask>(&LiveCount);
}

void GuardFlowerGeneratorTask::Update() {
    if (State == 0 && LiveCount == 0) {
        // With SpawnTime 180, Charging starts at Counter 141.
        if (Counter > SpawnTime - ChargeFrames)
            Charging = 1;
        if (Counter >= SpawnTime) {
            // The flower takes its place in LiveCount itself; one the full table refused is dropped, and the bud
            // tries again next frame.
            auto* flower = new GuardFlowerTask(TruncatePosition(PosX) + 8, TruncatePosition(PosY) + 8, &LiveCount);
            if (flower->TaskTable == 255)
                DiscardRefusedTask(flower);
            else
                Charging = 0;
        }
    }
    // Once charging, it finishes even off screen; before that, leaving the view starts it again from 0.
    if (Charging || (LiveCount == 0 && NearView()))
        ++Counter;
    else
        Counter = 0;
    // A live flower hides the glow and resets its scale so that it regrows from 0. Otherwise the
    // scale rises by 0.05 a frame once Counter passes 60 and is full after 20 frames.
    if (LiveCount > 0) {
        GlowShown = 0;
        GlowScale = 0.0;
    } else if (Counter > GlowAfter) {
        GlowShown = 1;
        GlowScale = std::min(GlowScale + GlowStep, 1.0);
    }
    ++Frame;
    DrawRegist();
}

void GuardFlowerGeneratorTask::Draw() {
    int sx = TruncatePosition(PosX) - ScrollX;
    int sy = TruncatePosition(PosY) - ScrollY;
    DrawImageRect(sx, sy, 240, 48, 16, 16, Graphic, 1, 0);
    if (!GlowShown)
        return;
    DrawImageRectRotated(sx + 8, sy + 8, 240, 32, 16, 16, GlowScale, 0.0, Graphic, 1, 0);
    // While charging, an additive copy of the glow flashes on two frames of every four.
    if (Charging && Frame % 4 <= 1) {
        SetBlendMode(BlendAdd, 255);
        DrawImageRectRotated(sx + 8, sy + 8, 240, 32, 16, 16, GlowScale, 0.0, Graphic, 1, 0);
        SetBlendMode(BlendNone, 0);
    }
}

// Creates the bud at the map record's position.
void BuildGuardFlowerGeneratorTask(const MapObjectData& record) {
    new GuardFlowerGeneratorTask(record.X, record.Y);
}
