/*
 * Lowers the red level by 8 each update from 128. It reaches 0 on the 16th update and ends itself
 * on the 17th, once the level would go below zero.
 */
#include "screens/TovikDamageRedTask.h"

#include "core/TaskTables.h"
#include "platform/Platform.h"

TovikDamageRedTask::TovikDamageRedTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 28; // the backmost list, behind the map
}

void TovikDamageRedTask::Update() {
    Level -= 8;
    if (Level < 0) {
        Level = 0;
        DeadFlag = 1;
    }
    ++Frame;
    DrawRegist();
}

void TovikDamageRedTask::Draw() {
    if (DeadFlag)
        return;
    DrawRectangle(0, 0, 512, 288, MakeColor(Level, 0, 0), 1);
}
