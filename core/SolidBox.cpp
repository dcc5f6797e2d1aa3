/*
 * Keeps a pool of solid boxes that tasks add, move and park, and resolves movement against them
 * and the layer-0 tiles. Probe is the one lookup: 0 for nothing, a negative t for solid box -t,
 * any other value a tile. MoveBox settles a mover vertically at its old x, then horizontally at
 * the new y, comparing its velocity with each box's recorded Dx and Dy so a box moving with the
 * mover does not stop it.
 */
#include "core/SolidBox.h"

#include "core/MapData.h"
#include "core/PlayerState.h"

#include <algorithm>
#include <climits>
#include <cmath>

SolidBox SolidBoxes[SolidBoxMax + 1];
int32_t SolidBoxCount = 0;

namespace {
bool InUse(int index) {
    // Checks only the index range, not the kind, so a freed box within range still moves.
    return index >= 1 && index <= SolidBoxCount;
}

// Rounds toward zero to a multiple of 16.
int Snap(int n) {
    // 37 gives 32, -5 gives 0 and -20 gives -16.
    return n - n % 16;
}

// A box parked every frame for a long time must not run its edges past the 32-bit range.
int32_t Moved(int32_t edge, int by) {
    return int32_t(std::min<int64_t>(int64_t(edge) + by, INT32_MAX));
}

// The offsets 0, 15, 30, ... below `size`, then `size` itself: the probe points along one edge of a box.
template <typename Fn> void ForEachProbe(int64_t size, Fn fn) {
    bool first = true;
    // A size of 32 gives 0, 15, 30, 32; a size of 30 gives 0, 15, 30; a size of 0 or less gives
    // one probe at size, both first and last.
    for (int64_t i = 0;; i += 15) {
        bool last = !(i < size);
        if (last)
            i = size;
        fn(i, first, last);
        if (last)
            return;
        first = false;
    }
}
} // namespace

int AddSolidBox(int left, int top, int right, int bottom, int kind, int, uint8_t tag) {
    int index = -1;
    if (SolidBoxCount < SolidBoxMax) {
        // Indices are handed out in order until all 80 are used; nothing in this file lowers
        // SolidBoxCount, so afterwards only a box of kind BoxFree is reused.
        index = ++SolidBoxCount;
    } else {
        for (int i = 1; i <= SolidBoxMax; ++i) {
            if (SolidBoxes[i].Kind == BoxFree) {
                index = i;
                break;
            }
        }
        if (index < 0)
            return -1;
    }
    SolidBox& box = SolidBoxes[index];
    box.Left = left;
    box.Top = top;
    box.Right = right;
    box.Bottom = bottom;
    box.Kind = kind;
    box.Tag = tag;
    box.Dx = box.Dy = 0.0;
    box.Breakable = 0;
    return index;
}

void MoveSolidBox(int index, int left, int top, int right, int bottom, bool recordMotion) {
    if (!InUse(index))
        return;
    SolidBox& box = SolidBoxes[index];
    if (recordMotion) {
        // Without recordMotion the previous Dx and Dy stay, and MoveBox keeps reading them.
        box.Dx = double(left) - box.Left;
        box.Dy = double(top) - box.Top;
    }
    box.Left = left;
    box.Top = top;
    box.Right = right;
    box.Bottom = bottom;
}

void ParkSolidBox(int index, int, int) {
    if (!InUse(index))
        return;
    SolidBox& box = SolidBoxes[index];
    box.Left = Moved(box.Left, 10000);
    box.Top = Moved(box.Top, 10000);
    box.Right = Moved(box.Right, 10000);
    box.Bottom = Moved(box.Bottom, 10000);
    box.Dx = box.Dy = 10000.0;
}

int FindSolidBoxAt(double x, double y, int excluded) {
    int found = -1;
    for (int i = 1; i <= SolidBoxCount; ++i) {
        const SolidBox& box = SolidBoxes[i];
        if (box.Kind == BoxFree || box.Kind == BoxSetAside || i == excluded)
            continue;
        // Right and Bottom are exclusive, and a later index overwrites an earlier match.
        if (box.Left <= x && x < box.Right && box.Top <= y && y < box.Bottom)
            found = i;
    }
    return found;
}

int MapData::Probe(int64_t sx, int64_t sy, bool checkSolidBoxes) const {
    constexpr int64_t limit = int64_t(1) << 30;
    // Clamped so the conversion to int cannot overflow.
    int x = int(std::clamp(sx, -limit, limit));
    int y = int(std::clamp(sy, -limit, limit));
    if (Layers && LayerCount > 0)
        return Layers[0].GetTile(x, y, checkSolidBoxes, false);
    // A map without a layer 0 still has its solid boxes.
    if (checkSolidBoxes) {
        int box = FindSolidBoxAt(double(int64_t(x) + CameraX), double(int64_t(y) + CameraY), 0);
        if (box > 0)
            return -box;
    }
    return 0;
}

int MapData::MoveBox(double x, double y, int w, int h, double vx, double vy, double* newX, double* newY,
                     uint8_t* footStep, int, bool checkSolidBoxes) const {
    // Callers pass map pixels; each probe subtracts the camera to reach the coordinates Probe
    // takes.
    const int64_t cx = CameraX, cy = CameraY;
    int contact = 0;

    // Vertical steps at the old x. A solid box met only at a corner while it moves sideways into the mover is a
    // wall rather than a floor or a ceiling: the mover is not snapped onto it.
    double ny = y + vy;
    ForEachProbe(w, [&](int64_t i, bool first, bool last) {
        int t =
            Probe(TruncatePosition(x + double(i) - double(cx)), int64_t(TruncatePosition(ny)) - cy, checkSolidBoxes);
        if (t == 0)
            return;
        // vy - Dy below 0 means the mover rises relative to the box. The first probe is the left
        // edge, the last the right: a box moving right met only at the left corner, or moving left
        // met only at the right, is left to the horizontal pass.
        if (t < 0 && vy - SolidBoxes[-t].Dy < 0) {
            const SolidBox& b = SolidBoxes[-t];
            if (!((first && b.Dx > 0.1) || (last && b.Dx < -0.1))) {
                ny = b.Bottom;
                contact |= ContactCeiling;
            }
        } else if (vy < 0) {
            // A top edge at 37 gives Snap(53) = 48, the first row below the 16-pixel tile holding
            // 37.
            ny = Snap(TruncatePosition(ny) + 16);
            contact |= ContactCeiling;
        }
    });
    ForEachProbe(w, [&](int64_t i, bool first, bool last) {
        // Runs on the ny the ceiling pass left; the row y + h is the first below the mover.
        int t = Probe(TruncatePosition(x + double(i) - double(cx)), int64_t(TruncatePosition(ny)) - cy + h,
                      checkSolidBoxes);
        if (t == 0)
            return;
        if (t < 0 && vy - SolidBoxes[-t].Dy > 0) {
            const SolidBox& b = SolidBoxes[-t];
            if (!((first && b.Dx > 0.1) || (last && b.Dx < -0.1))) {
                ny = double(b.Top) - h;
                contact |= ContactFloor;
            }
        } else if (vy > 0) {
            // With h 32 and ny 20 the row 52 gives Snap(52) = 48, so ny becomes 16 and the bottom
            // rests on row 48.
            ny = double(Snap(TruncatePosition(ny) + h)) - h;
            contact |= ContactFloor;
        }
    });

    // Horizontal steps at the new y. The probe heights run down the edge 15 pixels apart and always end at
    // the foot (2 pixels above the bottom), the one before it at least 14 pixels higher.
    double nx = x + vx;
    // Held to +-2^30 so that each step of 15 moves on, whatever the caller passed.
    const double top = std::isnan(ny) ? 0.0 : std::clamp(ny - double(cy), -1073741824.0, 1073741824.0);
    const double bottom = top + h - 2;
    // With h 32 the heights are top, top+15, top+30; with h 40 they are top, top+15, top+24,
    // top+38.
    auto forEachHeight = [&](auto fn) {
        double py = top;
        for (;;) {
            bool last = !(py < bottom);
            if (last)
                py = bottom;
            fn(TruncatePosition(py), last);
            if (last)
                return;
            py += 15;
            if (py < bottom && py > bottom - 15)
                py = bottom - 14;
        }
    };
    bool leftAtFoot = false, leftAbove = false, rightAtFoot = false, rightAbove = false;
    forEachHeight([&](int py, bool last) {
        int t = Probe(int64_t(TruncatePosition(nx)) - cx, py, checkSolidBoxes);
        if (t == 0)
            return;
        // Against a box the relative velocity decides; against a tile only vx < 0 stops the mover,
        // and a hit with vx 0 is ignored.
        if (t < 0 && vx - SolidBoxes[-t].Dx < 0) {
            nx = SolidBoxes[-t].Right;
        } else if (vx < 0) {
            nx = Snap(TruncatePosition(nx) + 16);
        } else {
            return;
        }
        contact |= ContactLeftWall;
        (last ? leftAtFoot : leftAbove) = true;
    });
    forEachHeight([&](int py, bool last) {
        int t = Probe(int64_t(TruncatePosition(nx)) - cx + w, py, checkSolidBoxes);
        if (t == 0)
            return;
        if (t < 0 && vx - SolidBoxes[-t].Dx > 0) {
            // The extra 1 keeps the right edge a pixel clear: a tile edge reached at nx + w = 70
            // puts nx at 64 - w - 1.
            nx = double(SolidBoxes[-t].Left) - w - 1;
        } else if (vx > 0) {
            nx = double(Snap(TruncatePosition(nx) + w)) - w - 1;
        } else {
            return;
        }
        contact |= ContactRightWall;
        (last ? rightAtFoot : rightAbove) = true;
    });

    if (newX)
        *newX = nx;
    if (newY)
        *newY = ny;
    if (footStep)
        *footStep = uint8_t((leftAtFoot && !leftAbove) || (rightAtFoot && !rightAbove));
    return contact;
}

int MapData::BoxHitsSolid(double x, double y, int w, int h, bool breakableOnly, int excluded) const {
    auto test = [&](double px, double py) {
        // Probe takes camera-relative coordinates; the breakable test stays in map pixels.
        if (!breakableOnly)
            return Probe(TruncatePosition(px - CameraX), TruncatePosition(py - CameraY), true);
        int box = FindSolidBoxAt(px, py, excluded);
        return box > 0 && SolidBoxes[box].Breakable > 0 ? -box : 0;
    };
    int hit = 0;
    ForEachProbe(w, [&](int64_t i, bool, bool) {
        double px = x + double(i);
        // Each column is tested at mid-height, top and the row below the bottom; the first hit
        // stops further tests.
        for (double py : {y + h / 2, y, y + h})
            if (!hit)
                hit = test(px, py);
    });
    if (hit)
        return hit;
    ForEachProbe(int64_t(h) - 2, [&](int64_t j, bool, bool) {
        double py = y + double(j);
        for (double px : {x, x + w, x + w / 2})
            if (!hit)
                hit = test(px, py);
    });
    return hit;
}

void CarryPlayer(int x, int y, int w, int h, double dx, double dy, double tolerance) {
    const double X = PlayerX, Y = PlayerY;
    const int W = PlayerWidth, H = PlayerHeight;
    const int s = PlayerState;
    const double bx = x, by = y, bw = w, bh = h;
    const double px = TruncatePosition(X), py = TruncatePosition(Y);
    // Anything more than 24 pixels from the box is never carried.
    if (!(px < bx + bw + 24 && px + W > bx - 24 && py < by + bh + 24 && py + H > by - 24))
        return;
    const double cx = X + W / 2, cy = Y + H / 2;

    // Feet must lie near the box top within tolerance; in states other than 0 they may sit up to
    // 16 pixels lower.
    if (PlayerOnGround && (s == 0 || s == 5 || s == 6 || s == 12) && X + W > bx && X < bx + bw &&
        by + 2 + tolerance > Y + H - (s == 0 ? 0 : 16) && Y + H > by - 3 - tolerance) {
        PushX += dx;
        // Downward motion is handed on with one extra pixel.
        PushY += dy + (dy > 0 ? 1 : 0);
        return;
    }
    // Only the first matching case pushes; a clinging player whose centre is not within 18 pixels
    // of a side gets nothing, and no later case is tried.
    if ((s == 1 || PlayerClinging) && by < cy && cy < by + bh) {
        double left = bx;
        if (PlayerClinging) {
            // While clinging, the box's span is shifted 16 pixels toward the player's centre
            // before the 18-pixel test.
            if (left > cx)
                left -= 16;
            else if (left + bw < cx)
                left += 16;
        }
        if (left - 18 < cx && cx < left) {
            // Motion away from the player's side gets one extra pixel.
            PushX += dx > 0 ? dx + 1 : dx;
            PushY += dy;
        } else if (left + bw < cx && cx < left + bw + 18) {
            PushX += dx < 0 ? dx - 1 : dx;
            PushY += dy;
        }
        return;
    }
    // The player's top must lie from 10 pixels above to just under the box bottom, widened by
    // tolerance; rising motion gets one extra pixel.
    if (s == 3 && bx < cx && cx < bx + bw && by + bh - 10 - tolerance < Y && Y < by + bh + tolerance) {
        PushX += dx;
        PushY += dy < 0 ? dy - 1 : dy;
        return;
    }
    if (s >= 9 && s <= 14 && bx - 8 < PlayerHandX && PlayerHandX < bx + bw + 8 && by - 8 < PlayerHandY &&
        PlayerHandY < by + bh + 8) {
        PushX += dx;
        PushY += dy;
    }
}
