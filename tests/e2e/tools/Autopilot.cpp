// Plays the score attack through the harness, choosing every frame's input word from the game's state, and
// writes the recording that the playthrough test replays together with what the replay must give.
//
//   morva_autopilot [--seed N] [--tries N] [--out FOLDER]
//   morva_autopilot --replay [--out FOLDER]
//
// From the title it starts a game, then chases the pick-up (or, with none, the nearest butterfly): it walks and
// jumps toward it, hooks whatever the search light marks, lets go of the rope when the swing points the right
// way, turns into a dragon when it holds five gems and steers the flight at the butterflies. It pauses once and
// resumes, waits through the way to the ending, presses the button when the ending asks for it and stops soon
// after the title is back. Seeds are tried in turn until a run lives through the whole countdown with hooks,
// kills, items and a dragon flight; the words are then replayed once more to check that they give the same
// run, and written to FOLDER (default: tests/e2e/data of the source tree) with the picture of every checkpoint
// in FOLDER/pictures/. With --replay it plays no new run: it replays the recording in FOLDER as it stands and
// rewrites the expectations and the pictures, for a change that alters only what is drawn.
#include "core/FrameState.h"
#include "core/Input.h"
#include "core/PlayerState.h"
#include "core/Progress.h"
#include "player/TovikEnemyBulletTask.h"
#include "player/TovikEnemyButterflyTask.h"
#include "player/TovikItemTask.h"
#include "player/TovikPlayerTask.h"
#include "screens/TitleScreenTask.h"
#include "screens/TovikEndingDoorTask.h"
#include "tests/e2e/Playthrough.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int32_t NoTarget = -20000;
constexpr int FramesOnTitleAtTheEnd = 60;

struct Point {
    double X = 0.0, Y = 0.0;
};

// From this frame on, the pilot's random choices come from another salt: a run that died is played again with
// other choices a little before the death.
struct Detour {
    int64_t From = 0;
    uint32_t Salt = 0;
};

class Autopilot {
public:
    Autopilot(uint32_t seed, std::vector<Detour> detours) : Seed(seed), Detours(std::move(detours)) {}

    // The word for the next frame, from the state after the last one; Done() once the run is over.
    int32_t Choose(const Harness& h);
    bool Done() const { return TitleFramesAfterEnding >= FramesOnTitleAtTheEnd; }

private:
    int32_t OnTitle(const TitleScreenTask& title);
    int32_t InPlay(const Harness& h, const TovikPlayerTask& player);
    int32_t OnFoot(const TovikPlayerTask& player, Point goal);
    int32_t OnRope(const TovikPlayerTask& player, Point goal);
    int32_t InFlight(const TovikPlayerTask& player, Point goal) const;
    int32_t Dodge(const TovikPlayerTask& player, Point shot);
    Point Goal(const Harness& h) const;
    // The nearest shot that passes close to the body within the next second, if the body keeps its speed.
    bool Threat(const Harness& h, const TovikPlayerTask& player, Point& shot) const;
    // A new press needs a frame without the bits before it.
    int32_t Press(int32_t bits) const { return (Last & bits) ? 0 : bits; }
    // Random numbers that depend only on the seed, the frame and the detour in force, so that a run played again
    // makes the same choices up to its detour.
    uint32_t Random();
    bool OneIn(uint32_t n) { return Random() % n == 0; }
    bool Wandering() const; // just after a detour's start: more random moves

    uint32_t Seed;
    std::vector<Detour> Detours;
    int64_t Frame = 0;
    uint32_t Draws = 0;
    int32_t Last = 0;
    bool EndingSeen = false;
    int TitleFramesAfterEnding = 0;
    int PauseStep = 0; // 0 not yet, 1 open, 2 done
    int PauseFrames = 0;
    int JitterFrames = 0;
    int32_t JitterWord = 0;
};

uint32_t Autopilot::Random() {
    uint32_t salt = 0;
    for (const Detour& d : Detours)
        if (d.From <= Frame)
            salt = d.Salt;
    uint64_t x = (uint64_t(Seed) << 32) ^ (uint64_t(Frame) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(salt) << 7) ^
                 (uint64_t(++Draws) * 0xBF58476D1CE4E5B9ull);
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return uint32_t(x);
}

bool Autopilot::Wandering() const {
    for (const Detour& d : Detours)
        if (d.From <= Frame && Frame < d.From + 90)
            return true;
    return false;
}

int32_t Autopilot::Choose(const Harness& h) {
    ++Frame;
    Draws = 0;
    int32_t word = 0;
    if (auto* door = h.FindTask<TovikEndingDoorTask>()) {
        EndingSeen = true;
        if (door->ShowExit)
            word = Press(InputAction);
    } else if (auto* title = h.FindTask<TitleScreenTask>()) {
        if (EndingSeen)
            ++TitleFramesAfterEnding;
        else
            word = OnTitle(*title);
    } else if (auto* player = h.FindTask<TovikPlayerTask>(); player && !player->Scripted) {
        word = InPlay(h, *player);
    }
    Last = word;
    return word;
}

int32_t Autopilot::OnTitle(const TitleScreenTask& title) {
    if (!title.InputOn)
        return 0;
    return title.Cursor == 0 ? Press(InputAction) : Press(InputUp);
}

int32_t Autopilot::InPlay(const Harness& h, const TovikPlayerTask& player) {
    if (TimeLeft <= 0 || Health <= 0)
        return 0;
    // Once, a minute into the attack: pause, look at the menu for a second and a half, and go back to the game
    // with the pause button.
    if (PauseStep == 0 && TimeLeft <= 120 && PauseAllowed && player.State == TovikPlayerTask::OnFoot) {
        PauseStep = 1;
        return Press(InputPause);
    }
    if (PauseStep == 1) {
        if (++PauseFrames == 90)
            return InputPause;
        if (!Paused && PauseFrames > 90)
            PauseStep = 2;
        return 0;
    }
    if (Paused)
        return 0;

    Point goal = Goal(h);
    Point shot;
    bool exposed = player.State == TovikPlayerTask::OnFoot && player.InvincibleFrames <= 2;
    if (exposed && Threat(h, player, shot))
        return Dodge(player, shot);
    switch (player.State) {
    case TovikPlayerTask::OnFoot:
        return OnFoot(player, goal);
    case TovikPlayerTask::OnRope:
        return OnRope(player, goal);
    case TovikPlayerTask::Flight:
        return InFlight(player, goal);
    default:
        return 0;
    }
}

Point Autopilot::Goal(const Harness& h) const {
    Point centre{PlayerX + 16, PlayerY + 16};
    for (auto* item : h.Tasks<TovikItemTask>())
        if (item->State == TovikItemTask::Waiting)
            return {item->PosX, item->PosY};
    Point best = centre;
    double bestDistance = 1e18;
    for (auto* butterfly : h.Tasks<TovikEnemyButterflyTask>()) {
        if (butterfly->DeadFlag || butterfly->State == TovikEnemyButterflyTask::Caught)
            continue;
        double d = std::hypot(butterfly->PosX - centre.X, butterfly->PosY - centre.Y);
        if (d < bestDistance) {
            bestDistance = d;
            best = {butterfly->PosX, butterfly->PosY};
        }
    }
    return best;
}

bool Autopilot::Threat(const Harness& h, const TovikPlayerTask& player, Point& shot) const {
    const double cx = PlayerX + 16, cy = PlayerY + 16;
    double soonest = 1e18;
    for (auto* bullet : h.Tasks<TovikEnemyBulletTask>()) {
        if (bullet->DeadFlag)
            continue;
        double rx = bullet->PosX - cx, ry = bullet->PosY - cy;
        double vx = bullet->VelX - player.VelX, vy = bullet->VelY - player.VelY;
        double speed2 = vx * vx + vy * vy;
        double t = speed2 > 0 ? std::clamp(-(rx * vx + ry * vy) / speed2, 0.0, 60.0) : 0.0;
        double dx = rx + vx * t, dy = ry + vy * t;
        if (std::fabs(dx) < 16 && std::fabs(dy) < 16 && t < soonest) {
            soonest = t;
            shot = {bullet->PosX, bullet->PosY};
        }
    }
    return soonest < 1e18;
}

int32_t Autopilot::Dodge(const TovikPlayerTask& player, Point shot) {
    // On the rope nothing hurts: take whatever the search light marks.
    if (HookTargetX != NoTarget && !(Last & InputAction))
        return InputAction;
    const double cx = PlayerX + 16;
    int32_t away = shot.X < cx ? InputRight : InputLeft;
    if (OneIn(3))
        away = away == InputRight ? InputLeft : InputRight;
    if (player.OnGround && shot.Y > PlayerY + 8)
        return away | Press(InputAction); // from the side or below: up and away
    return away;
}

int32_t Autopilot::OnFoot(const TovikPlayerTask& player, Point goal) {
    // Now and then a short stretch of random keys gets it out of corners the plain rules keep it in; more often
    // just after a detour, so that a run played again goes another way.
    if (JitterFrames > 0) {
        --JitterFrames;
        return JitterWord | (OneIn(4) ? Press(InputAction) : 0);
    }
    if (OneIn(Wandering() ? 12 : 400)) {
        JitterFrames = 10 + int(Random() % 30);
        JitterWord = int32_t(OneIn(2) ? InputLeft : InputRight);
        return JitterWord;
    }

    double dx = goal.X - (PlayerX + 16), dy = goal.Y - (PlayerY + 16);
    int32_t word = dx > 6 ? InputRight : dx < -6 ? InputLeft : 0;
    bool blocked = (player.MoveResult & 4 && dx > 0) || (player.MoveResult & 8 && dx < 0);
    if (player.OnGround) {
        if (dy < -20 || blocked || OneIn(60))
            word |= Press(InputAction);
        return word;
    }
    // In the air: hook whatever is marked when it helps (the goal lies up there or that way, or the mark is a
    // butterfly, which dies when the rope lets go of it); else hold the jump while the goal is above.
    if (HookTargetX != NoTarget) {
        double ax = HookTargetX - (PlayerX + 16);
        bool butterfly = HookTargetType != NoTarget;
        if (butterfly || dy < -16 || (ax > 0) == (dx > 0))
            return word | Press(InputAction);
    }
    if (!player.JumpEnded && dy < 0)
        word |= InputAction;
    return word;
}

int32_t Autopilot::OnRope(const TovikPlayerTask& player, Point goal) {
    // Five gems: hold on for the full turn that makes the dragon.
    if (!player.Dragon && GemCount >= 5)
        return InputAction;
    // The body moves along the circle's tangent; letting go keeps that motion. Facing left the angle grows.
    double a = player.RopeAngle;
    double sign = player.Flip ? 1.0 : -1.0;
    Point motion{sign * std::cos(a), sign * std::sin(a)};
    double dx = goal.X - (PlayerX + 16), dy = goal.Y - (PlayerY + 16);
    double length = std::hypot(dx, dy);
    if (length < 1.0)
        return 0;
    double aim = (motion.X * dx + motion.Y * dy) / length;
    bool canLetGo = std::fabs(a) < 3 * Pi / 4;
    // A goal near the anchor stays at right angles to the motion: after two turns any way up will do.
    if (player.Dragon)
        return canLetGo && ((aim > 0.9 && player.SwingTotal > 2 * Pi + 1.0) || player.SwingTotal > 6 * Pi)
                   ? 0
                   : InputAction;
    return canLetGo && aim > 0.85 ? 0 : InputAction;
}

int32_t Autopilot::InFlight(const TovikPlayerTask& player, Point goal) const {
    // Keep clear of the floor's rock: a flight ends where it is, and the body then passes through rock.
    goal.Y = std::min(goal.Y, double(player.BoundBottom - 96));
    double dx = goal.X - (PlayerX + 16), dy = goal.Y - (PlayerY + 16);
    int32_t word = 0;
    if (std::fabs(dx) > 12)
        word |= dx > 0 ? InputRight : InputLeft;
    if (std::fabs(dy) > 12)
        word |= dy > 0 ? InputDown : InputUp;
    return word;
}

bool Acceptable(const PlaythroughRecord& r) {
    return r.Deaths == 0 && r.TimeRanOut && r.EndingReached && r.BackOnTitle && r.HookAttachments > 0 && r.Kills > 0 &&
           r.ItemsTaken > 0 && r.DragonFlights > 0;
}

void Describe(const char* what, uint32_t seed, const PlaythroughRecord& r) {
    std::printf("%s seed %u: %lld frames, %d hooks, %lld frames on the rope, %d kills, %d pick-ups, %d flights, "
                "%d deaths, time up %s (score %d, items %d, gems %d), ending %s, title %s, final score %d\n",
                what, seed, (long long)r.Frames, r.HookAttachments, (long long)r.FramesOnRope, r.Kills, r.ItemsTaken,
                r.DragonFlights, r.Deaths, r.TimeRanOut ? "yes" : "no", r.ScoreAtTimeUp, r.ItemsAtTimeUp,
                r.GemsAtTimeUp, r.EndingReached ? "yes" : "no", r.BackOnTitle ? "yes" : "no", r.FinalScore);
}

// One run of the autopilot, stopped at the player's first death; the words it chose and what the run showed.
bool Play(uint32_t seed, const std::vector<Detour>& detours, std::vector<int32_t>& words, PlaythroughRecord& record) {
    Harness h;
    if (!h.LinkGeneratedData())
        return false;
    Autopilot pilot(seed, detours);
    PlaythroughWatch watch;
    words.clear();
    h.Start();
    constexpr size_t MostFrames = 20000;
    while (!pilot.Done() && words.size() < MostFrames && watch.Record().Deaths == 0) {
        int32_t word = pilot.Choose(h);
        h.SetInputWord(word);
        if (h.RunFrames(1) == 0)
            break;
        words.push_back(word);
        watch.After(h);
    }
    h.Quit();
    record = watch.Record();
    record.SavedBestScore = StoredBestScore(h.ReadDataFile("savedata.sav"));
    return true;
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// Replays the words once more, keeping the picture of every checkpoint in out/pictures/ (the old ones go).
bool ReplayKeepingPictures(const std::vector<int32_t>& words, const fs::path& out, PlaythroughRecord& replayed) {
    fs::path pictures = out / PlaythroughPicturesPath("").filename();
    std::error_code error;
    fs::remove_all(pictures, error);
    fs::create_directories(pictures, error);
    bool written = true;
    bool replayedAll = ReplayPlaythrough(words, replayed, [&](const Checkpoint& c, const Harness& h) {
        written = h.SaveSurface((pictures / CheckpointPictureName(c.Frame)).string()) && written;
    });
    if (!written)
        std::fprintf(stderr, "morva_autopilot: cannot write the pictures to %s\n", pictures.c_str());
    return replayedAll && written;
}

// Keeps the recording and writes what its replay gives now: after a change that only alters what is drawn.
int RewriteExpectations(const fs::path& out) {
    std::ifstream in(out / PlaythroughRecordingPath("").filename(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int32_t> words;
    if (!in || !DecodeInputRecording(text.str(), words) || words.empty()) {
        std::fprintf(stderr, "morva_autopilot: no recording to replay in %s\n", out.c_str());
        return 1;
    }
    PlaythroughRecord replayed;
    if (!ReplayKeepingPictures(words, out, replayed))
        return 1;
    fs::path expected = out / PlaythroughExpectedPath("").filename();
    if (!WriteFile(expected, EncodeExpectations(replayed))) {
        std::fprintf(stderr, "morva_autopilot: cannot write to %s\n", out.c_str());
        return 1;
    }
    Describe("replayed", 0, replayed);
    std::printf("wrote %s and %zu pictures\n", expected.c_str(), replayed.Checkpoints.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    uint32_t seed = 1;
    int tries = 200;
    fs::path out = fs::path(MORVA_SOURCE_DIR) / "tests/e2e/data";
    bool replayOnly = false;
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--replay") == 0)
            replayOnly = true;
        else if (hasValue && std::strcmp(argv[i], "--seed") == 0)
            seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (hasValue && std::strcmp(argv[i], "--tries") == 0)
            tries = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--out") == 0)
            out = argv[++i];
    }
    if (replayOnly)
        return RewriteExpectations(out);
    for (int attempt = 0; attempt < tries; ++attempt, ++seed) {
        // A death sends the run back a little before it, with other random choices from there on; deaths near
        // the same place send it further back each time.
        std::vector<Detour> detours;
        int64_t lastDeath = -1;
        int deathsHere = 0;
        for (int life = 0; life < 300; ++life) {
            std::vector<int32_t> words;
            PlaythroughRecord record;
            if (!Play(seed, detours, words, record)) {
                std::fprintf(stderr, "morva_autopilot: the data folder has not been generated (%s)\n", MORVA_DATA_DIR);
                return 1;
            }
            Describe(record.Deaths ? "died" : "played", seed, record);
            std::fflush(stdout);
            if (record.Deaths) {
                deathsHere = std::abs(record.Frames - lastDeath) < 600 ? deathsHere + 1 : 0;
                lastDeath = record.Frames;
                int64_t from = std::max<int64_t>(1, record.Frames - (int64_t(60) << std::min(deathsHere, 5)));
                std::erase_if(detours, [&](const Detour& d) { return d.From >= from; });
                detours.push_back({from, uint32_t(life + 1)});
                continue;
            }
            if (!Acceptable(record))
                break;
            fs::create_directories(out);
            PlaythroughRecord replayed;
            if (!ReplayKeepingPictures(words, out, replayed))
                return 1;
            if (EncodeExpectations(replayed) != EncodeExpectations(record)) {
                Describe("replayed", seed, replayed);
                std::fprintf(stderr, "morva_autopilot: replaying the words gave another run; the game is not "
                                     "repeatable from its input\n");
                return 1;
            }
            fs::path recording = out / PlaythroughRecordingPath("").filename();
            fs::path expected = out / PlaythroughExpectedPath("").filename();
            if (!WriteFile(recording, EncodeInputRecording(words)) ||
                !WriteFile(expected, EncodeExpectations(record))) {
                std::fprintf(stderr, "morva_autopilot: cannot write to %s\n", out.c_str());
                return 1;
            }
            std::printf("wrote %s and %s\n", recording.c_str(), expected.c_str());
            return 0;
        }
    }
    std::fprintf(stderr, "morva_autopilot: no acceptable run in %d tries\n", tries);
    return 1;
}
