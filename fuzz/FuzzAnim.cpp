// A mapchip animation table, read and drawn at many animation frames.
#include "core/FrameState.h"
#include "core/LayerData.h"
#include "core/MapText.h"
#include "fuzz/FuzzPlatform.h"
#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto layer = std::make_unique<LayerData>();
    ReadAnimTable(reinterpret_cast<const char*>(data), size, layer->Anim);
    layer->Width = 34;
    layer->Height = 18;
    // The layer gets 34 × 18 cells whose codes run 0 to 255 and repeat, so every code is present.
    for (int i = 0; i < 34 * 18; ++i)
        layer->Tiles[i] = uint8_t(i);
    FuzzSetFiles("", "", true);
    layer->ChipGraphic = LoadImageFile("./map/mapchips/fuzz.png");
    layer->Draw();
    // Aborts if any code animates to a lower code, across frame counts up to the unsigned
    // extremes.
    for (unsigned frame : {0u, 1u, 7u, 8u, 255u, 256u, 65535u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        for (int t = 1; t < 256; ++t)
            if (layer->AnimatedCode(t, frame) < t)
                __builtin_trap();
    // The input size, used as the animation frame, drives one more draw.
    TileAnimFrame = int(size);
    layer->Draw();
    TileAnimFrame = 0;
    layer.reset();
    FuzzExpectNoLiveImages();
    return 0;
}
