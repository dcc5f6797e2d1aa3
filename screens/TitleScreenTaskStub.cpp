// Placeholder until the screens land.
#include "screens/TitleScreenTask.h"
#include "core/TaskTables.h"

TitleScreenTask::TitleScreenTask() : Character(-1, 0, 0) {
    CharRegist(TableGeneral);
    DrawLayer = 17;
}
