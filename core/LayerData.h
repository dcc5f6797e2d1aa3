// One tile layer of a map: a grid of one-byte codes drawn from a mapchip sheet. Layer 0 is also the
// collision layer.
#pragma once

#include "core/Character.h"

#include <cstdint>

struct AnimTile {
    uint8_t Tile = 0;
    uint8_t Frames = 0;
    uint8_t Period = 0;
};

constexpr int AnimTileCount = 30;
constexpr int LayerMaxTiles = 34560;
constexpr int NameLength = 64;

class LayerData : public IDraw {
public:
    LayerData();
    ~LayerData() override;
    void Draw() override;

    // Positions are relative to the layer's own scroll position (screen positions for layer 0). With solid boxes
    // checked, a box at the point gives minus its index. Outside the layer the result is 0, or with extension
    // the nearest edge cell of that row or column (up to 1200 pixels out).
    int GetTile(int sx, int sy, bool checkSolidBoxes, bool noExtension) const;
    void SetTile(int sx, int sy, int code);
    // False for a layer whose size is not 1..34560 cells: it holds no tiles and draws nothing.
    bool HasCells() const;
    // The code drawn for tile t at this animation frame.
    int AnimatedCode(int t, unsigned frame) const;

    char FileName[NameLength] = {};
    char ChipName[NameLength] = {};
    int32_t ChipGraphic = 0;
    AnimTile Anim[AnimTileCount];
    int32_t DrawLayer = 0;
    int32_t ScrollX = 0, ScrollY = 0;
    int32_t Width = 0, Height = 0;
    int32_t Parallax = 12;
    uint8_t Outlined = 0;
    uint8_t Alpha = 255;
    uint8_t BrightR = 255, BrightG = 255, BrightB = 255;
    uint8_t Glow = 0;
    int32_t ParallaxDivX = 1, ParallaxDivY = 1;
    uint8_t Tiles[LayerMaxTiles] = {};
    // Set when an earlier layer of the same map owns the mapchip handle, so it is released once.
    uint8_t SharesChip = 0;

private:
    // The cells that can be visible, one cell of margin around the view, as source rectangles of the mapchip
    // sheet (x -1 for nothing to draw).
    static constexpr int VisibleColumns = 34, VisibleRows = 20;
    using VisibleCells = int[VisibleRows][VisibleColumns][2];
    void FindVisibleCells(VisibleCells& cells) const;
    // Behind: passes the layer itself is drawn over next at full alpha.
    void DrawCells(const VisibleCells& cells, const int* offsets, int offsetCount, bool behind = false) const;
};
