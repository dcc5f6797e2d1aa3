// Placeholders until the window, sound, input and clock backends land.
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <cstring>

namespace {
bool headless = false;
int (*frameHook)(void*) = nullptr;
void* frameHookUser = nullptr;
int64_t clockNow = 0;
uint8_t scriptedKeys[256];
char caption[256];
} // namespace

void EnableLogFile(int) {}
void SetNarrowCodePage(int) {}
void SetWindowCaption(const char* text) { strncpy(caption, text, sizeof caption - 1); }
const char* GetWindowCaption() { return caption; }
int SetScreenMode(int, int, int, int) { return 0; }
void SetScreenScalingFilter(int, int) {}
void ChangeWindowMode(int) {}
int InitLibrary() { return headless ? 0 : -1; }
int ProcessWindowMessages() { return frameHook ? frameHook(frameHookUser) : 0; }
void PresentFrame() {}
bool ReleaseSound(int) { return false; }
void BackBufferClear() {}
void BackBufferStretch(int, int, int, int, int) {}
void ShutdownLibrary() {}
int LoadSound(const char*, int) { return -1; }
int StartSoundPlayback(int, int, int) { return -1; }
int StopSoundPlayback(int) { return 0; }
int IsSoundPlaying(int) { return 0; }
int SetSoundVolume(int, int) { return 0; }
int SetNextPlayVolume(int, int) { return 0; }
int SetSoundLoopStart(int64_t, int) { return 0; }
int ReadKeyboardState(uint8_t keys[256]) {
    memcpy(keys, scriptedKeys, 256);
    return 0;
}
int ReadPadXInputState(XInputPadState* state) {
    memset(state, 0, sizeof *state);
    return -1;
}
int ReadPadDirectInputState(DirectInputPadState* state) {
    memset(state, 0, sizeof *state);
    for (auto& pov : state->POV)
        pov = 0xFFFFFFFFu;
    return -1;
}
void ClearDebugText() {}
int ReadMillisecondClock() { return int(clockNow / 1000); }
int64_t ReadMicrosecondClock() { return clockNow; }
void WaitUntilMicroseconds(int64_t target) {
    if (clockNow < target)
        clockNow = target;
}
void UseHeadlessPlatform(bool on) { headless = on; }
bool IsHeadlessPlatform() { return headless; }
void HeadlessSetFrameHook(int (*hook)(void*), void* user) {
    frameHook = hook;
    frameHookUser = user;
}
void HeadlessSetKeys(const uint8_t keys[256]) { memcpy(scriptedKeys, keys, 256); }
void HeadlessSetXInputPad(const XInputPadState*) {}
void HeadlessSetDirectInputPad(const DirectInputPadState*) {}
void HeadlessAdvanceClock(int64_t microseconds) { clockNow += microseconds; }
void HeadlessSetLoadCostMilliseconds(int) {}
int64_t HeadlessSoundPosition(int) { return 0; }
int HeadlessSoundVolume(int) { return 0; }
int HeadlessSoundRate(int) { return 0; }
int64_t HeadlessSoundLength(int) { return 0; }
void HeadlessWindowState(int* w, int* h, int* windowed, int* nearest) { *w = *h = *windowed = *nearest = 0; }
