// A layer file under the stone builder and the collision queries: two bytes of width and two of height (signed,
// little-endian), then the tiles.
#include "core/MapData.h"
#include "core/SolidBox.h"
#include "fuzz/FuzzPlatform.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    int width = int16_t(data[0] | data[1] << 8);
    int height = int16_t(data[2] | data[3] << 8);
    std::string tiles(reinterpret_cast<const char*>(data + 4), size - 4);
    FuzzSetFiles(tiles, "", true);

    // The map's own size rules first, then the raw size as a stage event might set it.
    MapData map;
    std::string text = "0," + std::to_string(width) + "," + std::to_string(height) + ",0,0\n1\ns,0,0,0,0\n0\n0,0\n1," +
                       std::to_string(data[0] % 30) + "\nchip,ground,15," + std::to_string(width) + "," +
                       std::to_string(height) + ",12,1\n";
    map.LoadFromMemory("./map/fuzz.txt", text.data(), text.size());
    LayerData* layers = map.Layers;
    for (int i = 0; i < 3; ++i) {
        layers[i].Width = width;
        layers[i].Height = height;
    }
    BuildStoneBlocks(layers[0], layers[1], layers[2]);

    SolidBoxCount = 0;
    int box = AddSolidBox(40, 40, 90, 56, BoxSolid, 0, 0);
    SolidBoxes[box].Dx = data[1] % 5 - 2;
    SolidBoxes[box].Dy = data[3] % 5 - 2;
    SolidBoxes[box].Breakable = data[0] & 1;
    for (int scroll : {8, -1240}) {
        map.ScrollTo(scroll, scroll / 2, -2000, -2000, 40000, 40000);
        for (int y = -1250; y < 1250; y += 61)
            for (int x = -1250; x < 1250; x += 53)
                layers[0].GetTile(x, y, true, false);
        layers[0].Draw();
        double nx = 0, ny = 0;
        uint8_t step = 0;
        for (int k = 0; k < 8; ++k)
            map.MoveBox(16.0 * k + 0.5, 12.0 * k, 16 + k, 32 - k, k - 4.0, 4.0 - k, &nx, &ny, &step, 0, true);
        map.BoxHitsSolid(30, 30, 70, 70, false, 0);
        map.BoxHitsSolid(30, 30, 70, 70, true, 0);
        layers[0].SetTile(scroll, -scroll, 16);
    }
    map.Unload(true);
    FuzzExpectNoLiveImages();
    return 0;
}
