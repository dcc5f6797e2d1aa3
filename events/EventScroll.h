// What the stage events share: moving the camera themselves and watching the player cross a water line.
#pragma once

// Moves the current map's camera toward (x, y) within the whole map and the scroll locks, and makes it the
// view's scroll at once, so the camera task starts this frame from where the event left it.
void ScrollMapCameraTo(int x, int y);

// One step of the automatic scroll into an arena: 4 px to the right.
void AutoScrollRight();

// The player's feet (48 px below its top) went from one side of the line to the other since the last frame.
bool FeetCrossedLine(double previousY, double y, double line);
