/*
 * Builds the data folder in three stages: each generator in the table appends its jobs, the jobs
 * run on up to eight threads, and the calling thread then writes the results one file at a time.
 * Each job has its own outcome slot, so results are read in job order whatever order the threads
 * finish in. A job that throws loses all its files and adds an error. A file with an unsafe path
 * or a failed write adds an error, and the other files are still written.
 */
#include "tools/Content.h"

#include "tools/WriteIfChanged.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace content {

namespace {

using Generator = void (*)(const std::filesystem::path&, JobList&);

// Table order sets the job order, and so the order in which files are written and reported.
const Generator Generators[] = {
    AddFontJobs, AddSoundJobs, AddMusicJobs, AddFixtureJobs, AddSpriteJobs, AddMapJobs,
};

struct JobOutcome {
    std::vector<OutputFile> Files;
    std::string Error;
};

// Only std::exception is caught. When Run throws, Files is never assigned, so none of the job's
// output reaches the writer.
void RunJob(const Job& job, JobOutcome& outcome) {
    try {
        outcome.Files = job.Run();
    } catch (const std::exception& error) {
        outcome.Error = job.Name + ": " + error.what();
    }
}

// The songs take most of the time; spreading the jobs over the cores keeps a full rebuild short. Every job is
// independent, so the bytes do not depend on the order the jobs finish in.
void RunJobs(const JobList& jobs, std::vector<JobOutcome>& outcomes) {
    outcomes.assign(jobs.size(), {});
    // hardware_concurrency may report 0, so the clamp keeps the count between one and eight. With
    // 16 cores and 3 jobs, threadCount is 3. With no jobs it is 0, and only the calling thread's
    // loop runs, finding nothing.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const unsigned threadCount = std::min<unsigned>(cores, unsigned(jobs.size()));
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // next++ is atomic, so each index is claimed exactly once. Each outcome slot is written by
        // one thread only and is read only after the joins.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            RunJob(jobs[i], outcomes[i]);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < threadCount; ++t) {
        threads.emplace_back(worker);
    }
    // The calling thread is one of the workers, which is why spawning starts at 1.
    worker();
    for (auto& thread : threads) {
        thread.join();
    }
}

// Rejects empty and absolute paths and any '.' or '..' component. "graphics/font8.png" passes;
// "../x" and "a/./b" do not.
bool IsSafeRelativePath(const std::string& path) {
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute()) {
        return false;
    }
    for (const auto& part : p) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ReadTextSource(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        throw ContentError("cannot read " + path.string());
    }
    return std::string(bytes.begin(), bytes.end());
}

GenerateResult GenerateContent(const std::filesystem::path& assets, const std::filesystem::path& data) {
    GenerateResult result;
    JobList jobs;
    for (Generator generator : Generators) {
        generator(assets, jobs);
    }
    std::vector<JobOutcome> outcomes;
    RunJobs(jobs, outcomes);
    for (const JobOutcome& outcome : outcomes) {
        if (!outcome.Error.empty()) {
            result.Errors.push_back(outcome.Error);
            continue;
        }
        for (const OutputFile& file : outcome.Files) {
            if (!IsSafeRelativePath(file.Path)) {
                result.Errors.push_back("refused to write outside the data folder: " + file.Path);
                continue;
            }
            switch (WriteIfChanged(data / file.Path, file.Bytes)) {
            case WriteResult::Unchanged:
                ++result.Unchanged;
                break;
            case WriteResult::Written:
                ++result.Written;
                result.WrittenPaths.push_back(file.Path);
                break;
            case WriteResult::Refused:
                result.Errors.push_back("refused to write " + file.Path);
                break;
            case WriteResult::Failed:
                result.Errors.push_back("cannot write " + (data / file.Path).string());
                break;
            }
        }
    }
    return result;
}

} // namespace content
