/*
 * Moves by its velocity each update and reverses an axis once it leaves that axis's range: x
 * between XMin and XMax, y between the starting y and 8 pixels below it. The wings swap between
 * two 16-pixel cells every four frames.
 */
#include "screens/TovikEndingButterflyTask.h"

#include "core/MapData.h"
#include "core/Scroll.h"
#include "core/TaskTables.h"
#include "platform/Platform.h"

TovikEndingButterflyTask::TovikEndingButterflyTask(int x, int y, int xMin, int xMax, double vx)
    : Character(-1, x, y), XMin(xMin), XMax(xMax), BaseY(y) {
    Graphic = Current().GetGraphic("etc");
    SrcX = 0;
    SrcY = 0;
    Width = 16;
    Height = 16;
    VelX = vx;
    VelY = 1.0;
    CharRegist(TableGeneral);
    DrawLayer = 14;
}

void TovikEndingButterflyTask::Update() {
    SrcX = 16 * ((Frame / 4) % 2);
    PosX += VelX;
    PosY += VelY;
    // The reversal happens only after a step has already crossed the limit, so the butterfly can
    // overshoot by up to one step before it turns back.
    if (PosX < XMin || PosX > XMax)
        VelX = -VelX;
    if (PosY < BaseY || PosY > BaseY + 8)
        VelY = -VelY;
    ++Frame;
    DrawRegist();
}

// Centred on its position.
void TovikEndingButterflyTask::Draw() {
    if (DeadFlag)
        return;
    DrawImageRect(int(PosX) - ScrollX - 8, int(PosY) - ScrollY - 8, SrcX, SrcY, 16, 16, Graphic, 1, 0);
}
