// Placeholders until the compositor lands: everything links, nothing is drawn.
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Every drawing call accepts its arguments and does nothing, and every image query reports an
// empty image: sizes come back as zero, pixel pointers as null, and loads, saves and size lookups
// as -1. The draw-target and offscreen-image calls hand back handle 1 and keep no state.
// Formatting, comparing, parsing and random numbers go straight to the C library, and the file
// calls read, write and find nothing.
int CreateOffscreenImage(int, int, int) { return 1; }
void SetDrawTarget(int) {}
int GetDrawTarget() { return 1; }
void SetClipRect(int, int, int, int) {}
void ResetClipRect() {}
void ClearDrawTarget() {}
// Keeps the low 8 bits of each channel and packs them as 0xRRGGBB, so (255, 128, 0) gives 0xFF8000
// and a red of 300 wraps to 44.
unsigned MakeColor(int r, int g, int b) { return (unsigned(r & 255) << 16) | (unsigned(g & 255) << 8) | unsigned(b & 255); }
void DrawRectangle(int, int, int, int, unsigned, int) {}
void DrawRectangleOutline(int, int, int, int, unsigned) {}
void DrawCircleShape(int, int, int, unsigned, int, int) {}
void DrawLineSegment(int, int, int, int, unsigned, int) {}
void DrawEllipse(int, int, int, int, unsigned, int, int) {}
void DrawEllipseInRect(int, int, int, int, unsigned, int) {}
void DrawQuad(int, int, int, int, int, int, int, int, unsigned, int) {}
int LoadImageFile(const char*) { return -1; }
bool ReleaseImage(int) { return false; }
// Both sizes are zeroed before the null return, so a caller that reads them still sees an empty
// image; the window's upload gives up on the null pointer and draws nothing.
const uint32_t* ImagePixels(int, int* w, int* h) { *w = *h = 0; return nullptr; }
int GetImageSize(int, int* w, int* h) { *w = *h = 0; return -1; }
void SetTransparentColor(int, int, int) {}
void DrawImageStretched(int, int, int, int, int, int) {}
void DrawImageRect(int, int, int, int, int, int, int, int, int, int) {}
void DrawImageRectStretched(int, int, int, int, int, int, int, int, int, int) {}
void DrawImageRectRotated(int, int, int, int, int, int, double, double, int, int, int) {}
void SetBlendMode(int, int) {}
void SetBrightness(int, int, int) {}
const uint32_t* HeadlessImagePixels(int, int* w, int* h) { *w = *h = 0; return nullptr; }
int SaveImagePng(int, const char*) { return -1; }
// Returns what vsnprintf returns: the full length the text needs, which can exceed size when the
// buffer cuts it short.
int FormatString(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}
int CompareStrings(const char* a, const char* b) { return strcmp(a, b); }
int ParseInteger(const char* text) { return atoi(text); }
// The range includes max: max 5 takes rand() % 6, giving 0 to 5, and a negative max gives 0.
int PickRandom(int max) { return max < 0 ? 0 : rand() % (max + 1); }
void SeedRandom(int seed) { srand(unsigned(seed)); }
int OpenDataFile(const char*) { return 0; }
int64_t GetDataFileSize(int) { return -1; }
int64_t ReadDataFile(void*, int64_t, int) { return -1; }
int CloseDataFile(int) { return 0; }
int ChangeDirectory(const char*) { return -1; }
int DirectoryExists(const char*) { return 0; }
int ReadSmallFile(const char*, void*, int) { return -1; }
int WriteSmallFile(const char*, const void*, int) { return -1; }
