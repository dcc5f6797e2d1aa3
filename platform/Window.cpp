// The window and the frame: caption, screen mode, the single-instance lock, the event pump and the final
// stretch of the composed surface onto the screen. In the headless backend the same calls only record what
// the game asked for, and the event pump hands control to the test's frame hook.
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/System.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int SurfaceWidth = 512;
constexpr int SurfaceHeight = 288;
// Headless runs have no display; they pretend to have a common one so that a window too large for it falls
// back the same way as on a real screen.
constexpr int HeadlessDisplayWidth = 1920;
constexpr int HeadlessDisplayHeight = 1080;

bool headless = false;
int (*frameHook)(void*) = nullptr;
void* frameHookUser = nullptr;

std::string caption;

// What the game asked for, and what is in force after the display had its say.
struct ScreenConfig {
    int Width = 2 * SurfaceWidth;
    int Height = 2 * SurfaceHeight;
    bool Windowed = true;
    bool Nearest = false;
};
ScreenConfig requested;
ScreenConfig actual;
bool started = false;
bool screenDirty = false;

struct StretchRequest {
    bool Present = false;
    int Handle = 0;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
StretchRequest pendingStretch;
StretchRequest presentedStretch;

int lockFd = -1;
std::string startProblem;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureWidth = 0;
int textureHeight = 0;
bool quitRequested = false;
bool focusLost = false;
bool minimised = false;

void DisplaySize(int* width, int* height) {
    *width = HeadlessDisplayWidth;
    *height = HeadlessDisplayHeight;
    if (headless)
        return;
    SDL_Rect bounds;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &bounds) == 0 ||
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
        *width = bounds.w;
        *height = bounds.h;
    }
}

// A window the display cannot hold (or a nonsensical size) must not keep the player out of the game: it falls
// back to a window at scale 2.
ScreenConfig Resolve(const ScreenConfig& want) {
    ScreenConfig out = want;
    if (!want.Windowed) {
        if (want.Width <= 0 || want.Height <= 0 || want.Width > 8192 || want.Height > 8192) {
            out.Width = 2 * SurfaceWidth;
            out.Height = 2 * SurfaceHeight;
        }
        return out;
    }
    int displayWidth, displayHeight;
    DisplaySize(&displayWidth, &displayHeight);
    if (want.Width <= 0 || want.Height <= 0 || want.Width > displayWidth || want.Height > displayHeight) {
        out.Width = 2 * SurfaceWidth;
        out.Height = 2 * SurfaceHeight;
    }
    return out;
}

std::string LockPath() {
    const char* dir = getenv("XDG_RUNTIME_DIR");
    std::string path = dir && *dir ? dir : "/tmp";
    path += "/";
    for (char c : caption.empty() ? std::string("untitled") : caption) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        path += plain ? c : '_';
    }
    path += ".lock";
    return path;
}

// Another instance under the same caption holds the lock for as long as it runs; the kernel drops it when that
// process ends, however it ends.
bool TakeInstanceLock() {
    int fd = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // a folder we cannot write to must not stop the game
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    lockFd = fd;
    return true;
}

void ReleaseInstanceLock() {
    if (lockFd >= 0)
        close(lockFd);
    lockFd = -1;
}

void ApplyScreenToWindow() {
    screenDirty = false;
    if (!window)
        return;
    if (actual.Windowed) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, actual.Width, actual.Height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_ShowCursor(actual.Windowed ? SDL_ENABLE : SDL_DISABLE);
    // The renderer works in back-buffer pixels; in full screen SDL scales them to the display.
    SDL_RenderSetLogicalSize(renderer, actual.Width, actual.Height);
    if (texture)
        SDL_SetTextureScaleMode(texture, actual.Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void ScreenChanged() {
    if (!started)
        return;
    actual = Resolve(requested);
    screenDirty = true;
}

bool OpenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return false;
    actual = Resolve(requested);
    Uint32 flags = SDL_WINDOW_HIDDEN | (actual.Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, actual.Width,
                              actual.Height, flags);
    if (!window)
        return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return false;
    ApplyScreenToWindow();
    SDL_ShowWindow(window);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    InputOpenFirstPad();
    return true;
}

void CloseWindow() {
    InputClosePads();
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    textureWidth = textureHeight = 0;
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quitRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quitRequested = true;
            break;
        }
        break;
    default:
        InputHandleEvent(event);
        break;
    }
}

bool UploadSurface(int handle) {
    int width = 0, height = 0;
    const uint32_t* pixels = ImagePixels(handle, &width, &height);
    if (!pixels || width <= 0 || height <= 0)
        return false;
    if (!texture || width != textureWidth || height != textureHeight) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture)
            return false;
        textureWidth = width;
        textureHeight = height;
        // The surface is opaque whatever its alpha bytes say.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, actual.Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(texture, nullptr, pixels, width * int(sizeof(uint32_t)));
    return true;
}

} // namespace

void UseHeadlessPlatform(bool on) {
    headless = on;
}

bool IsHeadlessPlatform() {
    return headless;
}

void HeadlessSetFrameHook(int (*hook)(void*), void* user) {
    frameHook = hook;
    frameHookUser = user;
}

void EnableLogFile(int) {}

void SetNarrowCodePage(int) {}

void ClearDebugText() {}

void SetWindowCaption(const char* text) {
    caption = text ? text : "";
    if (window)
        SDL_SetWindowTitle(window, caption.c_str());
}

const char* GetWindowCaption() {
    return caption.c_str();
}

int SetScreenMode(int width, int height, int, int) {
    requested.Width = width;
    requested.Height = height;
    ScreenChanged();
    return 0;
}

void SetScreenScalingFilter(int nearest, int) {
    requested.Nearest = nearest != 0;
    ScreenChanged();
}

void ChangeWindowMode(int windowed) {
    requested.Windowed = windowed != 0;
    ScreenChanged();
}

int GetActualWindowScale() {
    const ScreenConfig& config = started ? actual : requested;
    return config.Windowed ? config.Width / SurfaceWidth : 0;
}

int InitLibrary() {
    if (started)
        return 0;
    quitRequested = false;
    focusLost = false;
    minimised = false;
    pendingStretch = presentedStretch = StretchRequest{};
    if (headless) {
        actual = Resolve(requested);
        started = true;
        return 0;
    }
    startProblem.clear();
    if (!TakeInstanceLock()) {
        startProblem = "another copy of the game is already running (it holds " + LockPath() + ")";
        return -1;
    }
    if (!OpenWindow()) {
        startProblem = std::string("the window cannot be opened: ") + SDL_GetError();
        CloseWindow();
        SDL_Quit();
        ReleaseInstanceLock();
        return -1;
    }
    started = true;
    AudioOpenDevice();
    return 0;
}

const char* LibraryStartProblem() {
    return startProblem.c_str();
}

int ProcessWindowMessages() {
    if (headless)
        return frameHook ? frameHook(frameHookUser) : 0;
    if (!window)
        return quitRequested ? -1 : 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    // An inactive window holds the game still: wait for events without spinning until it is active again.
    while (!quitRequested && (focusLost || minimised)) {
        if (SDL_WaitEvent(&event))
            HandleEvent(event);
    }
    return quitRequested ? -1 : 0;
}

void BackBufferClear() {
    pendingStretch = StretchRequest{};
}

void BackBufferStretch(int handle, int x1, int y1, int x2, int y2) {
    pendingStretch = StretchRequest{true, handle, x1, y1, x2, y2};
}

void PresentFrame() {
    presentedStretch = pendingStretch;
    AudioReleaseCuedVoices();
    if (headless || !AudioDeviceIsOpen())
        AudioAdvanceOneFrame();
    if (headless || !renderer)
        return;
    if (screenDirty)
        ApplyScreenToWindow();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (pendingStretch.Present && UploadSurface(pendingStretch.Handle)) {
        const StretchRequest& s = pendingStretch;
        SDL_Rect dest{s.X1, s.Y1, s.X2 - s.X1, s.Y2 - s.Y1};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        if (dest.w < 0) {
            dest.x += dest.w;
            dest.w = -dest.w;
            flip = SDL_RendererFlip(flip | SDL_FLIP_HORIZONTAL);
        }
        if (dest.h < 0) {
            dest.y += dest.h;
            dest.h = -dest.h;
            flip = SDL_RendererFlip(flip | SDL_FLIP_VERTICAL);
        }
        SDL_RenderCopyEx(renderer, texture, nullptr, &dest, 0.0, nullptr, flip);
    }
    SDL_RenderPresent(renderer);
}

void ShutdownLibrary() {
    if (!started)
        return;
    started = false;
    // Everything the library holds goes with it; handles the game still keeps then name nothing and are never
    // reused.
    ReleaseAllSounds();
    ReleaseAllImages();
    CloseAllDataFiles();
    if (!headless) {
        AudioCloseDevice();
        CloseWindow();
        SDL_Quit();
        ReleaseInstanceLock();
    }
}

void HeadlessWindowState(int* width, int* height, int* windowed, int* nearestFilter) {
    const ScreenConfig& config = started ? actual : requested;
    *width = config.Width;
    *height = config.Height;
    *windowed = config.Windowed ? 1 : 0;
    *nearestFilter = config.Nearest ? 1 : 0;
}

int HeadlessPresentedStretch(int* handle, int* x1, int* y1, int* x2, int* y2) {
    const StretchRequest& s = presentedStretch;
    *handle = s.Handle;
    *x1 = s.X1;
    *y1 = s.Y1;
    *x2 = s.X2;
    *y2 = s.Y2;
    return s.Present ? 0 : -1;
}
