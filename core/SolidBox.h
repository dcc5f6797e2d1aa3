// Solid boxes: up to 80 rectangles in map pixels that block movement like the tiles of layer 0 (moving
// platforms, trap blocks, stunned enemies), and the helper that hands a platform's motion to the player.
#pragma once

#include <cstdint>

enum SolidBoxKind : int32_t { BoxFree = 0, BoxSolid = 16, BoxSetAside = 256 };

struct SolidBox {
    int32_t Left = 0, Top = 0;
    int32_t Right = 0, Bottom = 0; // exclusive
    double Dx = 0.0, Dy = 0.0;     // the last recorded movement of the top-left corner
    int32_t Kind = -1;
    int32_t Breakable = 0; // above 0: a breakable stone box
    uint8_t Tag = 0;
};

constexpr int SolidBoxMax = 80;

// Entry 0 is never used: a box is named by its index 1..80.
extern SolidBox SolidBoxes[SolidBoxMax + 1];
extern int32_t SolidBoxCount; // the highest index in use

// The index of the new box, or -1 when all 80 are in use and none is free.
int AddSolidBox(int left, int top, int right, int bottom, int kind, int reserved, uint8_t tag);
void MoveSolidBox(int index, int left, int top, int right, int bottom, bool recordMotion);
// Moves the box far out of every play area, keeping it allocated.
void ParkSolidBox(int index, int reserved1, int reserved2);
// The last box (in index order) of a kind other than free or set aside that contains the point, skipping the
// excluded index (0 excludes none); -1 when none does.
int FindSolidBoxAt(double x, double y, int excluded);
// Hands a platform's motion to the player's external push when the player rides, clings to, hangs under or
// holds the platform box (x, y, w, h).
void CarryPlayer(int x, int y, int w, int h, double dx, double dy, double tolerance);
