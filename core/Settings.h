// The settings kept between runs in "savedata.sav".
#pragma once

#include <cstdint>

extern double MusicVolume; // 0.0..1.0
extern float SeVolume;     // 0.0..1.0
extern int32_t WindowScale;
extern uint8_t FullScreen;

constexpr const char* SettingsFileName = "savedata.sav";

void ReadSettings();
void WriteSettings();
