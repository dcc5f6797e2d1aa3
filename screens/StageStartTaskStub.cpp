// Placeholder until the screens land.
#include "screens/StageStartTask.h"
#include "core/TaskTables.h"

StageStartTask::StageStartTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 0;
}
