#include "core/Settings.h"

#include "core/Progress.h"
#include "platform/Platform.h"

#include <cstdint>

namespace {
constexpr int SettingsFileSize = 16;

int32_t GetLittleEndian(const uint8_t* bytes) {
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

void PutLittleEndian(uint8_t* bytes, int32_t value) {
    uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(v >> (8 * i));
}
} // namespace

void ReadSettings() {
    MusicVolume = 0.8;
    SeVolume = 1.0f;
    WindowScale = 2;
    FullScreen = 0;
    HighScore = 0;

    uint8_t bytes[SettingsFileSize] = {};
    // An empty file is what an interrupted write leaves behind: it keeps the defaults, like a missing one. A
    // file cut short anywhere else reads its missing fields as 0.
    if (ReadSmallFile(SettingsFileName, bytes, SettingsFileSize) <= 0)
        return;
    int32_t music = GetLittleEndian(bytes);
    int32_t effects = GetLittleEndian(bytes + 4);
    int32_t screen = GetLittleEndian(bytes + 8);
    int32_t best = GetLittleEndian(bytes + 12);

    MusicVolume = music * 0.01;
    if (MusicVolume < 0.0)
        MusicVolume = 0.0;
    if (MusicVolume > 1.0)
        MusicVolume = 1.0;
    SeVolume = float(effects * 0.1);
    if (SeVolume < 0.0f)
        SeVolume = 0.0f;
    if (SeVolume > 1.0f)
        SeVolume = 1.0f;
    HighScore = best;
    if (screen == 0) {
        FullScreen = 1;
        WindowScale = 2;
    } else if (screen >= 1 && screen <= 3) {
        FullScreen = 0;
        WindowScale = screen;
    } else {
        // A scale the game never writes would open an absurd window, or none at all, on every start until the
        // file is deleted by hand: fall back to the default window.
        FullScreen = 0;
        WindowScale = 2;
    }
}

void WriteSettings() {
    uint8_t bytes[SettingsFileSize];
    // Both rounded: 0.29 times 100 is 28.999... and 0.7f widened to double times 10 is 6.99999..., so a plain
    // cut would lose a step of the volume at every save.
    PutLittleEndian(bytes, int32_t(MusicVolume * 100 + 0.5));
    PutLittleEndian(bytes + 4, int32_t(SeVolume * 10.0 + 0.5));
    PutLittleEndian(bytes + 8, FullScreen ? 0 : WindowScale);
    PutLittleEndian(bytes + 12, HighScore);
    WriteSmallFile(SettingsFileName, bytes, SettingsFileSize);
}
