/*
 * Turns the text recipes of the sound effects into sample buffers and queues one Ogg output job
 * per effect. RenderSoundRecipe reads a recipe line by line into placed voices and a peak level
 * and checks each voice's timing. Render then mixes the voices into one buffer, normalises it to
 * the peak and fades its tail. Each job from AddSoundJobs reads its recipe only when it runs, then
 * renders and encodes it.
 */
#include "tools/Sounds.h"

#include "tools/Content.h"
#include "tools/OggWriter.h"
#include "tools/Synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace content {

const char* const SoundEffectNames[16] = {"select",  "blast",  "swing",  "jump",    "charge",  "shot",
                                          "damage",  "swing2", "dragon", "dragon2", "dragoff", "item",
                                          "recover", "time",   "door",   "cursor"};

namespace {

constexpr float EffectQuality = 0.3f;
constexpr double LongestEffect = 3.0; // seconds; a recipe that runs longer is a mistake

// At and Hold are seconds, converted from the recipe's milliseconds. Hold's default applies when a
// voice line gives no len.
struct PlacedVoice {
    Voice Sound;
    double At = 0.0;
    double Hold = 0.1;
};

std::vector<float> Render(const std::vector<PlacedVoice>& voices, double peak) {
    // The buffer spans to the latest end among the voices, each being its start plus NoteSeconds
    // for its hold, and one extra sample. The parser's 3-second limit bounds this length.
    double end = 0.0;
    for (const PlacedVoice& p : voices) {
        end = std::max(end, p.At + NoteSeconds(p.Sound, p.Hold));
    }
    std::vector<float> samples(size_t(std::ceil(end * SampleRate)) + 1, 0.0f);
    for (const PlacedVoice& p : voices) {
        // Each voice is mixed in starting at its start time rounded to the nearest sample.
        RenderVoice(p.Sound, 1.0, p.Hold, 1.0, samples, int64_t(std::llround(p.At * SampleRate)));
    }
    NormalizePeak(samples, peak);
    // The last few milliseconds fade to nothing, so a cut-off tail never clicks.
    const size_t fade = std::min<size_t>(samples.size(), SampleRate / 200);
    for (size_t i = 0; i < fade; ++i) {
        samples[samples.size() - 1 - i] *= float(i) / float(fade);
    }
    return samples;
}

} // namespace

std::vector<float> RenderSoundRecipe(const std::string& text, const std::string& source) {
    std::vector<PlacedVoice> voices;
    double peak = 0.7;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        // Blank lines are counted too, so the prefix names the line as it appears in the file.
        const std::string where = source + ":" + std::to_string(number) + ": ";
        try {
            if (words[0] == "peak" && words.size() == 2) {
                // Later peak lines replace earlier ones; the value is clamped to 0.05..0.99, and
                // 0.7 applies when none is given.
                peak = std::clamp(ParseNumber(words[1], "peak"), 0.05, 0.99);
            } else if (words[0] == "voice" && words.size() >= 2) {
                PlacedVoice placed;
                if (!ParseWave(words[1], placed.Sound.Shape)) {
                    throw ContentError("unknown wave \"" + words[1] + "\"");
                }
                for (size_t i = 2; i < words.size(); ++i) {
                    const size_t eq = words[i].find('=');
                    if (eq == std::string::npos) {
                        throw ContentError("expected key=value, got \"" + words[i] + "\"");
                    }
                    const std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
                    // at and len are in milliseconds. A key given twice keeps its last value, and
                    // every other key goes to ApplyVoiceSetting.
                    if (key == "at") {
                        placed.At = ParseNumber(value, key) / 1000.0;
                    } else if (key == "len") {
                        placed.Hold = ParseNumber(value, key) / 1000.0;
                    } else if (!ApplyVoiceSetting(placed.Sound, key, value)) {
                        throw ContentError("unknown setting \"" + key + "\"");
                    }
                }
                // The check runs after all settings are read, because the end time depends on both
                // the voice's settings and its hold.
                if (placed.At < 0.0 || placed.Hold <= 0.0 ||
                    placed.At + NoteSeconds(placed.Sound, placed.Hold) > LongestEffect) {
                    throw ContentError("a voice must start at 0 ms or later and end within 3 s");
                }
                voices.push_back(placed);
            } else {
                throw ContentError("expected \"voice WAVE ...\" or \"peak N\"");
            }
        } catch (const ContentError& error) {
            // Any ContentError raised while reading this line is rethrown with source:line: in
            // front.
            throw ContentError(where + error.what());
        }
    }
    if (voices.empty()) {
        throw ContentError(source + ": no voices");
    }
    return Render(voices, peak);
}

void AddSoundJobs(const std::filesystem::path& assets, JobList& jobs) {
    for (const char* name : SoundEffectNames) {
        const std::filesystem::path source = assets / "se" / (std::string(name) + ".txt");
        const std::string output = "se/" + std::string(name) + ".ogg";
        // The lambda captures the paths by value, so each job still has its own file names when it
        // runs after the loop has ended.
        jobs.push_back({output, [source, output] {
                            const std::vector<float> samples =
                                RenderSoundRecipe(ReadTextSource(source), source.filename().string());
                            return std::vector<OutputFile>{
                                {output, EncodeVorbis(samples, SampleRate, EffectQuality, SerialFor(output.c_str()))}};
                        }});
    }
}

} // namespace content
