// The services the game stands on: window and frame, drawing, images, sound, input, files, time and random
// numbers. Everything the game draws goes through our own compositor into RGBA images held in memory; only the
// final stretch of the 512x288 surface is handed to SDL. Handles of every kind come from one counter and are
// never reused; 0 and -1 are "no handle" everywhere. All strings are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Window, screen and frame ----
void EnableLogFile(int on);
void SetNarrowCodePage(int codePage);
void SetWindowCaption(const char* text);
const char* GetWindowCaption();
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
void SetScreenScalingFilter(int nearest, int unused); // 1 nearest neighbour (full screen), 0 bilinear (window)
void ChangeWindowMode(int windowed);                  // 1 windowed, 0 full screen
int InitLibrary();                                    // 0, or -1 when the library cannot start
const char* LibraryStartProblem();                    // why the last InitLibrary failed, in one line; "" else
int ProcessWindowMessages();                          // non-zero: the window was closed
int CreateOffscreenImage(int width, int height, int withAlpha);
constexpr int BackBuffer = -2;
void SetDrawTarget(int handle);                   // an off-screen image or BackBuffer; resets the clip rectangle
void SetClipRect(int x1, int y1, int x2, int y2); // right and bottom exclusive
void ResetClipRect();
void ClearDrawTarget();
void PresentFrame();
void ShutdownLibrary();
// The window scale in force once the library is up (1..3 in a window, 0 in full screen): a window the display
// cannot hold falls back to scale 2, and the game keeps what it got.
int GetActualWindowScale();

// ---- Drawing (global state: blend mode and parameter, brightness, clip) ----
unsigned MakeColor(int r, int g, int b);
void DrawRectangle(int x1, int y1, int x2, int y2, unsigned colour, int fill);
void DrawRectangleOutline(int x1, int y1, int x2, int y2, unsigned colour);
void DrawCircleShape(int cx, int cy, int radius, unsigned colour, int fill, int thickness = 1);
void DrawLineSegment(int x1, int y1, int x2, int y2, unsigned colour, int thickness = 1);
void DrawEllipse(int cx, int cy, int rx, int ry, unsigned colour, int fill, int thickness = 1);
void DrawEllipseInRect(int x1, int y1, int x2, int y2, unsigned colour, int fill);
void DrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, unsigned colour, int fill);

// ---- Images ----
int LoadImageFile(const char* path); // PNG; -1 on failure
// Starts decoding a PNG file on a helper thread, so that a later LoadImageFile of the same unchanged file (with
// the same colour key) only takes the picture. Nothing else changes: that load opens the file, names it when it
// is missing or broken, and returns the very pixels it would have decoded itself.
void PrefetchImageFile(const char* path);
int ReleaseHandle(int handle);       // any kind of handle, sounds included; 0 and -1 are harmless
int GetImageSize(int handle, int* width, int* height);
void SetTransparentColor(int r, int g, int b); // colour key baked into images loaded from now on
void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
void DrawImageRect(int x, int y, int srcX, int srcY, int w, int h, int handle, int transparent, int mirrorX,
                   int mirrorY = 0);
void DrawImageRectStretched(int x1, int y1, int x2, int y2, int srcX, int srcY, int w, int h, int handle,
                            int transparent);
// A grid of equal cells of one image, transparency on, no mirroring, drawn at each (dx, dy) of `offsets` in turn:
// cell (c, r) is the w x h source rectangle at (sources[2 * (r * columns + c)], sources[2 * (r * columns + c) + 1]),
// empty when that x is negative, and lands at (x + dx + c * w, y + dy + r * h). The pixels are exactly those of
// one DrawImageRect per cell and offset in that order; the image and the clip are looked up once, and each cell
// is blended straight from the image.
void DrawImageGrid(int x, int y, int columns, int rows, int w, int h, const int* sources, int handle,
                   const int* offsets, int offsetCount);
// The same, for passes drawn right before the grid itself in place (offset 0, 0) at full weight in blend mode 0 or
// 1 (parameter 255, any brightness): it may leave out pixels that the in-place grid will cover with opaque texels,
// which take those texels whatever lies under them. Once the in-place grid is drawn, the pixels are the same.
void DrawImageGridBehind(int x, int y, int columns, int rows, int w, int h, const int* sources, int handle,
                         const int* offsets, int offsetCount);
// (cx, cy) is where the centre of the source rectangle lands; angle in radians, positive turns clockwise.
void DrawImageRectRotated(int cx, int cy, int srcX, int srcY, int w, int h, double scale, double angle, int handle,
                          int transparent, int mirrorX);

// ---- Blending and colour ----
enum BlendMode : int {
    BlendNone = 0,
    BlendAlpha = 1,
    BlendAdd = 2,
    BlendSub = 3,
    BlendFlash = 10,
    BlendGlowStrong = 12,
    BlendGlowSoft = 13,
};
void SetBlendMode(int mode, int param);
void SetBrightness(int r, int g, int b);

// ---- Sound ----
enum SoundPlayType : int { PlayOnce = 1, PlayLoop = 3 };
int LoadSound(const char* path, int buffers); // Ogg Vorbis or Ogg Opus, told apart by content; -1 on failure
int StartSoundPlayback(int handle, int type, int fromStart);
int StopSoundPlayback(int handle);
int IsSoundPlaying(int handle);
int SetSoundVolume(int volume, int handle);    // 0..255, gain 50*log10(v/255) dB, at least -100 dB
int SetNextPlayVolume(int volume, int handle); // the next play only
int SetSoundLoopStart(int64_t milliseconds, int handle);

// ---- Input ----
int ReadKeyboardState(uint8_t keys[256]); // by DirectInput key code, 1 = held

struct XInputPadState {
    uint8_t Buttons[16]; // by XInput button bit: 0 up, 1 down, 2 left, 3 right, 4 start, 12 A, 13 B, 14 X, 15 Y
    uint8_t LeftTrigger;
    uint8_t RightTrigger;
    int16_t ThumbLX, ThumbLY, ThumbRX, ThumbRY; // Y positive up
};
struct DirectInputPadState {
    int32_t X, Y, Z, Rx, Ry, Rz; // -1000..1000
    int32_t Slider[2];
    uint32_t POV[4];     // hundredths of a degree clockwise from up; 0xFFFFFFFF centred
    uint8_t Buttons[32]; // 0x80 = pressed
};
int ReadPadXInputState(XInputPadState* state);           // 0, or -1 (state zeroed) without such a pad
int ReadPadDirectInputState(DirectInputPadState* state); // 0, or -1 (zeroed, hats centred) without such a pad

// ---- Files (read-only data files below the working folder) ----
// 0 on failure. A file that is missing, is not a regular file or cannot be read is named on standard error
// (ReportDataFileProblem), unless it is optional.
int OpenDataFile(const char* path, int optional = 0);
int64_t GetDataFileSize(int handle);                          // -1 on failure
int64_t ReadDataFile(void* buffer, int64_t size, int handle); // bytes read, -1 on failure
int CloseDataFile(int handle);
int ChangeDirectory(const char* path); // 0 on success
int DirectoryExists(const char* path);
// Names a data file that is missing or cannot be decoded in one line on standard error, once per path for the
// whole run ("MORVA: cannot read Data_b/map/map2.txt: No such file or directory"); the game goes on without it.
// Images and sounds that fail to load are named this way by their loaders.
void ReportDataFileProblem(const char* path, const char* problem);
// Reads up to maxBytes of a small regular file; -1 when it cannot be opened, else the bytes read.
int ReadSmallFile(const char* path, void* buffer, int maxBytes);
// Writes a whole small file through a temporary file renamed over the old one; 0 on success.
int WriteSmallFile(const char* path, const void* buffer, int bytes);
// Removes the temporary files that writes of this file left beside it when they were cut short (a kill, a power
// cut): regular files named after it with a dot and six letters or digits. Only while no other copy of the game
// can be writing it.
void RemoveInterruptedWrites(const char* path);

// ---- Text, time and random numbers ----
int FormatString(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int CompareStrings(const char* a, const char* b); // 0 when equal
int ParseInteger(const char* text);               // decimal with an optional sign, saturating; junk reads as 0
void ClearDebugText();
int ReadMillisecondClock();
int64_t ReadMicrosecondClock();
void WaitUntilMicroseconds(int64_t target); // sleeps most of the way, spins the last millisecond
int PickRandom(int max);                    // 0..max inclusive; any max below 0 gives 0
void SeedRandom(int seed);                  // MT19937 with its 1998 seeding
