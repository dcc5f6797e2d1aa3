// Placeholder until the screens land.
#include "screens/BlackOutOffTask.h"
#include "core/TaskTables.h"

BlackOutOffTask::BlackOutOffTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 4;
}
