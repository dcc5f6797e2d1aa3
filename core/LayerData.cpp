#include "core/LayerData.h"

#include "core/FrameState.h"
#include "core/SolidBox.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {
constexpr int EdgeReach = 1200; // how far outside a layer its edge cells still extend
}

LayerData::LayerData() = default;

LayerData::~LayerData() {
    if (ChipGraphic > 0 && !SharesChip)
        ReleaseHandle(ChipGraphic);
}

bool LayerData::HasCells() const {
    return Width >= 1 && Height >= 1 && int64_t(Width) * Height <= LayerMaxTiles;
}

int LayerData::GetTile(int sx, int sy, bool checkSolidBoxes, bool noExtension) const {
    int64_t mx = int64_t(sx) + ScrollX;
    int64_t my = int64_t(sy) + ScrollY;
    if (checkSolidBoxes) {
        int box = FindSolidBoxAt(double(mx), double(my), 0);
        if (box > 0)
            return -box;
    }
    // A layer without cells has no edge to extend: the point would be moved toward it forever.
    if (!HasCells())
        return 0;
    int64_t right = int64_t(Width) * 16;
    int64_t bottom = int64_t(Height) * 16;
    bool outsideX = mx < 0 || mx >= right;
    bool outsideY = my < 0 || my >= bottom;
    if (outsideX || outsideY) {
        if (noExtension || (outsideX && outsideY))
            return 0;
        if (mx < -EdgeReach || mx > right + EdgeReach || my < -EdgeReach || my > bottom + EdgeReach)
            return 0;
        // Stepping 16 pixels at a time toward the layer always lands in the edge cell of that row or column.
        mx = std::clamp<int64_t>(mx, 0, right - 1);
        my = std::clamp<int64_t>(my, 0, bottom - 1);
    }
    return Tiles[(my / 16) * Width + mx / 16];
}

void LayerData::SetTile(int sx, int sy, int code) {
    if (!HasCells())
        return;
    int64_t index = (int64_t(sy) + ScrollY) / 16 * Width + (int64_t(sx) + ScrollX) / 16;
    if (index >= 0 && index < int64_t(Width) * Height)
        Tiles[index] = uint8_t(code);
}

int LayerData::AnimatedCode(int t, unsigned frame) const {
    for (const AnimTile& entry : Anim) {
        if (entry.Tile != t)
            continue;
        // An entry without frames or period cannot animate: the tile is drawn as it is.
        if (entry.Frames == 0 || entry.Period == 0)
            return t;
        return int(unsigned(t) + (frame / entry.Period) % entry.Frames);
    }
    return t;
}

void LayerData::DrawTiles(int dx, int dy) const {
    if (ChipGraphic <= 0 || !HasCells())
        return;
    int offsetX = ScrollX % 16;
    int offsetY = ScrollY % 16;
    unsigned frame = unsigned(TileAnimFrame);
    for (int sy = -16; sy < 304; sy += 16) {
        for (int sx = -16; sx < 528; sx += 16) {
            int t = GetTile(sx, sy, false, false);
            if (t <= 0)
                continue;
            t = AnimatedCode(t, frame);
            DrawImageRect(sx - offsetX + dx, sy - offsetY + dy, (t % 16) * 16, (t / 16) * 16, 16, 16, ChipGraphic, 1,
                          0);
        }
    }
}

void LayerData::Draw() {
    if (!Outlined) {
        SetBlendMode(BlendAlpha, Alpha);
        SetBrightness(BrightR, BrightG, BrightB);
        DrawTiles(0, 0);
    } else {
        static constexpr int outline[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& offset : outline) {
            SetBlendMode(BlendAlpha, Alpha / 2);
            SetBrightness(0, 0, 0);
            DrawTiles(offset[0], offset[1]);
        }
        SetBlendMode(BlendAlpha, Alpha);
        SetBrightness(BrightR, BrightG, BrightB);
        DrawTiles(0, 0);
        if (Glow) {
            unsigned f = unsigned(TileAnimFrame);
            int g = f % 104 < 52 ? int(f % 52) * 5 : 255 - int(f % 52) * 5;
            SetBlendMode(BlendAdd, g);
            SetBrightness(BrightR, BrightG, BrightB);
            DrawTiles(0, 0);
        }
    }
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}
