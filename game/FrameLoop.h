// One frame of the current scene, and the loop that runs frames until a task asks for another game mode.
#pragma once

// Sets the pacing reference to now (start-up); transitions leave it alone.
void ResetFramePacing();
// Runs frames until GameMode is no longer 0.
void RunFrameLoop();
// Runs one frame. A window close sets GameMode 5 and skips the rest of the frame.
void RunOneFrame();
