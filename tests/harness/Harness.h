// Drives the real game headless, frame by frame, for tests.
//
// A Harness owns a temporary folder holding a "Data_b/" data folder. The test fills it (WriteDataFile for
// small fixtures such as a map of a few tiles, LinkGeneratedData for the generated game data), then Start()
// switches the headless platform on and runs the real GameMain() on a second thread. That thread stops at every
// ProcessWindowMessages (the first step of every frame) and hands control back to the test thread, so only one
// thread runs at a time: between frames the test reads and writes globals, tasks and map slots freely.
//
//     Harness h;
//     h.WriteDataFile("map/test.txt", mapText);
//     h.Start();                               // start-up done, title scene prepared, before frame 1
//     h.StartMapScene("./map/test.txt", false); // as a retry would: load into OtherMap, switch without keep
//     h.SetInputWord(InputRight);               // keys held from the next frame on
//     h.RunFrames(30);
//     EXPECT_EQ(PlayerState, 0);
//     h.RunUntil([] { return Frozen == 0; }, 100);
//     EXPECT_EQ(h.Pixel(10, 10), 0xFF000000u);
//     h.Quit();                                 // window close; returns GameMain's result
//
// Every run starts from the state a fresh process would have (ResetEngineState), on a virtual clock that only
// moves when the game waits for the next frame (16 666 us per frame) or when a test moves it; loading costs
// no time unless HeadlessSetLoadCostMilliseconds says so. The working folder is restored when the game ends.
// Whoever adds global state that must start fresh for each run adds its reset to ResetEngineState.
#pragma once

#include "core/Character.h"
#include "core/TaskTables.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A map text without layers, enough for a scene: stage value, size in tiles, sub-map lines
// ("name,cameraX,cameraY,playerDX,playerDY"; the first is the map's own start and gives its camera position),
// start-object and view-object records ("X,Y,W,H,Kind,P1,P2").
std::string SimpleMapText(int stage, int width, int height, const std::vector<std::string>& subMaps,
                          const std::vector<std::string>& startObjects = {},
                          const std::vector<std::string>& viewObjects = {});

// Puts every global of the engine back to its value at program start and empties the tables and map slots.
void ResetEngineState();

// A folder under the system's temporary folder, removed with everything in it when this goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return Root; }

private:
    std::filesystem::path Root;
};

// Makes a folder the working folder for as long as this lives.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder);
    ~ScopedWorkingFolder();

private:
    std::filesystem::path Saved;
};

class Harness {
public:
    Harness();
    ~Harness(); // quits a running game and removes the folder
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // ---- The data folder ----
    std::filesystem::path Root() const { return Folder.Path(); } // the folder that holds Data_b
    std::filesystem::path DataPath(const std::string& relative = "") const;
    // Writes a file below Data_b (folders made as needed), replacing a linked one.
    void WriteDataFile(const std::string& relative, const std::string& bytes);
    void WriteDataFile(const std::string& relative, const void* bytes, size_t size);
    std::string ReadDataFile(const std::string& relative) const; // "" when missing
    // Mirrors the generated data folder (MORVA_DATA_DIR) into Data_b, folders as folders and files as links, so
    // that WriteDataFile never touches the generated files. False when the data has not been generated.
    bool LinkGeneratedData();

    // ---- Running ----
    // Runs GameMain on its own thread and returns when it reaches the first frame (or has ended).
    void Start();
    // Runs n frames; returns how many ran (fewer when the game ended).
    int RunFrames(int n);
    // Checks done() before each frame and runs frames until it holds; false when maxFrames ran without it.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Closes the window, waits for GameMain and returns its result (the result it had, when it already ended).
    int Quit();
    bool Running() const { return Started && !Finished; }
    int64_t Frame() const { return FramesRun; } // frames run since Start
    // CPU time the game's thread has used so far: what its frames cost, whatever else the machine runs.
    double GameCpuMilliseconds();

    // ---- Input, held from the next frame until changed ----
    // Down 208, Left 203, Right 205, Up 200 (arrows), Action 44 (Z), Pause 1 (Escape).
    void SetInputWord(int32_t word);
    void HoldKey(int keyCode, bool held = true);
    void ReleaseAllKeys();
    // One input word per frame; returns the frames run.
    int RunScript(const std::vector<int32_t>& wordsPerFrame);

    // ---- Scenes ----
    // Loads a map file (path relative to Data_b, e.g. "./map/test.txt") into OtherMap, asks for mode 3 as a
    // retry (keepTasks false) or a boss's defeat (true) would, and runs the frame that ends the current scene.
    // Returns the load's result; afterwards the game stands before the first frame of the new scene.
    int StartMapScene(const std::string& mapPath, bool keepTasks);

    // ---- The composed 512x288 surface ----
    uint32_t Pixel(int x, int y) const; // 0xAARRGGBB; 0 outside the surface or before it exists
    bool SaveSurface(const std::string& path) const;

    // ---- Tasks ----
    template <class T> std::vector<T*> Tasks() const {
        std::vector<T*> found;
        for (int table = 0; table < TaskTableCount; ++table)
            for (int slot = 0; slot < TaskCounts[table]; ++slot)
                if (auto* task = dynamic_cast<T*>(TaskTables[table][slot]))
                    found.push_back(task);
        return found;
    }
    template <class T> T* FindTask() const {
        auto found = Tasks<T>();
        return found.empty() ? nullptr : found.front();
    }
    // Writes a contact into the task's first empty hit record, as the collision pass would; false when all 12
    // are taken. Records written between frames are seen by the task's next update.
    static bool FeedHit(Character* task, const HitRecord& record);

private:
    enum class Turn { Test, Game };
    static int FrameHook(void* user);
    int AtFrameBoundary();
    void HandOver(); // lets the game thread run until its next frame boundary or its end
    void KeysChanged();

    TempFolder Folder;
    std::filesystem::path SavedWorkingFolder;
    std::thread GameThread;
    mutable std::mutex Lock;
    std::condition_variable Changed;
    Turn Whose = Turn::Test;
    bool Started = false;
    bool Finished = false;
    bool CloseRequested = false;
    int Result = 0;
    int64_t FramesRun = 0;
    uint8_t Keys[256] = {};
};
