/*
 * Runs the real GameMain on a second thread under the headless platform and lets a test step it
 * one frame at a time. Start resets the engine's globals, moves into the temporary folder and
 * starts the thread. At each frame boundary the headless frame hook calls AtFrameBoundary, which
 * sets the turn to Test and blocks until HandOver sets it back to Game. Lock, Changed and Whose
 * are the shared state through which the two threads alternate, so only one of them runs engine
 * code at a time. Quit sets CloseRequested, hands over once so the hook returns 1, joins the
 * thread and restores the working folder.
 */
#include "tests/harness/Harness.h"

#include "core/FrameState.h"
#include "core/Input.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/Sheets.h"
#include "core/Sound.h"
#include "core/Text.h"
#include "game/GameMain.h"
#include "platform/Headless.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

// Each count is written before its records so a reader can size them. Example: stage 1, 32x18, one
// sub-map line and no objects gives the lines "1,32,18,0,-1", "1", the sub-map line, "0", "0,0"
// and "0,20".
std::string SimpleMapText(int stage, int width, int height, const std::vector<std::string>& subMaps,
                          const std::vector<std::string>& startObjects, const std::vector<std::string>& viewObjects) {
    std::ostringstream text;
    text << stage << ',' << width << ',' << height << ",0,-1\n" << subMaps.size() << '\n';
    for (const std::string& line : subMaps)
        text << line << '\n';
    // Both object counts share one line, start objects first, and the records follow in that same
    // order.
    text << "0\n" << startObjects.size() << ',' << viewObjects.size() << '\n';
    for (const std::string& line : startObjects)
        text << line << '\n';
    for (const std::string& line : viewObjects)
        text << line << '\n';
    text << "0,20\n";
    return text.str();
}

void ResetEngineState() {
    DeleteAllTasks();
    EmptyDrawLists();
    // A run starts from maps as a fresh process has them: the unload keeps what the last run's map said of
    // itself (its stage value, path, size and song), which the game reads even with no map loaded.
    for (MapData& map : Maps) {
        map.Unload(true);
        map.Path[0] = '\0';
        map.Width = 32;
        map.Height = 18;
        map.ScrollLock = 0;
        map.MusicId = -1;
        map.StageValue = 0;
    }
    CurrentMap = 0;
    OtherMap = 1;

    GameMode = ModeTitle;
    KeepTasks = 0;
    HitStopRequest = 0;
    Frozen = Paused = PauseAllowed = ResumeRequest = UnfreezeRequest = 0;
    PendingSubMap = -1;
    for (auto& song : PendingMusicLoads)
        song = -1;
    BossFight = 0;
    ClearEnemyShots = 0;
    GeneratorsEnabled = 1;
    WaterfallSpeed = 0.5;
    SceneFrame = TileAnimFrame = 0;
    ShakeX = ShakeY = 0;
    SaveRequest = 0;
    StatusFadeOut = 0;

    ResetPlayerPublishedState();
    HeadlessForgetReportedDataFiles();
    Lives = 3;
    Health = 4;
    GemCount = 0;
    ItemCount = 0;
    Gauge = 0;
    TimeLeft = 181;
    Score = 0;
    HighScore = 0;
    BossBurstDamage[0] = BossBurstDamage[1] = 0;
    BossDeathX[0] = BossDeathX[1] = BossDeathY[0] = BossDeathY[1] = 0;

    MusicVolume = 0.8;
    SeVolume = 1.0f;
    WindowScale = 2;
    FullScreen = 0;

    ScrollX = ScrollY = 0;
    ScrollMinX = ScrollMinY = 0;
    ScrollMaxX = 512;
    ScrollMaxY = 288;
    CameraMode = 0;
    CameraPanX = CameraPanY = 0;

    Offscreen = CommonSheet = EffectSheet = SmokeSheet = GaugeSheet = 0;

    Input = PrevInput = 0;
    memset(KeyState, 0, sizeof KeyState);
    memset(PrevKeyState, 0, sizeof PrevKeyState);
    PadXInput = XInputPadState{};
    PadDirectInput = DirectInputPadState{};
    // These codes are the ones SetInputWord writes into Keys, so a word set by the test reaches
    // the game as the matching actions.
    KeyCodeDown = 208;
    KeyCodeLeft = 203;
    KeyCodeRight = 205;
    KeyCodeUp = 200;
    KeyCodePause = 1;
    ActionMask = MenuActionMask = InputAction;
    PauseMask = MenuPauseMask = InputPause;

    for (int id = 0; id < SeCount; ++id)
        SeHandles[id] = SeSlotVolume[id] = 0;
    for (auto& entry : MusicTable)
        entry = MusicEntry{};
    for (auto& slot : MusicCache)
        slot = MusicSlot{};
    CurrentMusicSlot = -1;
    MusicPaused = 0;
    MusicFadeLevel = 255.0;
    MusicFadeStep = 0.0;
    for (auto& sheet : FontSheets)
        sheet = 0;

    // The headless platform gets an all-up key array and no pads, so no key or pad left by the
    // last run reaches the first frame of the next one.
    uint8_t noKeys[256] = {};
    HeadlessSetKeys(noKeys);
    HeadlessSetXInputPad(nullptr);
    HeadlessSetDirectInputPad(nullptr);
    HeadlessSetLoadCostMilliseconds(0);
    SeedRandom(4357); // the numbers a fresh process starts with (the generator's default seed)
}

// Draws random names until create_directory reports that it made a new folder. It returns false
// for a name that already exists, so a clash only draws again; other failures throw out of the
// constructor.
TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 pick(seed());
    fs::path base = fs::temp_directory_path();
    for (;;) {
        std::ostringstream name;
        name << "morva-test-" << std::hex << pick();
        Root = base / name.str();
        if (fs::create_directory(Root))
            break;
    }
}

// Uses the error_code overload, so a failed removal cannot throw from a destructor.
TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(Root, ignored);
}

// Saved is set in the member list before the change, so the destructor returns to the folder that
// was current before. If the change throws, the object is never made and no destructor runs.
ScopedWorkingFolder::ScopedWorkingFolder(const fs::path& folder) : Saved(fs::current_path()) {
    fs::current_path(folder);
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    std::error_code ignored;
    fs::current_path(Saved, ignored);
}

// Folder is the first member, so the temporary root already exists when Data_b is made in it.
Harness::Harness() {
    fs::create_directory(Folder.Path() / "Data_b");
}

// A std::thread destroyed while still joinable terminates the program, so a started game is always
// quit and joined here.
Harness::~Harness() {
    if (Started)
        Quit();
}

// With no argument it gives Data_b itself; appending an empty path would instead add a trailing
// separator.
fs::path Harness::DataPath(const std::string& relative) const {
    return relative.empty() ? Folder.Path() / "Data_b" : Folder.Path() / "Data_b" / relative;
}

void Harness::WriteDataFile(const std::string& relative, const std::string& bytes) {
    WriteDataFile(relative, bytes.data(), bytes.size());
}

void Harness::WriteDataFile(const std::string& relative, const void* bytes, size_t size) {
    fs::path path = DataPath(relative);
    // Parent folders are made first, so a path such as map/test.txt works in a fresh Data_b.
    fs::create_directories(path.parent_path());
    std::error_code ignored;
    fs::remove(path, ignored); // a link into the generated data is replaced, never written through
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
}

// A missing file, an unreadable file and an empty file all give "", and callers cannot tell these
// apart.
std::string Harness::ReadDataFile(const std::string& relative) const {
    std::ifstream in(DataPath(relative), std::ios::binary);
    if (!in)
        return "";
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Without MORVA_DATA_DIR defined at build time the source stays empty and the method returns false
// at once.
bool Harness::LinkGeneratedData() {
#ifdef MORVA_DATA_DIR
    fs::path source = MORVA_DATA_DIR;
#else
    fs::path source;
#endif
    std::error_code error;
    if (source.empty() || !fs::is_directory(source, error))
        return false;
    // The error_code forms stop the walk at the first failure instead of throwing, and the final
    // !error reports it. Folders become real folders so WriteDataFile can add files in them.
    // Anything already at a target, even a dangling link (symlink_status looks at the link
    // itself), is left alone, so fixtures written earlier are kept.
    for (auto it = fs::recursive_directory_iterator(source, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        fs::path target = DataPath() / fs::relative(it->path(), source);
        if (it->is_directory())
            fs::create_directories(target);
        else if (!fs::exists(fs::symlink_status(target)))
            fs::create_symlink(it->path(), target);
    }
    return !error;
}

// Static trampoline passed to HeadlessSetFrameHook, with this as the user pointer.
int Harness::FrameHook(void* user) {
    return static_cast<Harness*>(user)->AtFrameBoundary();
}

// Runs on the game thread. It gives the turn to the test, wakes the waiting test thread and blocks
// until HandOver sets the turn to Game again. It returns 1 to the hook caller once Quit has set
// CloseRequested.
int Harness::AtFrameBoundary() {
    std::unique_lock<std::mutex> lock(Lock);
    Whose = Turn::Test;
    Changed.notify_all();
    Changed.wait(lock, [this] { return Whose == Turn::Game; });
    return CloseRequested ? 1 : 0;
}

// A second Start does nothing. The hook and flags are set before the thread starts, and the test
// thread then waits for the first change to Test. That change comes either from the first frame
// boundary or from the thread's own end if GameMain returns before any frame.
void Harness::Start() {
    if (Started)
        return;
    ResetEngineState();
    SavedWorkingFolder = fs::current_path();
    // The working folder is process-wide, so the game thread resolves relative data paths inside
    // the temporary folder.
    fs::current_path(Folder.Path());
    UseHeadlessPlatform(true);
    HeadlessSetFrameHook(&Harness::FrameHook, this);
    Started = true;
    Finished = false;
    CloseRequested = false;
    FramesRun = 0;
    Whose = Turn::Game;
    // When GameMain returns, Result, Finished and the Test turn are set under one lock, so a test
    // waiting in HandOver wakes and Running() turns false.
    GameThread = std::thread([this] {
        int result = GameMain();
        std::lock_guard<std::mutex> lock(Lock);
        Result = result;
        Finished = true;
        Whose = Turn::Test;
        Changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(Lock);
    Changed.wait(lock, [this] { return Whose == Turn::Test; });
}

// pthread_getcpuclockid gives the game thread's own CPU clock. The result is 0.0 when the game is
// not running or either call fails. Example: 1 s and 500000000 ns give 1500.0 ms.
double Harness::GameCpuMilliseconds() {
    clockid_t clock;
    timespec ts{};
    if (!Running() || pthread_getcpuclockid(GameThread.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &ts) != 0)
        return 0.0;
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The predicate lets the test thread go on only once the game thread has set the turn back to
// Test, whether at its next boundary or at its end.
void Harness::HandOver() {
    std::unique_lock<std::mutex> lock(Lock);
    Whose = Turn::Game;
    Changed.notify_all();
    Changed.wait(lock, [this] { return Whose == Turn::Test; });
}

// FramesRun counts handovers, including a last one in which the game ends instead of reaching
// another boundary.
int Harness::RunFrames(int n) {
    int ran = 0;
    while (ran < n && Running()) {
        HandOver();
        ++FramesRun;
        ++ran;
    }
    return ran;
}

// done() is checked once more after the last frame, so a condition reached in frame maxFrames
// still gives true. Example: maxFrames 0 runs nothing and returns done().
bool Harness::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        if (RunFrames(1) == 0)
            return false;
    }
    return done();
}

// When GameMain has already returned, only the join is needed. Started is then cleared, so the
// destructor does not quit again and a later Quit just returns the stored Result.
int Harness::Quit() {
    if (!Started)
        return Result;
    if (!Finished) {
        CloseRequested = true;
        HandOver();
    }
    GameThread.join();
    Started = false;
    // The hook is removed only after the join, when no game thread can still call it with this
    // pointer.
    HeadlessSetFrameHook(nullptr, nullptr);
    std::error_code ignored;
    fs::current_path(SavedWorkingFolder, ignored);
    return Result;
}

// Keys is the test's own array, and every change passes the whole of it to the headless platform.
void Harness::KeysChanged() {
    HeadlessSetKeys(Keys);
}

// Bits missing from word release their keys, and keys outside the six bindings keep their state.
// Example: InputRight|InputAction sets Keys[205] and Keys[44] to 1 and the other four to 0.
void Harness::SetInputWord(int32_t word) {
    struct Binding {
        int32_t Bit;
        int Key;
    };
    static constexpr Binding bindings[] = {{InputDown, 208}, {InputLeft, 203},  {InputRight, 205},
                                           {InputUp, 200},   {InputAction, 44}, {InputPause, 1}};
    for (const Binding& b : bindings)
        Keys[b.Key] = (word & b.Bit) ? 1 : 0;
    KeysChanged();
}

void Harness::HoldKey(int keyCode, bool held) {
    // Codes outside 0..255 would index past Keys, so they are ignored.
    if (keyCode < 0 || keyCode > 255)
        return;
    Keys[keyCode] = held ? 1 : 0;
    KeysChanged();
}

void Harness::ReleaseAllKeys() {
    memset(Keys, 0, sizeof Keys);
    KeysChanged();
}

// Each word is set before its frame runs. If the game has ended, the loop stops and that word's
// frame is not counted. After the script the keys stay at the last word.
int Harness::RunScript(const std::vector<int32_t>& wordsPerFrame) {
    int ran = 0;
    for (int32_t word : wordsPerFrame) {
        SetInputWord(word);
        if (RunFrames(1) == 0)
            break;
        ++ran;
    }
    return ran;
}

// The mode and KeepTasks are set whether or not the load succeeded, and the one frame run lets the
// game act on them.
int Harness::StartMapScene(const std::string& mapPath, bool keepTasks) {
    int result = Other().Load(mapPath.c_str());
    GameMode = ModeSwitchMap;
    KeepTasks = keepTasks ? 1 : 0;
    RunFrames(1);
    return result;
}

// Row-major, with width pixels per row. The index is computed in size_t so that y*width cannot
// overflow an int.
uint32_t Harness::Pixel(int x, int y) const {
    int width = 0, height = 0;
    const uint32_t* pixels = HeadlessImagePixels(Offscreen, &width, &height);
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

// SaveImagePng reports success with 0.
bool Harness::SaveSurface(const std::string& path) const {
    return SaveImagePng(Offscreen, path.c_str()) == 0;
}

// This is static, so it works on any task pointer, with or without a running game. A slot is free
// when its Kind is HitKindNone, and the first free slot in array order takes the record.
bool Harness::FeedHit(Character* task, const HitRecord& record) {
    for (HitRecord& slot : task->Hits) {
        if (slot.Kind == HitKindNone) {
            slot = record;
            return true;
        }
    }
    return false;
}
