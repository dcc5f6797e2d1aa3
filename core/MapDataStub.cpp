// Placeholder until the map loader lands: no map ever loads.
#include "core/MapData.h"

// Two map slots, indexed by CurrentMap and OtherMap.
MapData Maps[2];
int32_t CurrentMap = 0, OtherMap = 1;

LayerData::LayerData() = default;
LayerData::~LayerData() = default;
void LayerData::Draw() {}
// Every point reads as tile 0, whether or not solid boxes are asked for.
int LayerData::GetTile(int, int, bool, bool) const { return 0; }
void LayerData::SetTile(int, int, int) {}
GraphicEntry::~GraphicEntry() = default;
MapData::~MapData() = default;
// Every path fails with -1, and nothing is read.
int MapData::Load(const char*) { return -1; }
void MapData::Unload(bool) {}
void MapData::DrawRegistLayers() {}
int MapData::GetGraphic(const char*) const { return 0; }
const char* MapData::SubMapPath(int) const { return nullptr; }
