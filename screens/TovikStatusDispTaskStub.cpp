// Placeholder until the screens land.
#include "core/TaskTables.h"
#include "screens/TovikStatusDispTask.h"

TovikStatusDispTask::TovikStatusDispTask(int, int) : Character(-1, 8, 8) {
    CharRegist(TableGeneral);
    DrawLayer = 18;
}
