// Placeholder until the screens land.
#include "screens/TovikPauseMenuTask.h"
#include "core/TaskTables.h"

TovikPauseMenuTask::TovikPauseMenuTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 7;
}
