// Placeholder until the butterflies land.
#include "player/TovikEnemyGenerateTask.h"

#include "core/TaskTables.h"

TovikEnemyGenerateTask::TovikEnemyGenerateTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}
