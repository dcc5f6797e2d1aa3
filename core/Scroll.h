// The scroll position every draw subtracts, and the camera's bounds.
#pragma once

#include <cstdint>

extern int32_t ScrollX, ScrollY;
extern int32_t ScrollMinX, ScrollMinY, ScrollMaxX, ScrollMaxY;
extern int32_t CameraMode;
extern int32_t CameraPanX, CameraPanY;
