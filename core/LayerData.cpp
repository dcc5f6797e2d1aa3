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

void LayerData::FindVisibleCells(VisibleCells& cells) const {
    // The same cells GetTile finds (edge extension included) and the codes AnimatedCode gives, worked out once per
    // column, row and code instead of once per cell: every layer does this every frame.
    const unsigned frame = unsigned(TileAnimFrame);
    int drawn[256];
    for (int t = 0; t < 256; ++t)
        drawn[t] = t;
    for (int i = 0; i < AnimTileCount; ++i)
        drawn[Anim[i].Tile] = AnimatedCode(Anim[i].Tile, frame);
    // Per column and per row: whether the position lies inside the layer, and the cell index it reads (the edge
    // cell when it lies outside within reach), -1 for none.
    struct Axis {
        bool Inside;
        int64_t Index;
    };
    const auto axis = [](int64_t p, int64_t cells) {
        const int64_t end = cells * 16;
        if (p >= 0 && p < end)
            return Axis{true, p / 16};
        if (p < -EdgeReach || p > end + EdgeReach)
            return Axis{false, -1};
        return Axis{false, p < 0 ? 0 : cells - 1};
    };
    Axis columns[VisibleColumns];
    for (int c = 0; c < VisibleColumns; ++c)
        columns[c] = axis(int64_t(c) * 16 - 16 + ScrollX, Width);
    for (int r = 0; r < VisibleRows; ++r) {
        const Axis row = axis(int64_t(r) * 16 - 16 + ScrollY, Height);
        for (int c = 0; c < VisibleColumns; ++c) {
            const Axis& column = columns[c];
            int t = 0;
            if (HasCells() && (row.Inside || column.Inside) && row.Index >= 0 && column.Index >= 0)
                t = Tiles[row.Index * Width + column.Index];
            if (t > 0)
                t = drawn[t];
            cells[r][c][0] = t > 0 ? (t % 16) * 16 : -1;
            cells[r][c][1] = t > 0 ? (t / 16) * 16 : 0;
        }
    }
}

void LayerData::DrawCells(const VisibleCells& cells, const int* offsets, int offsetCount, bool behind) const {
    (behind ? DrawImageGridBehind : DrawImageGrid)(-16 - ScrollX % 16, -16 - ScrollY % 16, VisibleColumns, VisibleRows,
                                                   16, 16, &cells[0][0][0], ChipGraphic, offsets, offsetCount);
}

void LayerData::Draw() {
    static constexpr int inPlace[] = {0, 0};
    VisibleCells cells;
    const bool drawn = ChipGraphic > 0 && HasCells();
    if (drawn)
        FindVisibleCells(cells);
    if (!Outlined) {
        SetBlendMode(BlendAlpha, Alpha);
        SetBrightness(BrightR, BrightG, BrightB);
        if (drawn)
            DrawCells(cells, inPlace, 1);
    } else {
        // Four dark copies, one pixel down, up, right and left, at half alpha: the outline. A fully opaque layer
        // covers them wherever its own texels are opaque, so they need only be drawn where it does not.
        static constexpr int outline[] = {0, 1, 0, -1, 1, 0, -1, 0};
        SetBlendMode(BlendAlpha, Alpha / 2);
        SetBrightness(0, 0, 0);
        if (drawn)
            DrawCells(cells, outline, 4, Alpha == 255);
        SetBlendMode(BlendAlpha, Alpha);
        SetBrightness(BrightR, BrightG, BrightB);
        if (drawn)
            DrawCells(cells, inPlace, 1);
        if (Glow) {
            unsigned f = unsigned(TileAnimFrame);
            int g = f % 104 < 52 ? int(f % 52) * 5 : 255 - int(f % 52) * 5;
            SetBlendMode(BlendAdd, g);
            SetBrightness(BrightR, BrightG, BrightB);
            if (drawn)
                DrawCells(cells, inPlace, 1);
        }
    }
    SetBlendMode(BlendNone, 0);
    SetBrightness(255, 255, 255);
}
