// Placeholder until the camera lands.
#include "core/CameraTask.h"
#include "core/TaskTables.h"

CameraTask::CameraTask() : Character(-1, 0, 0) { CharRegist(TableLast); }
void CameraTask::Update() {}
