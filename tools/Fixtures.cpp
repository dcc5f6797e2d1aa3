// Files the tests need beside the game's data: an Ogg Opus sound, so the loader's Opus path has something real to
// decode. The game never opens the test folder.
#include "tools/Content.h"
#include "tools/OggWriter.h"

#include <cmath>
#include <numbers>

namespace content {

void AddFixtureJobs(const std::filesystem::path&, JobList& jobs) {
    jobs.push_back(
        {"test/opus.ogg", [] {
             // One second of a 440 Hz sine at half scale, mono, 48000 Hz.
             std::vector<float> tone(48000);
             for (size_t i = 0; i < tone.size(); ++i) {
                 tone[i] = float(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / 48000.0));
             }
             return std::vector<OutputFile>{{"test/opus.ogg", EncodeOpus(tone, 64000, SerialFor("test/opus.ogg"))}};
         }});
}

} // namespace content
