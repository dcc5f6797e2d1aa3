/*
 * Turns a played run into files and checks a replay against them. Input words are run-length
 * encoded, one line per run. A PlaythroughWatch, called after every frame, counts events by
 * comparing globals and tasks with the values it kept from the frame before, and it takes
 * checkpoints. A checkpoint holds the frame, a hash of the game globals and every filed task, the
 * score, the time left, the task count and a hash of the surface pixels. EncodeExpectations writes
 * the record's figures and checkpoints as named lines, and DecodeExpectations reads them back.
 * ReplayPlaythrough feeds the words to a fresh harness frame by frame and fills the record, adding
 * the best score held in the settings file after Quit.
 */
#include "tests/e2e/Playthrough.h"

#include "core/FrameState.h"
#include "core/MapData.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "core/Scroll.h"
#include "core/Settings.h"
#include "core/TaskTables.h"
#include "player/TovikEnemyButterflyTask.h"
#include "player/TovikItemTask.h"
#include "player/TovikPlayerTask.h"
#include "screens/OptionSettingTask.h"
#include "screens/StageStartTask.h"
#include "screens/TitleScreenTask.h"
#include "screens/TovikEndingDoorTask.h"
#include "screens/TovikGameOverMenuTask.h"
#include "screens/TovikGotoEndingTask.h"
#include "screens/TovikPauseMenuTask.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <typeinfo>

namespace fs = std::filesystem;

// Writes one "count word" line per run of equal consecutive words, with the word in hexadecimal.
// For example, {0, 0, 0, 4} gives "3 0" and "1 4". An empty list gives the header alone.
std::string EncodeInputRecording(const std::vector<int32_t>& words) {
    std::ostringstream out;
    out << "# MORVA input recording: one input word per frame, as \"frames word\" lines (word in hexadecimal:\n"
           "# down 1, left 2, right 4, up 8, action 10, pause 800). Made by morva_autopilot; see the README.\n";
    for (size_t i = 0; i < words.size();) {
        size_t run = 1;
        while (i + run < words.size() && words[i + run] == words[i])
            ++run;
        char line[48];
        std::snprintf(line, sizeof line, "%zu %x\n", run, unsigned(words[i]));
        out << line;
        i += run;
    }
    return out.str();
}

bool DecodeInputRecording(const std::string& text, std::vector<int32_t>& words) {
    std::vector<int32_t> decoded;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        unsigned long long run = 0;
        unsigned word = 0;
        char rest = 0;
        // Exactly two fields must convert. Any further non-blank character makes sscanf return 3
        // and the line is rejected, as are runs of 0 and runs over a million. The word is read as
        // unsigned hexadecimal and stored as its 32-bit pattern.
        if (std::sscanf(line.c_str(), "%llu %x %c", &run, &word, &rest) != 2 || run == 0 || run > 1000000)
            return false;
        decoded.insert(decoded.end(), size_t(run), int32_t(word));
    }
    // Decoding into a local list first leaves `words` unchanged whenever a line is rejected.
    words = std::move(decoded);
    return true;
}

namespace {

// Hashes bytes one at a time, starting from a fixed seed, by xoring each byte into the 64-bit
// value and then multiplying by a fixed constant (the FNV-1a order). Add of a value hashes its
// object bytes, so for doubles 0.0 and -0.0 give different results.
class Fnv {
public:
    void Add(const void* bytes, size_t size) {
        auto* p = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < size; ++i) {
            Hash ^= p[i];
            Hash *= 0x100000001b3ull;
        }
    }
    template <class T> void Add(const T& value) { Add(&value, sizeof value); }
    void AddText(const char* text) { Add(text, std::strlen(text)); }
    uint64_t Value() const { return Hash; }

private:
    uint64_t Hash = 0xcbf29ce484222325ull;
};

// The state of each kind of screen, -1 where it is absent.
template <class... Screens> std::vector<int32_t> ScreenStates(const Harness& h) {
    std::vector<int32_t> states;
    // Adds a screen's State when the harness finds a task of that type, -1 otherwise: one entry
    // per type, in the order the template names them.
    auto add = [&](const Character* screen) { states.push_back(screen ? screen->State : -1); };
    (add(h.FindTask<Screens>()), ...);
    return states;
}

int32_t TotalTasks() {
    int32_t total = 0;
    for (int table = 0; table < TaskTableCount; ++table)
        total += TaskCounts[table];
    return total;
}

} // namespace

// Hashes the mode, frame, pause, player and scroll globals and the current stage, then each
// table's count and each filed task in slot order. For a task it hashes the dynamic type name,
// TypeId, State, Frame, DeadFlag and position, so a task moving to another slot changes the
// checksum. Names from typeid are implementation-defined, so checksums compare only between builds
// from the same compiler.
uint64_t GameStateChecksum() {
    Fnv h;
    h.Add(GameMode);
    h.Add(SceneFrame);
    h.Add(Frozen);
    h.Add(Paused);
    h.Add(PauseAllowed);
    h.Add(Lives);
    h.Add(Health);
    h.Add(GemCount);
    h.Add(ItemCount);
    h.Add(TimeLeft);
    h.Add(Score);
    h.Add(HighScore);
    h.Add(ScrollX);
    h.Add(ScrollY);
    h.Add(PlayerX);
    h.Add(PlayerY);
    h.Add(PlayerState);
    h.Add(PlayerHooked);
    h.Add(PlayerDragon);
    h.Add(HookTargetX);
    h.Add(HookTargetY);
    h.Add(CurrentMap);
    h.Add(Current().Valid);
    h.Add(Current().StageValue);
    for (int table = 0; table < TaskTableCount; ++table) {
        h.Add(TaskCounts[table]);
        for (int slot = 0; slot < TaskCounts[table]; ++slot) {
            const Character* task = TaskTables[table][slot];
            h.AddText(typeid(*task).name());
            h.Add(task->TypeId);
            h.Add(task->State);
            h.Add(task->Frame);
            h.Add(task->DeadFlag);
            h.Add(task->PosX);
            h.Add(task->PosY);
        }
    }
    return h.Value();
}

// Reads the whole 512 by 288 surface row by row through the harness.
uint64_t SurfacePictureHash(const Harness& h) {
    Fnv hash;
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 512; ++x)
            hash.Add(h.Pixel(x, y));
    return hash.Value();
}

// Compares everything except the picture hash, so two runs can agree on state while their pictures
// differ.
bool SameState(const Checkpoint& a, const Checkpoint& b) {
    return a.Frame == b.Frame && a.Checksum == b.Checksum && a.Score == b.Score && a.TimeLeft == b.TimeLeft &&
           a.Tasks == b.Tasks;
}

// The checkpoint is appended before OnCheckpoint is called, and the callback receives a reference
// into Seen.Checkpoints. It must not keep that reference, since a later push_back may reallocate
// the vector.
void PlaythroughWatch::TakeCheckpoint(const Harness& h) {
    Seen.Checkpoints.push_back(
        {Seen.Frames, GameStateChecksum(), Score, TimeLeft, TotalTasks(), SurfacePictureHash(h)});
    if (OnCheckpoint)
        OnCheckpoint(Seen.Checkpoints.back(), h);
}

// Called once after each frame runs. Each count is an edge, comparing this frame's value with the
// Last fields saved at the end of the previous call, so a state held over many frames counts once.
void PlaythroughWatch::After(const Harness& h) {
    PlaythroughRecord& r = Seen;
    ++r.Frames;

    // An attachment counts on the frame PlayerHooked turns true, while FramesOnRope counts every
    // hooked frame.
    if (PlayerHooked && !LastHooked)
        ++r.HookAttachments;
    if (PlayerHooked)
        ++r.FramesOnRope;
    if (PlayerState == TovikPlayerTask::Flight && LastPlayerState != TovikPlayerTask::Flight)
        ++r.DragonFlights;
    // A death counts only on the frame Health drops to 0 or below while the player state is Dead.
    if (Health <= 0 && LastHealth > 0 && PlayerState == TovikPlayerTask::Dead)
        ++r.Deaths;

    // A butterfly that was alive after the last frame and is dead now was killed; a pick-up that was waiting
    // and is collected now was taken. Addresses come back for later tasks, so butterflies go by type id too.
    std::vector<std::pair<const void*, int32_t>> alive;
    for (auto* butterfly : h.Tasks<TovikEnemyButterflyTask>()) {
        std::pair<const void*, int32_t> key{butterfly, butterfly->TypeId};
        if (!butterfly->DeadFlag)
            alive.push_back(key);
        else if (std::find(AliveButterflies.begin(), AliveButterflies.end(), key) != AliveButterflies.end())
            ++r.Kills;
    }
    // Only butterflies alive this frame are kept, so a dead one counts as a kill only on the first
    // frame it is seen dead after being alive.
    AliveButterflies = std::move(alive);
    std::vector<const void*> waiting;
    for (auto* item : h.Tasks<TovikItemTask>()) {
        if (item->State == TovikItemTask::Waiting)
            waiting.push_back(item);
        else if (std::find(WaitingItems.begin(), WaitingItems.end(), item) != WaitingItems.end())
            ++r.ItemsTaken;
    }
    WaitingItems = std::move(waiting);

    // Counts on the frame TimeLeft first reaches 0 or below, only while the current stage is valid
    // with StageValue below 20. It captures the score, items and gems at that moment; a later
    // time-out overwrites them.
    if (TimeLeft <= 0 && LastTimeLeft > 0 && Current().Valid && Current().StageValue < 20) {
        r.TimeRanOut = true;
        r.ScoreAtTimeUp = Score;
        r.ItemsAtTimeUp = ItemCount;
        r.GemsAtTimeUp = GemCount;
    }
    // EndingSeen stays true once an ending door has appeared, so BackOnTitle is true on any later
    // frame with a title screen, and false again on a frame without one.
    if (h.FindTask<TovikEndingDoorTask>()) {
        EndingSeen = true;
        r.EndingReached = true;
    }
    r.BackOnTitle = EndingSeen && h.FindTask<TitleScreenTask>() != nullptr;
    r.FinalScore = Score;

    std::vector<int32_t> screens = ScreenStates<TitleScreenTask, OptionSettingTask, StageStartTask,
                                                 TovikPauseMenuTask, TovikGameOverMenuTask, TovikGotoEndingTask,
                                                 TovikEndingDoorTask>(h);
    // A change in any screen's presence or State schedules a checkpoint ScreenSettleFrames later.
    // A further change before then moves it back, so only the last change in a quick series gets
    // its settled checkpoint.
    if (screens != LastScreens) {
        LastScreens = std::move(screens);
        SettledCheckpointAt = r.Frames + ScreenSettleFrames;
    }
    // Checkpoints also fall on every CheckpointInterval-th frame; when both land on the same
    // frame, only one is taken.
    if (r.Frames % CheckpointInterval == 0 || r.Frames == SettledCheckpointAt)
        TakeCheckpoint(h);

    // Saved last, so the next call compares against this frame.
    LastPlayerState = PlayerState;
    LastHooked = PlayerHooked;
    LastHealth = Health;
    LastTimeLeft = TimeLeft;
}

namespace {

// Each entry sets exactly one of its four member pointers, chosen by the member's type. FieldValue
// and SetField test them in the order Wide, Narrow, Count, then fall back to Flag.
struct Field {
    const char* Name;
    int64_t PlaythroughRecord::*Wide;
    int32_t PlaythroughRecord::*Narrow;
    int PlaythroughRecord::*Count;
    bool PlaythroughRecord::*Flag;
};

// The values a replay must give again, in the order they are written.
const Field ExpectedFields[] = {
    {"frames", &PlaythroughRecord::Frames, nullptr, nullptr, nullptr},
    {"hook-attachments", nullptr, nullptr, &PlaythroughRecord::HookAttachments, nullptr},
    {"frames-on-rope", &PlaythroughRecord::FramesOnRope, nullptr, nullptr, nullptr},
    {"kills", nullptr, nullptr, &PlaythroughRecord::Kills, nullptr},
    {"items-taken", nullptr, nullptr, &PlaythroughRecord::ItemsTaken, nullptr},
    {"dragon-flights", nullptr, nullptr, &PlaythroughRecord::DragonFlights, nullptr},
    {"deaths", nullptr, nullptr, &PlaythroughRecord::Deaths, nullptr},
    {"time-ran-out", nullptr, nullptr, nullptr, &PlaythroughRecord::TimeRanOut},
    {"score-at-time-up", nullptr, &PlaythroughRecord::ScoreAtTimeUp, nullptr, nullptr},
    {"items-at-time-up", nullptr, &PlaythroughRecord::ItemsAtTimeUp, nullptr, nullptr},
    {"gems-at-time-up", nullptr, &PlaythroughRecord::GemsAtTimeUp, nullptr, nullptr},
    {"ending-reached", nullptr, nullptr, nullptr, &PlaythroughRecord::EndingReached},
    {"back-on-title", nullptr, nullptr, nullptr, &PlaythroughRecord::BackOnTitle},
    {"final-score", nullptr, &PlaythroughRecord::FinalScore, nullptr, nullptr},
    {"saved-best-score", nullptr, &PlaythroughRecord::SavedBestScore, nullptr, nullptr},
};

// Flags read as 1 or 0, so every field is written as an integer.
int64_t FieldValue(const PlaythroughRecord& r, const Field& f) {
    if (f.Wide)
        return r.*f.Wide;
    if (f.Narrow)
        return r.*f.Narrow;
    if (f.Count)
        return r.*f.Count;
    return r.*f.Flag ? 1 : 0;
}

// Any nonzero value sets a flag.
void SetField(PlaythroughRecord& r, const Field& f, int64_t value) {
    if (f.Wide)
        r.*f.Wide = value;
    else if (f.Narrow)
        r.*f.Narrow = int32_t(value);
    else if (f.Count)
        r.*f.Count = int(value);
    else
        r.*f.Flag = value != 0;
}

} // namespace

// Writes the comment header, then one "name value" line for each entry of ExpectedFields in table
// order. Last comes one checkpoint line per checkpoint, with both hashes as 16 zero-padded
// hexadecimal digits.
std::string EncodeExpectations(const PlaythroughRecord& record) {
    std::ostringstream out;
    out << "# What replaying playthrough.txt must give: the run's figures, then the game-state checksum and the "
           "picture's hash\n# every "
        << CheckpointInterval << " frames and " << ScreenSettleFrames
        << " frames after each change of screen\n# (\"checkpoint frame checksum score time-left tasks picture\"). "
           "Made by morva_autopilot; see the README.\n";
    for (const Field& f : ExpectedFields)
        out << f.Name << ' ' << FieldValue(record, f) << '\n';
    for (const Checkpoint& c : record.Checkpoints) {
        char line[160];
        std::snprintf(line, sizeof line, "checkpoint %" PRId64 " %016" PRIx64 " %d %d %d %016" PRIx64 "\n", c.Frame,
                      c.Checksum, c.Score, c.TimeLeft, c.Tasks, c.Picture);
        out << line;
    }
    return out.str();
}

// Reads fields by name, so they may come in any order and a repeated name keeps its last value. A
// field missing from the text keeps the value of a fresh PlaythroughRecord. An unknown name, or a
// name with no integer after it, fails the whole decode and leaves `record` unchanged.
bool DecodeExpectations(const std::string& text, PlaythroughRecord& record) {
    PlaythroughRecord decoded;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        if (name == "checkpoint") {
            Checkpoint c;
            std::string checksum;
            std::string picture;
            if (!(words >> c.Frame >> checksum >> c.Score >> c.TimeLeft >> c.Tasks >> picture))
                return false;
            // The hashes are read as words and parsed here as hexadecimal, because the stream's
            // integer reading is decimal.
            c.Checksum = std::stoull(checksum, nullptr, 16);
            c.Picture = std::stoull(picture, nullptr, 16);
            decoded.Checkpoints.push_back(c);
            continue;
        }
        auto f = std::find_if(std::begin(ExpectedFields), std::end(ExpectedFields),
                              [&](const Field& field) { return name == field.Name; });
        int64_t value = 0;
        if (f == std::end(ExpectedFields) || !(words >> value))
            return false;
        SetField(decoded, *f, value);
    }
    record = std::move(decoded);
    return true;
}

fs::path PlaythroughRecordingPath(const fs::path& sourceRoot) {
    return sourceRoot / "tests/e2e/data/playthrough.txt";
}

fs::path PlaythroughExpectedPath(const fs::path& sourceRoot) {
    return sourceRoot / "tests/e2e/data/playthrough-expected.txt";
}

fs::path PlaythroughPicturesPath(const fs::path& sourceRoot) {
    return sourceRoot / "tests/e2e/data/pictures";
}

std::string CheckpointPictureName(int64_t frame) {
    return "checkpoint-" + std::to_string(frame) + ".png";
}

// Takes the best score from a 16-byte settings file as the little-endian 32-bit value in bytes 12
// to 15. Any other size gives -1.
int32_t StoredBestScore(const std::string& bytes) {
    if (bytes.size() != 16)
        return -1;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(bytes[12 + i])) << (8 * i);
    return int32_t(value);
}

bool ReplayPlaythrough(const std::vector<int32_t>& words, PlaythroughRecord& record,
                       const CheckpointCallback& onCheckpoint) {
    Harness h;
    // Returns false only here, before anything runs, when the generated data cannot be linked.
    if (!h.LinkGeneratedData())
        return false;
    PlaythroughWatch watch(onCheckpoint);
    h.Start();
    for (int32_t word : words) {
        h.SetInputWord(word);
        // Stops feeding input once RunFrames reports no frame run, so the record covers only the
        // frames that ran and the remaining words go unused.
        if (h.RunFrames(1) == 0)
            break;
        // Runs after each frame, so each word's effect is seen in the state that frame produced.
        watch.After(h);
    }
    h.Quit();
    record = watch.Record();
    // Read after Quit, so it holds what the game left in the settings file at the end of the run.
    record.SavedBestScore = StoredBestScore(h.ReadDataFile(SettingsFileName));
    return true;
}
