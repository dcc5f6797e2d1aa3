// The flame frame drawn around the burning hammer head and along the fire pillar.
#pragma once

// A frame of flame pieces from the smoke sheet around the rectangle of w x h cells of 16 pixels at the screen
// point (x, y), and, when the rectangle has an area, a glow border inside it. Style 0 or 1 picks the flicker
// frame; the pieces are drawn with the blend mode and parameter given, and the blend mode is reset afterwards.
void DrawPillarFrame(int x, int y, int w, int h, int style, int param, int mode);
