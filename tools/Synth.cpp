/*
 * Renders single synth notes and parses the text settings that describe them. RenderVoice holds
 * the per-note state: one or two Oscillators make the waveform, an optional Filter shapes it and
 * an Envelope scales it. Pitch, arpeggio, vibrato and the filter cutoff are recomputed every 8
 * samples, and each sample is added into a shared buffer. ApplyVoiceSetting turns "key=value"
 * words into Voice fields through ParseFrequency, Milliseconds and Fraction, which all rest on
 * ParseNumber; those words come from SplitWords after StripComment. NormalizePeak rescales a
 * finished mix.
 */
#include "tools/Synth.h"

#include "tools/Content.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace content {

namespace {

constexpr double Pi = std::numbers::pi;

// Corrects a naive step at phase 0 so the edge does not alias (polynomial band-limited step).
double PolyBlep(double t, double dt) {
    // t is the phase (0..1) and dt the phase step per sample. Only the sample just after the edge
    // (t < dt) and the one just before it (t > 1 - dt) are corrected: after the edge the
    // correction rises from -1 at t 0 to 0 at t dt, and before it falls from +1 to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Oscillator {
    double Phase = 0.0;
    // This is xorshift state and must not be zero, because zero shifts to zero and the noise would
    // fall silent.
    uint32_t Noise = 1;
    double NoiseValue = 0.0;
    // It starts at 1.0 so the very first noise sample draws a fresh level instead of holding 0.
    double NoiseClock = 1.0;

    double Next(Wave shape, double freq, double duty) {
        // The phase step is capped at 0.5, so a frequency above 22050 Hz cannot skip more than
        // half a cycle per sample.
        const double dt = std::min(freq / SampleRate, 0.5);
        double value = 0.0;
        switch (shape) {
        case Wave::Pulse: {
            // The falling edge lies at Phase == duty; shifting by 1 - duty and wrapping moves that
            // edge to 0 so PolyBlep can smooth it. With duty 0.25 and Phase 0.3, fall is 0.05.
            double fall = Phase + 1.0 - duty;
            if (fall >= 1.0) {
                fall -= 1.0;
            }
            value = (Phase < duty ? 1.0 : -1.0) + PolyBlep(Phase, dt) - PolyBlep(fall, dt);
            // A ±1 pulse averages 2 * duty - 1, which is -0.5 at duty 0.25, so the two levels
            // become 1.5 and -0.5.
            value -= 2.0 * duty - 1.0; // no DC, whatever the duty
            break;
        }
        case Wave::Triangle:
            // The triangle is +1 at phases 0 and 1 and falls to -1 at phase 0.5.
            value = 4.0 * std::abs(Phase - 0.5) - 1.0;
            break;
        case Wave::Saw:
            // The saw ramps from -1 to 1 each cycle, and only its drop at phase 0 needs
            // correcting.
            value = 2.0 * Phase - 1.0 - PolyBlep(Phase, dt);
            break;
        case Wave::Sine:
            value = std::sin(2.0 * Pi * Phase);
            break;
        case Wave::Noise:
            // Sample and hold: a new random level `freq` times a second (all of them at the sample rate).
            NoiseClock += freq / SampleRate;
            if (NoiseClock >= 1.0) {
                // Keeping only the fractional part leaves the clock in 0..1 even when a step is
                // above 1.
                NoiseClock -= std::floor(NoiseClock);
                Noise ^= Noise << 13;
                Noise ^= Noise >> 17;
                Noise ^= Noise << 5;
                // This maps the 32-bit state to -1..1, with 2^31 as the midpoint.
                NoiseValue = double(Noise) / 2147483648.0 - 1.0;
            }
            value = NoiseValue;
            break;
        }
        Phase += dt;
        if (Phase >= 1.0) {
            Phase -= 1.0;
        }
        return value;
    }
};

// Topology-preserving state-variable filter: stable for any cutoff below half the sample rate.
struct Filter {
    double Ic1 = 0.0, Ic2 = 0.0;
    double K = 1.0, A1 = 0.0, A2 = 0.0, A3 = 0.0;

    void Tune(double cutoff, double q) {
        // g is the warped integrator gain. The cutoff is clamped to 10 Hz .. 19845 Hz (0.45 of the
        // rate), well below tan's pole at half the rate.
        const double g = std::tan(Pi * std::clamp(cutoff, 10.0, 0.45 * SampleRate) / SampleRate);
        // K is 1 / Q; a Q below 0.05 is raised to 0.05, so K never exceeds 20.
        K = 1.0 / std::max(q, 0.05);
        A1 = 1.0 / (1.0 + g * (g + K));
        A2 = g * A1;
        A3 = g * A2;
    }

    double Next(FilterMode mode, double input) {
        // One step of the two integrators: v1 is the band-pass output and v2 the low-pass, and
        // each state moves to 2v - Ic (the trapezoidal update).
        const double v3 = input - Ic2;
        const double v1 = A1 * Ic1 + A2 * v3;
        const double v2 = Ic2 + A2 * Ic1 + A3 * v3;
        Ic1 = 2.0 * v1 - Ic1;
        Ic2 = 2.0 * v2 - Ic2;
        switch (mode) {
        case FilterMode::LowPass:
            return v2;
        case FilterMode::BandPass:
            return v1;
        case FilterMode::HighPass:
            // The high-pass is what is left of the input after removing the damped band-pass and
            // the low-pass.
            return input - K * v1 - v2;
        case FilterMode::None:
            break;
        }
        return input;
    }
};

// Exponential glide from a to b as x goes 0..1 (linear when either end is not positive).
double Glide(double a, double b, double x) {
    x = std::clamp(x, 0.0, 1.0);
    if (a > 0.0 && b > 0.0) {
        // The glide is geometric: 100 to 400 Hz gives 200 at x 0.5, so pitch moves by equal
        // musical steps per unit of x.
        return a * std::pow(b / a, x);
    }
    return a + (b - a) * x;
}

// Attack, decay toward the sustain level while held, then a straight fade over the release.
class Envelope {
public:
    // Attack and release get at least 1 ms (about 44 samples), so a zero setting never divides by
    // zero. DecayStep shrinks DecayLeft each sample until, after the decay time, it is e^-5 (about
    // 0.7%) of its start. A zero decay gives step 0, so the level reaches sustain one sample after
    // the attack.
    Envelope(const Voice& v, double gate)
        : AttackSamples(std::max(v.Attack, 0.001) * SampleRate), Sustain(v.Sustain),
          DecayStep(v.Decay > 0.0 ? std::exp(-5.0 / (v.Decay * SampleRate)) : 0.0),
          GateSamples(int64_t(std::llround(gate * SampleRate))),
          ReleaseSamples(std::max(v.Release, 0.001) * SampleRate) {}

    // Call this with i counting up from 0, once per sample, because DecayLeft and Level carry over
    // between calls. After the gate the level fades linearly from the last held value, so a gate
    // shorter than the attack releases from the partial level: attack 10 ms with gate 5 ms
    // releases from about 0.5.
    double Next(int64_t i) {
        if (i < GateSamples) {
            if (double(i) < AttackSamples) {
                Level = double(i) / AttackSamples;
            } else {
                Level = Sustain + (1.0 - Sustain) * DecayLeft;
                DecayLeft *= DecayStep;
            }
            return Level;
        }
        // Past the release the result stays 0, and Level itself is left unchanged.
        return Level * std::max(0.0, 1.0 - double(i - GateSamples) / ReleaseSamples);
    }

private:
    double AttackSamples;
    double Sustain;
    double DecayStep;
    int64_t GateSamples;
    double ReleaseSamples;
    double DecayLeft = 1.0;
    double Level = 0.0;
};

} // namespace

void RenderVoice(const Voice& v, double pitchScale, double gate, double level, std::vector<float>& out, int64_t start) {
    // Pitch and filter change slowly next to the waveform, so they are worked out every few samples.
    constexpr int64_t ControlPeriod = 8;
    // count is the note's length in samples, cut where `out` ends; a start at or past the end
    // makes it zero or negative, and nothing is rendered.
    const double length = NoteSeconds(v, gate);
    const int64_t count = std::min<int64_t>(int64_t(std::ceil(length * SampleRate)), int64_t(out.size()) - start);
    const double sweepTime = v.SweepTime > 0.0 ? v.SweepTime : length;
    // When none of these is set, the pitch worked out once before the loop serves every sample.
    const bool pitchMoves = v.FreqEnd > 0.0 || !v.Arpeggio.empty() || v.VibratoDepth != 0.0;
    const bool cutoffMoves = v.Filter != FilterMode::None && v.CutoffEnd > 0.0;
    Oscillator main, second;
    // A zero seed becomes 1 because the xorshift state must be non-zero. The second oscillator
    // gets a different state and starts a quarter cycle later, so a detuned pair does not start in
    // phase.
    main.Noise = v.Seed ? v.Seed : 1;
    second.Noise = main.Noise * 747796405u + 1u;
    second.Phase = 0.25;
    Filter filter;
    filter.Tune(v.Cutoff, v.Resonance);
    Envelope envelope(v, gate);
    const double detuneRatio = std::pow(2.0, v.Detune / 1200.0);
    // The starting pitch already includes the transpose; it is only recomputed when something
    // makes the pitch move.
    double freq = v.Freq * pitchScale * std::pow(2.0, v.Transpose / 12.0);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = start + i;
        const double t = double(i) / SampleRate;
        // Pitch and cutoff are updated every 8 samples, about 0.18 ms at 44100 Hz.
        if (i % ControlPeriod == 0) {
            if (pitchMoves) {
                // The base pitch is rebuilt from v.Freq, and the transpose, arpeggio and vibrato
                // are summed in semitones and turned into one ratio below.
                freq = (v.FreqEnd > 0.0 ? Glide(v.Freq, v.FreqEnd, t / sweepTime) : v.Freq) * pitchScale;
                double semitones = v.Transpose;
                if (!v.Arpeggio.empty()) {
                    // Arpeggio steps cycle with time: with arp 0,4,7 and arpstep 50 ms, t 0.12 s
                    // is step 2, which adds 7 semitones.
                    const size_t step = size_t(t / std::max(v.ArpeggioStep, 0.001)) % v.Arpeggio.size();
                    semitones += v.Arpeggio[step];
                }
                // Vibrato starts at its delay with zero phase, so the pitch does not jump when it
                // begins.
                if (v.VibratoDepth != 0.0 && t > v.VibratoDelay) {
                    semitones += v.VibratoDepth * std::sin(2.0 * Pi * v.VibratoRate * (t - v.VibratoDelay));
                }
                freq *= std::pow(2.0, semitones / 12.0);
            }
            if (cutoffMoves) {
                // Unlike the pitch sweep, the cutoff sweep always spans the whole note.
                filter.Tune(Glide(v.Cutoff, v.CutoffEnd, t / length), v.Resonance);
            }
        }
        // The duty sweep is linear over the whole note, release included.
        const double duty = v.DutyEnd >= 0.0 ? v.Duty + (v.DutyEnd - v.Duty) * std::min(t / length, 1.0) : v.Duty;
        double value = main.Next(v.Shape, freq, duty);
        if (v.Detune != 0.0) {
            // Averaging the two oscillators keeps the detuned pair within a single oscillator's
            // range.
            value = 0.5 * (value + second.Next(v.Shape, freq * detuneRatio, duty));
        }
        if (v.Filter != FilterMode::None) {
            value = filter.Next(v.Filter, value);
        }
        double amp = envelope.Next(i) * v.Volume * level;
        if (v.TremoloDepth > 0.0) {
            // The tremolo factor starts at 1 (cos 0) and dips to 1 - depth once per cycle; depth
            // 0.5 at 8 Hz swings between 1 and 0.5 eight times a second.
            amp *= 1.0 - v.TremoloDepth * (0.5 - 0.5 * std::cos(2.0 * Pi * v.TremoloRate * t));
        }
        // A negative start lets a note begin before the buffer. Its early samples are still
        // computed, which keeps the oscillators and envelope in step, but they are not written.
        if (at >= 0) {
            // The sample is added rather than stored, so several voices mix into one buffer.
            out[size_t(at)] += float(value * amp);
        }
    }
}

// MIDI 69 is A4 at 440 Hz, and each step is one equal-tempered semitone, so 81 gives 880 Hz.
double MidiToHertz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double NoteNameToHertz(const std::string& name) {
    static const int Semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw ContentError("not a note name: " + name);
    }
    // This is the semitone above C within the octave; each '#' raises it by one and each 'b'
    // lowers it by one.
    int semitone = Semitones[name[0] - 'A'];
    size_t at = 1;
    for (; at < name.size() && (name[at] == '#' || name[at] == 'b'); ++at) {
        semitone += name[at] == '#' ? 1 : -1;
    }
    // After the accidentals exactly one digit must remain, so octaves run 0..9, and "C10" or "C#"
    // throws.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') {
        throw ContentError("not a note name: " + name);
    }
    const int octave = name[at] - '0';
    // C4 is MIDI 60, so "C#5" is 12 * 6 + 1 = 73, about 554 Hz.
    return MidiToHertz(12.0 * (octave + 1) + semitone);
}

double ParseNumber(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be one number: "12ms" or an empty string throws, and so do "inf" and
    // "nan", which strtod accepts but are not finite.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
        throw ContentError("bad number for " + what + ": \"" + text + "\"");
    }
    return value;
}

namespace {

double ParseFrequency(const std::string& text, const std::string& what) {
    // A leading capital A..G means a note name, so "A4" is 440 Hz while "440" is read as a number.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'G') {
        return NoteNameToHertz(text);
    }
    const double value = ParseNumber(text, what);
    // Numeric frequencies must be above 0 and at most 200000 Hz.
    if (value <= 0.0 || value > 200000.0) {
        throw ContentError(what + " out of range: " + text);
    }
    return value;
}

double Milliseconds(const std::string& text, const std::string& what) {
    const double value = ParseNumber(text, what);
    // Times are 0..60000 ms and are returned in seconds, so "250" gives 0.25.
    if (value < 0.0 || value > 60000.0) {
        throw ContentError(what + " out of range: " + text);
    }
    return value / 1000.0;
}

double Fraction(const std::string& text, const std::string& what) {
    double value = ParseNumber(text, what);
    // Values above 1 are read as percent: "25" and "0.25" both give 0.25, "1" stays 1.0, and "150"
    // becomes 1.5 and throws.
    if (value > 1.0) {
        value /= 100.0;
    }
    if (value < 0.0 || value > 1.0) {
        throw ContentError(what + " out of range: " + text);
    }
    return value;
}

} // namespace

// Only an exact lower-case name matches, and "square" is a second name for the pulse wave; for any
// other name `wave` is left untouched and the result is false.
bool ParseWave(const std::string& name, Wave& wave) {
    static const struct {
        const char* Name;
        Wave Shape;
    } Waves[] = {{"pulse", Wave::Pulse}, {"square", Wave::Pulse}, {"triangle", Wave::Triangle},
                 {"saw", Wave::Saw},     {"sine", Wave::Sine},    {"noise", Wave::Noise}};
    for (const auto& w : Waves) {
        if (name == w.Name) {
            wave = w.Shape;
            return true;
        }
    }
    return false;
}

// Each key sets only its own fields, so a repeated key overwrites the earlier value.
bool ApplyVoiceSetting(Voice& v, const std::string& key, const std::string& value) {
    if (key == "wave") {
        if (!ParseWave(value, v.Shape)) {
            throw ContentError("unknown wave: " + value);
        }
    } else if (key == "duty") {
        v.Duty = Fraction(value, key);
    } else if (key == "duty2") {
        v.DutyEnd = Fraction(value, key);
    } else if (key == "vol") {
        v.Volume = ParseNumber(value, key);
    } else if (key == "a") {
        v.Attack = Milliseconds(value, key);
    } else if (key == "d") {
        v.Decay = Milliseconds(value, key);
    } else if (key == "s") {
        v.Sustain = Fraction(value, key);
    } else if (key == "r") {
        v.Release = Milliseconds(value, key);
    } else if (key == "f") {
        v.Freq = ParseFrequency(value, key);
        v.FixedPitch = true;
    } else if (key == "f2") {
        v.FreqEnd = ParseFrequency(value, key);
    } else if (key == "sweep") {
        v.SweepTime = Milliseconds(value, key);
    } else if (key == "vib") {
        v.VibratoDepth = ParseNumber(value, key);
    } else if (key == "vibrate") {
        v.VibratoRate = ParseNumber(value, key);
    } else if (key == "vibdelay") {
        v.VibratoDelay = Milliseconds(value, key);
    } else if (key == "arp") {
        // A new "arp" replaces the old list. Every comma-separated item must be a number, so an
        // empty item as in "0,,7" throws.
        v.Arpeggio.clear();
        std::stringstream list(value);
        std::string step;
        while (std::getline(list, step, ',')) {
            v.Arpeggio.push_back(ParseNumber(step, key));
        }
    } else if (key == "arpstep") {
        v.ArpeggioStep = Milliseconds(value, key);
    } else if (key == "trem") {
        v.TremoloDepth = Fraction(value, key);
    } else if (key == "tremrate") {
        v.TremoloRate = ParseNumber(value, key);
    } else if (key == "detune") {
        v.Detune = ParseNumber(value, key);
    } else if (key == "lp" || key == "bp" || key == "hp") {
        // One key picks both the mode and the cutoff, so when several of lp, bp and hp are given,
        // the last one wins.
        v.Filter = key == "lp" ? FilterMode::LowPass : key == "bp" ? FilterMode::BandPass : FilterMode::HighPass;
        v.Cutoff = ParseFrequency(value, key);
    } else if (key == "cut2") {
        v.CutoffEnd = ParseFrequency(value, key);
    } else if (key == "q") {
        v.Resonance = ParseNumber(value, key);
    } else if (key == "seed") {
        v.Seed = uint32_t(ParseNumber(value, key));
    } else if (key == "tr") {
        v.Transpose = ParseNumber(value, key);
    } else {
        return false;
    }
    return true;
}

// Finds the largest magnitude, then scales every sample by peak / loudest; a loudest sample of
// 0.35 with peak 0.7 doubles every sample.
void NormalizePeak(std::vector<float>& samples, double peak) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // Near-silence below 1e-9 is left as it is rather than blown up.
    if (loudest <= 1e-9f) {
        return;
    }
    const float scale = float(peak / loudest);
    for (float& s : samples) {
        s *= scale;
    }
}

std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' starts a comment only at the line start or after a space or tab, so "C#4" stays
        // whole while "f=C4 # bright" is cut to "f=C4 ".
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : StripComment(line)) {
        // Carriage returns count as blanks, so lines from CRLF files split the same way.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

} // namespace content
