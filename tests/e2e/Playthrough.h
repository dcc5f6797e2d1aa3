// The recorded playthrough: the input recording's text form, the checksum of the game's state taken along the
// way, what a run shows (hooks, kills, items, dragon flights, the ending) and the files that keep a recording
// and what its replay must give.
//
// The recording is made by morva_autopilot (tests/e2e/tools/Autopilot.cpp), which plays through the harness and
// writes tests/e2e/data/playthrough.txt and playthrough-expected.txt; the test replays the words, not the
// autopilot. The README's "Recording the playthrough again" says when and how to record again.
#pragma once

#include "tests/harness/Harness.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// One input word per frame as text: a comment header, then "frames word" lines (run-length encoded, the word
// in hexadecimal with the bits of core/Input.h).
std::string EncodeInputRecording(const std::vector<int32_t>& words);
// False (and nothing kept) on any line that is not a comment, a blank or "frames word".
bool DecodeInputRecording(const std::string& text, std::vector<int32_t>& words);

// FNV-1a over the globals that steer play (mode, scene frame, freezes, run progress, scroll, the player's
// published state, the map in use) and, table by table and slot by slot, every task's class, type id, state,
// frame, dead flag and exact position.
uint64_t GameStateChecksum();

// FNV-1a over every pixel of the composed 512x288 surface: what the player sees at that frame.
uint64_t SurfacePictureHash(const Harness& h);

constexpr int CheckpointInterval = 600;
// Besides every 600 frames, a checkpoint is taken this many frames after a screen comes or changes its state
// (the title, the options, START, the pause and game-over menus, the way to the ending, the ending's steps), once
// its picture has settled.
constexpr int ScreenSettleFrames = 20;

struct Checkpoint {
    int64_t Frame = 0; // frames run since the start
    uint64_t Checksum = 0;
    int32_t Score = 0;
    int32_t TimeLeft = 0;
    int32_t Tasks = 0;
    uint64_t Picture = 0; // SurfacePictureHash
    bool operator==(const Checkpoint&) const = default;
};

// Everything but the picture.
bool SameState(const Checkpoint& a, const Checkpoint& b);

// Called with each checkpoint as it is taken, while the harness still shows its frame.
using CheckpointCallback = std::function<void(const Checkpoint&, const Harness&)>;

// What a run showed; filled frame by frame by PlaythroughWatch.
struct PlaythroughRecord {
    int64_t Frames = 0;
    int HookAttachments = 0;   // times the rope attached
    int64_t FramesOnRope = 0;  // frames swung
    int Kills = 0;             // butterflies that died
    int ItemsTaken = 0;        // pick-ups collected (items and heals)
    int DragonFlights = 0;     // flights begun
    int Deaths = 0;            // times the player's health ran out
    bool TimeRanOut = false;   // the countdown reached 0
    int32_t ScoreAtTimeUp = 0; // the score attack's result, when the countdown reached 0
    int32_t ItemsAtTimeUp = 0;
    int32_t GemsAtTimeUp = 0;
    bool EndingReached = false;  // the ending's door was built
    bool BackOnTitle = false;    // the title came back after the ending
    int32_t FinalScore = 0;      // the score when the run ended
    int32_t SavedBestScore = -1; // the best score in "savedata.sav" after the run
    std::vector<Checkpoint> Checkpoints;
};

// Watches a run between frames: call After(h) after every frame the harness ran.
class PlaythroughWatch {
public:
    explicit PlaythroughWatch(CheckpointCallback onCheckpoint = {}) : OnCheckpoint(std::move(onCheckpoint)) {}
    void After(const Harness& h);
    const PlaythroughRecord& Record() const { return Seen; }
    PlaythroughRecord& Record() { return Seen; }

private:
    void TakeCheckpoint(const Harness& h);

    CheckpointCallback OnCheckpoint;
    PlaythroughRecord Seen;
    std::vector<int32_t> LastScreens;
    int64_t SettledCheckpointAt = -1;
    int32_t LastPlayerState = -1;
    uint8_t LastHooked = 0;
    int32_t LastHealth = 4;
    int32_t LastTimeLeft = 181;
    bool EndingSeen = false;
    std::vector<std::pair<const void*, int32_t>> AliveButterflies;
    std::vector<const void*> WaitingItems;
};

// The expected outcome of a replay, as text: "name value" lines and one "checkpoint frame checksum score time
// tasks picture" line per checkpoint.
std::string EncodeExpectations(const PlaythroughRecord& record);
bool DecodeExpectations(const std::string& text, PlaythroughRecord& record);

// Where the recording and its expectations live in the source tree.
std::filesystem::path PlaythroughRecordingPath(const std::filesystem::path& sourceRoot);
std::filesystem::path PlaythroughExpectedPath(const std::filesystem::path& sourceRoot);
// The recorded pictures of the checkpoints, one PNG each, named by CheckpointPictureName.
std::filesystem::path PlaythroughPicturesPath(const std::filesystem::path& sourceRoot);
std::string CheckpointPictureName(int64_t frame);

// Replays the words through the real entry point on the generated data, one per frame, watching every frame;
// then closes the window and reads the best score from "savedata.sav". False when the data is missing.
bool ReplayPlaythrough(const std::vector<int32_t>& words, PlaythroughRecord& record,
                       const CheckpointCallback& onCheckpoint = {});

// The best score stored in a settings file's bytes; -1 when they are not a settings file.
int32_t StoredBestScore(const std::string& settingsBytes);
