// The two map slots: a map's size, locks, music, graphics, sub-maps, object records and tile layers.
#pragma once

#include "core/LayerData.h"

#include <cstddef>
#include <cstdint>

// Paths are kept with room for the longest prefix and suffix around a 63-character name.
constexpr int PathLength = 96;

struct GraphicEntry {
    ~GraphicEntry();
    char Name[NameLength] = {};
    int32_t Graphic = 0;
};

struct SubMapEntry {
    char Path[PathLength] = {}; // empty when the name cannot form a path inside the data folder
    int32_t CameraX = 0, CameraY = 0;
    int32_t PlayerDX = 0, PlayerDY = 0;
};

struct MapObjectData {
    int32_t Kind = 0, P1 = 0, P2 = 0;
    int32_t X = 0, Y = 0, W = 0, H = 0;
    uint8_t Spawned = 0;
};

// A map position truncated toward zero as the tile grid uses it, kept to +-2^30 (NaN reads as 0) so that the
// arithmetic that follows cannot overflow.
inline int TruncatePosition(double v) {
    constexpr double limit = 1 << 30;
    if (!(v > -limit))
        return v != v ? 0 : -(1 << 30);
    if (v > limit)
        return 1 << 30;
    return int(v);
}

// Contact bits of MapData::MoveBox.
enum MoveBoxContact : int {
    ContactFloor = 1,
    ContactCeiling = 2,
    ContactRightWall = 4,
    ContactLeftWall = 8,
};

// Scroll-lock bits: the camera may not move that way.
enum ScrollLockBit : uint8_t {
    LockDown = 1,
    LockUp = 2,
    LockRight = 4,
    LockLeft = 8,
};

class MapData {
public:
    MapData() = default;
    ~MapData();
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    // 0 ok; -1 cannot open, -2 no size, -3 cannot read (the slot is left empty); else the map is valid and the
    // result is the first of -4 image, -5 mapchip, -7 layer file that failed. A loaded slot is unloaded first,
    // keeping the solid boxes.
    int Load(const char* path);
    // Everything Load does once the map text is in memory.
    int LoadFromMemory(const char* path, const char* text, size_t length);
    // Harmless on an empty slot.
    void Unload(bool emptySolidBoxes);
    void DrawRegistLayers();
    int GetGraphic(const char* name) const;
    // The path of a sub-map entry, or nullptr when the index is not in the list.
    const char* SubMapPath(int index) const;
    // The breakable stone block at a screen point of layer 0: its gem kind 26..28 (the block is cleared from the
    // layers at once, its origin given in map pixels and its size in cells), or 0 when there is none.
    int FindStone(int sx, int sy, int* originX, int* originY, int* widthCells, int* heightCells);
    // Layer n of the file's own layers, or nullptr when the map has no such layer.
    LayerData* LayerOrNull(int n);
    const LayerData* LayerOrNull(int n) const;
    // Stone layer 0 (the frames) or 1 (the emblems), or nullptr when the slot holds no layers.
    LayerData* StoneLayerOrNull(int which);

    // Moves the box (x, y, w, h) by (vx, vy) against layer 0 and, if asked, the solid boxes; returns the
    // contact bits. Each output may be null. footStep is 1 when a wall was met only at the foot of the box.
    int MoveBox(double x, double y, int w, int h, double vx, double vy, double* newX, double* newY, uint8_t* footStep,
                int reserved, bool checkSolidBoxes) const;
    // The first non-zero code on the box's outline: a tile of layer 0, or minus the index of a solid box.
    int BoxHitsSolid(double x, double y, int w, int h, bool breakableOnly, int excluded) const;

    // Moves the camera toward (x, y) within the bounds and the scroll locks, then sets every layer's scroll.
    void ScrollTo(int x, int y, int minX, int minY, int maxX, int maxY);
    void ScrollToInMap(int x, int y);

    uint8_t Valid = 0;
    char Path[PathLength] = {};
    int32_t Width = 32, Height = 18;
    uint8_t ScrollLock = 0;
    int32_t MusicId = -1;
    uint8_t GraphicCount = 0;
    GraphicEntry* Graphics = nullptr;
    uint8_t SubMapCount = 0;
    SubMapEntry* SubMaps = nullptr;
    uint8_t StartObjectCount = 0, ViewObjectCount = 0;
    MapObjectData* Objects = nullptr; // the start records, then the view records
    uint8_t LayerCount = 0;
    LayerData* Layers = nullptr; // LayerCount + 2 entries: the file's layers, then the two stone layers
    int32_t StageValue = 0;
    int32_t CameraX = 0, CameraY = 0;

private:
    // One probe of layer 0 (with edge extension) at a screen position.
    int Probe(int64_t sx, int64_t sy, bool checkSolidBoxes) const;
    void LoadChip(int index, int& result);
    void LoadLayerFile(LayerData& layer, int& result);
};

// Turns the stone corner codes of the ground layer into solid cells, a frame in the frame layer and an emblem
// in the emblem layer. The three layers share one size.
void BuildStoneBlocks(LayerData& ground, LayerData& frame, LayerData& emblem);

// Has the platform decode the pictures the map at this path will load (its graphics and mapchips) on a helper
// thread, so that its load a few seconds later does not spend the frame on them. Reads only the map text, and
// says nothing about files that are missing: the load itself does.
void PrefetchMapImages(const char* path);

extern MapData Maps[2];
extern int32_t CurrentMap, OtherMap;

inline MapData& Current() {
    return Maps[CurrentMap];
}
inline MapData& Other() {
    return Maps[OtherMap];
}
