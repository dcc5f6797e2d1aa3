// Placeholders until the mixer lands.
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/System.h"

// Every sound call reports that nothing exists: loading, starting playback and the headless
// queries return -1, and the rest return 0, false or nothing. The device never counts as open, so
// PresentFrame always calls AudioAdvanceOneFrame, which does nothing here.
bool ReleaseSound(int) {
    return false;
}
int LoadSound(const char*, int) {
    return -1;
}
int StartSoundPlayback(int, int, int) {
    return -1;
}
int StopSoundPlayback(int) {
    return 0;
}
int IsSoundPlaying(int) {
    return 0;
}
int SetSoundVolume(int, int) {
    return 0;
}
int SetNextPlayVolume(int, int) {
    return 0;
}
int SetSoundLoopStart(int64_t, int) {
    return 0;
}
int64_t HeadlessSoundPosition(int) {
    return -1;
}
int HeadlessSoundVolume(int) {
    return -1;
}
int HeadlessSoundRate(int) {
    return -1;
}
int64_t HeadlessSoundLength(int) {
    return -1;
}
bool AudioOpenDevice() {
    return false;
}
void AudioCloseDevice() {}
bool AudioDeviceIsOpen() {
    return false;
}
void AudioAdvanceOneFrame() {}
void ReleaseAllSounds() {}
