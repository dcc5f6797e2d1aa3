// The content tool: builds every generated file of the data folder from the text sources in assets/.
//
// Each generator hands in jobs; a job reads its sources and returns finished files (path relative to the data
// folder, bytes). Jobs run in parallel, then the files are written in a fixed order, each only when its bytes
// changed. A new kind of content adds its generator to the table in Content.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

// A source that cannot be turned into data (syntax error, missing file...). The message names the source.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct OutputFile {
    std::string Path; // relative to the data folder, with '/' separators
    std::vector<uint8_t> Bytes;
};

struct Job {
    std::string Name;
    std::function<std::vector<OutputFile>()> Run;
};

using JobList = std::vector<Job>;

// Generators: each appends its jobs, reading its sources below the assets folder.
void AddFontJobs(const std::filesystem::path& assets, JobList& jobs);
void AddSoundJobs(const std::filesystem::path& assets, JobList& jobs);
void AddMusicJobs(const std::filesystem::path& assets, JobList& jobs);
void AddFixtureJobs(const std::filesystem::path& assets, JobList& jobs);
void AddSpriteJobs(const std::filesystem::path& assets, JobList& jobs);
void AddMapJobs(const std::filesystem::path& assets, JobList& jobs);

struct GenerateResult {
    int Written = 0;
    int Unchanged = 0;
    std::vector<std::string> WrittenPaths;
    std::vector<std::string> Errors;
    bool Ok() const { return Errors.empty(); }
};

// Runs every generator. Files of a job that fails are not written; the other jobs still are.
GenerateResult GenerateContent(const std::filesystem::path& assets, const std::filesystem::path& data);

// Reads a text source whole; throws ContentError naming the file when it cannot.
std::string ReadTextSource(const std::filesystem::path& path);

} // namespace content
