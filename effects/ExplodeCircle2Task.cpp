/*
 * Draws a flash circle additively at the task's position; each update it widens by a pixel and
 * loses 32 alpha until Frame reaches 8. It then switches to bursts: every BurstInterval frames it
 * spawns one random effect inside the square of half-width Width and counts BurstsLeft down. It
 * dies on the first update that finds no bursts left.
 */
#include "effects/ExplodeCircle2Task.h"

#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "effects/SpawnRandomEffect.h"
#include "platform/Platform.h"

#include <algorithm>

ExplodeCircle2Task::ExplodeCircle2Task(int x, int y, int radius, int layer, int burstCount, int burstInterval)
    : Character(-1, x, y) {
    Width = radius;
    FlashAlpha = 280;
    BurstsLeft = burstCount;
    // Kept at 1 or more so the modulo below never divides by zero.
    BurstInterval = std::max(burstInterval, 1);
    State = Flash;
    CharRegist(TableGeneral);
    DrawLayer = layer;
}

void ExplodeCircle2Task::Update() {
    switch (State) {
    case Flash:
        FlashAlpha = std::max(FlashAlpha - 32, 0);
        Width += 1;
        if (Frame >= 8) {
            FlashAlpha = 0;
            // Set to -1 so the increment below makes the first burst frame 0, which fires at once.
            Frame = -1;
            State = Bursts;
        }
        break;
    case Bursts:
        if (BurstsLeft <= 0) {
            DeadFlag = 1;
        } else if (Frame % BurstInterval == 0) {
            int x = int(PosX);
            int y = int(PosY);
            // Each burst lands at least 16 px from the previous one, so the fire spreads over the square.
            SpawnRandomEffect(x - Width, y - Width, 2 * Width, 2 * Width, 0, DrawLayer, &HitX, &HitY, 16);
            BurstsLeft -= 1;
        }
        break;
    default:
        break;
    }
    ++Frame;
    DrawRegist();
}

void ExplodeCircle2Task::Draw() {
    if (DeadFlag || FlashAlpha <= 0)
        return;
    SetBlendMode(BlendAdd, std::min(FlashAlpha, 255));
    DrawCircleShape(int(PosX) - ScrollX, int(PosY) - ScrollY, Width, MakeColor(255, 255, 255), 1, 1);
    SetBlendMode(BlendNone, 0);
}
