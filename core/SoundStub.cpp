// Placeholder until sound lands.
#include "core/Sound.h"

void StartSound() {}
void ApplySEVolume() {}
void PlaySE(int) {}
void ApplyMusicFade() {}
void ResumeBGM() {}
int LoadBGM(int) { return -1; }
