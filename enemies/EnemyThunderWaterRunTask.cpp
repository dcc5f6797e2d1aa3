/*
 * One cell of an electric wave: on its third update it makes up to five cells 16 px away, one
 * generation further on, in the directions its own direction allows, so the wave fans out sideways
 * and downward. From frame 33 it fades, and once faint it stops hurting. It turns a quarter turn
 * every 5 frames and is drawn additively just in front of its water layer.
 */
#include "enemies/EnemyThunderWaterRunTask.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/Sheets.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

#include <algorithm>
#include <numbers>

EnemyThunderWaterRunTask::EnemyThunderWaterRunTask(int x, int y, int generation, int direction, int layerIndex,
                                                   int maxGeneration)
    : Character(-1, x, y) {
    Graphic = CommonSheet;
    SrcX = 240;
    SrcY = 80;
    Width = 16;
    Height = 16;
    Hp = 1;
    Power = 2;
    HitX = -6;
    HitY = -6;
    HitW = 12;
    HitH = 12;
    Generation = generation;
    Direction = direction;
    LayerIndex = layerIndex;
    // Direction 6 spreads everywhere like 0. A child spreads only away from its parent: direction
    // 1 only left, 4 left, down and down-left, and 3 only down, so no cell makes one back where it
    // came from.
    bool all = direction == 0 || direction == 6;
    SpreadLeft = all || direction == 1 || direction == 4;
    SpreadRight = all || direction == 2 || direction == 5;
    SpreadDown = all || direction == 3 || direction == 4 || direction == 5;
    SpreadDownLeft = all || direction == 4;
    SpreadDownRight = all || direction == 5;
    Angle = 0.0;
    MaxGeneration = maxGeneration;
    Alpha = 255;
    CharRegist(TableEnemyShot);
    // Just in front of its water; a layer the map does not have counts as the backmost.
    const LayerData* layer = Current().Valid ? Current().LayerOrNull(layerIndex) : nullptr;
    DrawLayer = std::max(1, (layer ? layer->DrawLayer : 0) - 1);
}

void EnemyThunderWaterRunTask::Spread() {
    struct Step {
        uint8_t EnemyThunderWaterRunTask::*Flag;
        int Dx, Dy, Direction;
    };
    static constexpr Step Steps[5] = {
        {&EnemyThunderWaterRunTask::SpreadLeft, -16, 0, 1},
        {&EnemyThunderWaterRunTask::SpreadRight, 16, 0, 2},
        {&EnemyThunderWaterRunTask::SpreadDown, 0, 16, 3},
        {&EnemyThunderWaterRunTask::SpreadDownLeft, -16, 16, 4},
        {&EnemyThunderWaterRunTask::SpreadDownRight, 16, 16, 5},
    };
    int x = int(PosX), y = int(PosY);
    for (const Step& step : Steps) {
        // The largest waves hold more cells than the shot table: the farthest ones are left out rather than
        // refused by a full table.
        if (!(this->*step.Flag) || TaskCounts[TableEnemyShot] >= TaskTableSize)
            continue;
        new EnemyThunderWaterRunTask(x + step.Dx, y + step.Dy, Generation + 1, step.Direction, LayerIndex,
                                     MaxGeneration);
    }
}

bool EnemyThunderWaterRunTask::OutsideMap() const {
    const MapData& map = Current();
    // More than 16 px beyond the map, whose size is Width x Height cells of 16 px.
    return PosX + 16 < 0 || PosX - 16 > map.Width * 16.0 || PosY + 16 < 0 || PosY - 16 > map.Height * 16.0;
}

void EnemyThunderWaterRunTask::Update() {
    if (ClearEnemyShots) {
        DeadFlag = 1;
        ++Frame;
        return;
    }
    // Spreading happens once, at frame 2; a cell whose generation has reached MaxGeneration makes
    // none, so with maxGeneration 9 the wave runs at most 9 cells beyond its first.
    if (Frame == 2 && Generation < MaxGeneration)
        Spread();
    // Checked on odd frames: the last one it is seen on is frame 40, when it has faded out.
    if (Frame % 2 == 1 && (Frame > 40 || OutsideMap()))
        DeadFlag = 1;
    if (Frame > 32) {
        // Frame 33 gives (40 - 33) * 32 = 224, frame 35 gives 160 and still hurts, frame 36 gives
        // 128 and loses its hit shape, and frame 40 gives 0.
        Alpha = std::min(255, (40 - Frame) * 32);
        if (Alpha < 160)
            HitShape = ShapeNone;
    }
    if (Frame % 5 == 0)
        Angle += std::numbers::pi / 2;
    // The sprite row alternates between 80 and 96 every 3 frames.
    SrcY = 80 + 16 * ((Frame / 3) % 2);
    ++Frame;
    DrawRegist();
}

void EnemyThunderWaterRunTask::Draw() {
    if (DeadFlag)
        return;
    // Additive blending at the fading alpha, set back afterwards so that later drawing is not
    // blended.
    SetBlendMode(BlendAdd, Alpha);
    DrawImageRectRotated(int(PosX) - ScrollX, int(PosY) - ScrollY, SrcX, SrcY, 16, 16, 1.0, Angle, Graphic, 1, 0);
    SetBlendMode(BlendNone, 0);
}
