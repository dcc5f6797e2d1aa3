/*
 * Fills a 512 x 512 sheet with SheetPixel colours, row by row, and writes it as a PNG under the
 * harness's data path.
 */
#include "tests/enemies/StageEnemyFixture.h"

#include "tests/core/FixtureFiles.h"

namespace StageEnemyFixture {

void WriteCoordinateSheet(Harness& h, const std::string& name) {
    std::vector<uint32_t> pixels(512 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            pixels[size_t(y) * 512 + x] = SheetPixel(x, y);
    WritePng(h.DataPath("graphics/" + name + ".png").string(), 512, 512, pixels.data());
}

} // namespace StageEnemyFixture
