// The score attack as a player meets it, headless on the generated data, driven by the recorded playthrough
// (tests/e2e/data/playthrough.txt): the typical frame of play (update and compose, from a minute into the attack
// on), and the whole recording, title to title, replayed as fast as it goes. Both report frames per second and
// the process's peak resident memory, and the process's CPU time (both threads), which a busy machine disturbs
// less than the wall clock. A frame here includes the harness handing it over between its two threads. The whole
// recording also reports its longest frame (wall time of one frame's update, compose and whatever it loads, map
// loads and song starts included): above one frame period, the real game would have dropped a frame there. A
// busy machine lengthens frames at random; the longest frame's CPU time on the game's thread is not disturbed so.
// Both are the median over the runs of each run's longest.
#include "tests/e2e/Playthrough.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int TypicalFrameStart = 3600; // a minute into the attack: the map is full of butterflies
constexpr int TypicalFrames = 3000;

const std::vector<int32_t>* Recording() {
    static std::vector<int32_t> words;
    static bool read = [] {
        std::ifstream in(PlaythroughRecordingPath(MORVA_SOURCE_DIR), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return in && DecodeInputRecording(text.str(), words) && !words.empty();
    }();
    return read ? &words : nullptr;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// User and system time of the whole process, both threads: steadier than the wall clock on a busy machine.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void ScoreAttackFrame(benchmark::State& state) {
    const std::vector<int32_t>* words = Recording();
    if (!words || words->size() < size_t(TypicalFrameStart + TypicalFrames)) {
        state.SkipWithError("no recording long enough");
        return;
    }
    Harness h;
    if (!h.LinkGeneratedData()) {
        state.SkipWithError("the data folder has not been generated");
        return;
    }
    h.Start();
    for (int i = 0; i < TypicalFrameStart; ++i) {
        h.SetInputWord((*words)[size_t(i)]);
        h.RunFrames(1);
    }
    size_t next = TypicalFrameStart;
    double cpu = ProcessCpuSeconds();
    const double gameCpu = h.GameCpuMilliseconds();
    for (auto _ : state) {
        h.SetInputWord((*words)[next++]);
        h.RunFrames(1);
    }
    cpu = ProcessCpuSeconds() - cpu;
    state.counters["game_cpu_us_per_frame"] = (h.GameCpuMilliseconds() - gameCpu) * 1e3 / double(state.iterations());
    h.Quit();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / double(state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(ScoreAttackFrame)->Iterations(TypicalFrames)->Unit(benchmark::kMicrosecond)->UseRealTime();

void RecordedPlaythrough(benchmark::State& state) {
    const std::vector<int32_t>* words = Recording();
    if (!words) {
        state.SkipWithError("no recording");
        return;
    }
    int64_t frames = 0;
    std::vector<double> longestWall, longestCpu;
    int64_t longestAt = 0;
    double cpu = ProcessCpuSeconds();
    for (auto _ : state) {
        Harness h;
        if (!h.LinkGeneratedData()) {
            state.SkipWithError("the data folder has not been generated");
            return;
        }
        h.Start();
        double wallMax = 0.0, cpuMax = 0.0;
        for (int32_t word : *words) {
            h.SetInputWord(word);
            const double cpuStart = h.GameCpuMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            frames += h.RunFrames(1);
            const auto end = std::chrono::steady_clock::now();
            const double frameCpu = h.GameCpuMilliseconds() - cpuStart;
            wallMax = std::max(wallMax, std::chrono::duration<double, std::milli>(end - start).count());
            if (frameCpu > cpuMax) {
                cpuMax = frameCpu;
                longestAt = h.Frame();
            }
        }
        h.Quit();
        longestWall.push_back(wallMax);
        longestCpu.push_back(cpuMax);
    }
    cpu = ProcessCpuSeconds() - cpu;
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_s_per_run"] = cpu / double(state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["longest_frame_ms"] = median(longestWall);
    state.counters["longest_frame_cpu_ms"] = median(longestCpu);
    state.counters["longest_frame_at"] = double(longestAt); // the frame of the recording that took the most CPU
}
BENCHMARK(RecordedPlaythrough)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
