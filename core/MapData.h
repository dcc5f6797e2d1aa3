// The two map slots: a map's size, locks, music, graphics, sub-maps, object records and tile layers.
#pragma once

#include "core/LayerData.h"

#include <cstdint>

struct GraphicEntry {
    ~GraphicEntry();
    char Name[NameLength] = {};
    int32_t Graphic = 0;
};

struct SubMapEntry {
    char Path[96] = {};
    int32_t CameraX = 0, CameraY = 0;
    int32_t PlayerDX = 0, PlayerDY = 0;
};

struct MapObjectData {
    int32_t Kind = 0, P1 = 0, P2 = 0;
    int32_t X = 0, Y = 0, W = 0, H = 0;
    uint8_t Spawned = 0;
};

class MapData {
public:
    MapData() = default;
    ~MapData();
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    // 0 ok; -1 cannot open, -2 no size, -3 cannot read (slot left as it was); else the map is valid and the
    // first of -4 image, -5 mapchip, -7 layer file that failed.
    int Load(const char* path);
    void Unload(bool emptySolidBoxes);
    void DrawRegistLayers();
    int GetGraphic(const char* name) const;
    // The path of a sub-map entry, or nullptr when the index is not in the list.
    const char* SubMapPath(int index) const;
    // The breakable stone block at a screen point of layer 0: its gem kind 26..28 (the block is cleared from the
    // layers at once, its origin given in map pixels and its size in cells), or 0 when there is none.
    int FindStone(int sx, int sy, int* originX, int* originY, int* widthCells, int* heightCells);

    uint8_t Valid = 0;
    char Path[96] = {};
    int32_t Width = 32, Height = 18;
    uint8_t ScrollLock = 0;
    int32_t MusicId = -1;
    uint8_t GraphicCount = 0;
    GraphicEntry* Graphics = nullptr;
    uint8_t SubMapCount = 0;
    SubMapEntry* SubMaps = nullptr;
    uint8_t StartObjectCount = 0, ViewObjectCount = 0;
    MapObjectData* Objects = nullptr;
    uint8_t LayerCount = 0;
    LayerData* Layers = nullptr; // LayerCount + 2 entries: the file's layers, then the two stone layers
    int32_t StageValue = 0;
    int32_t CameraX = 0, CameraY = 0;
};

extern MapData Maps[2];
extern int32_t CurrentMap, OtherMap;

inline MapData& Current() { return Maps[CurrentMap]; }
inline MapData& Other() { return Maps[OtherMap]; }
