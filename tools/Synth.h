// The small synthesizer behind the sound effects and the songs: band-limited pulse and saw, triangle, sine and
// sample-and-hold noise, each with an envelope, pitch sweep, vibrato, arpeggio, tremolo and a swept filter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

constexpr int SampleRate = 44100;

enum class Wave { Pulse, Triangle, Saw, Sine, Noise };
enum class FilterMode { None, LowPass, BandPass, HighPass };

// One voice. Times are seconds, frequencies hertz, levels 0..1.
struct Voice {
    Wave Shape = Wave::Pulse;
    double Duty = 0.5;
    double DutyEnd = -1.0; // < 0: no sweep
    double Volume = 0.5;
    double Attack = 0.002;
    double Decay = 0.0;
    double Sustain = 1.0;
    double Release = 0.01;
    double Freq = 440.0;
    double FreqEnd = -1.0;     // < 0: no sweep
    double SweepTime = -1.0;   // < 0: the sweep lasts the whole note (hold and release)
    double VibratoDepth = 0.0; // semitones
    double VibratoRate = 5.0;
    double VibratoDelay = 0.0;
    std::vector<double> Arpeggio; // semitone offsets, one per step, cycled
    double ArpeggioStep = 0.05;
    double TremoloDepth = 0.0;
    double TremoloRate = 8.0;
    double Detune = 0.0; // cents; non-zero adds a second oscillator this far above
    FilterMode Filter = FilterMode::None;
    double Cutoff = 1000.0;
    double CutoffEnd = -1.0; // < 0: no sweep
    double Resonance = 0.7;  // the filter's Q
    uint32_t Seed = 1;       // noise generator start
    bool FixedPitch = false; // set when the source gave a frequency: notes of a song do not change it
    double Transpose = 0.0;  // semitones, for a song's notes
};

// Adds one note of `voice` into `out` from sample `start` on: held for `gate` seconds, then released. The pitch is
// voice.Freq (and its sweep) times `pitchScale`. Samples past the end of `out` are dropped.
void RenderVoice(const Voice& voice, double pitchScale, double gate, double level, std::vector<float>& out,
                 int64_t start);

// Length in seconds of a note held for `gate`, release included.
inline double NoteSeconds(const Voice& voice, double gate) {
    return gate + voice.Release;
}

// Reads one "key=value" setting (or a bare wave name) of a voice as the text sources write it: times in
// milliseconds, frequencies in hertz or as note names ("E5", "C#4"), duty in percent or as a fraction.
// Returns false for an unknown key; throws ContentError for a bad value.
bool ApplyVoiceSetting(Voice& voice, const std::string& key, const std::string& value);
bool ParseWave(const std::string& name, Wave& wave);

// Hertz of a note name such as "A4" (440) or "C#5"; throws ContentError for anything else.
double NoteNameToHertz(const std::string& name);
double MidiToHertz(double midi);

// Scales `samples` so that the loudest one is `peak`; leaves silence alone.
void NormalizePeak(std::vector<float>& samples, double peak);

// A '#' that starts a word begins a comment that runs to the end of the line ('#' inside a word is a sharp).
std::string StripComment(const std::string& line);

// Splits a line into words at blanks, comment removed.
std::vector<std::string> SplitWords(const std::string& line);

// Parses a decimal number; throws ContentError naming `what` when it is not one.
double ParseNumber(const std::string& text, const std::string& what);

} // namespace content
