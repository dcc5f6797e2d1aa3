// A map text, then after the first NUL the bytes every layer file holds, then after the next NUL the text
// every mapchip animation table holds.
#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/MapObjectFactory.h"
#include "core/SolidBox.h"
#include "core/TaskTables.h"
#include "fuzz/FuzzPlatform.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t first = input.find('\0');
    std::string text = input.substr(0, first);
    std::string layer, anim;
    if (first != std::string::npos) {
        size_t second = input.find('\0', first + 1);
        layer = input.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos)
            anim = input.substr(second + 1);
    }
    FuzzSetFiles(layer, anim, size % 3 != 0);

    MapData& map = Maps[0];
    SolidBoxCount = 0;
    AddSolidBox(0, 0, 64, 64, BoxSolid, 0, 0);
    map.LoadFromMemory("./map/fuzz.txt", text.data(), text.size());
    // Loading again over a loaded slot must release the old map first.
    if (size % 2 == 0)
        map.LoadFromMemory("./map/fuzz.txt", text.data(), text.size());

    EmptyDrawLists();
    map.DrawRegistLayers();
    // The first two file layers and the two stone layers: every layer draws through the same code.
    for (int frame : {51, -1}) {
        TileAnimFrame = frame;
        for (int i = 0; map.Layers && i < map.LayerCount + 2; ++i)
            if (i < 2 || i >= map.LayerCount)
                map.Layers[i].Draw();
    }
    map.ScrollToInMap(map.CameraX + 300, map.CameraY - 200);
    for (int y = -1300; y < 1300; y += 197)
        for (int x = -1300; x < 1300; x += 189)
            if (map.Layers)
                map.Layers[0].GetTile(x, y, true, (x + y) % 2 == 0);
    double nx = 0, ny = 0;
    uint8_t step = 0;
    map.MoveBox(map.CameraX + 100.5, map.CameraY + 50.25, 16, 32, 3, 7, &nx, &ny, &step, 0, true);
    map.MoveBox(map.CameraX - 40, map.CameraY + 300, 48, 16, -9, -9, &nx, &ny, &step, 0, true);
    map.BoxHitsSolid(map.CameraX + 10, map.CameraY + 10, 40, 40, false, 0);
    for (int i = 0; i < 4; ++i)
        map.GetGraphic(i < map.GraphicCount ? map.Graphics[i].Name : "none");
    for (int i = 0; map.Objects && i < map.StartObjectCount + map.ViewObjectCount; ++i)
        SpawnMapObject(map.Objects[i]);
    for (int i = -1; i < 3; ++i)
        if (const char* path = map.SubMapPath(i))
            map.Load(path); // reads nothing from the fuzz platform: the slot ends up empty
    EmptyDrawLists();
    map.Unload(true);
    map.Unload(true);
    FuzzExpectNoLiveImages();
    return 0;
}
