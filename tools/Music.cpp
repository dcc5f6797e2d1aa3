/*
 * Renders a song text into audio samples. ParseSong reads tempo, loop, instrument and part lines,
 * and each part holds one TrackParser per instrument that turns note text into timed note events.
 * RenderSong lays the parts end to end in play order and plays every note through each voice of
 * its instrument into a mix. It then adds per-instrument echo and normalizes the peak. Finally it
 * either checks the loop seam and cuts the mix there, or trims and fades a song that plays once.
 * AddMusicJobs makes one Vorbis job for each song id from 1 to 5.
 */
#include "tools/Music.h"

#include "tools/Content.h"
#include "tools/OggWriter.h"
#include "tools/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

namespace content {

namespace {

// Every length is a fraction of a whole note on this grid, and 1/n is allowed only when n divides
// 192: 1/4 is 48 ticks, 1/3 is 64 and 1/64 is 3.
constexpr int TicksPerWhole = 192;
constexpr int TicksPerQuarter = TicksPerWhole / 4;
constexpr float SongQuality = 0.2f;
// 38400 ticks, or 200 whole notes, per track. Together with MostNotes this bounds what nested
// repeats can expand to.
constexpr int64_t MostTicks = 200 * TicksPerWhole; // about ten minutes at any sane tempo
constexpr size_t MostNotes = 200000;

// Layers are the voices each note plays together. Gate is the default share of a note's length
// that sounds, and Hold replaces it with a fixed time. The echo fields feed ApplyEcho, with
// EchoTicks converted to samples by the song's timing.
struct Instrument {
    std::vector<Voice> Layers;
    double Gate = 1.0;
    double Hold = -1.0; // seconds; < 0: the note's own length
    int EchoTicks = 0;
    double EchoFeedback = 0.3;
    double EchoWet = 0.0;
};

// Tick counts from the start of the note's part; Midi is a MIDI note number that may be
// fractional.
struct NoteEvent {
    int64_t Tick = 0;
    int64_t Length = 0;
    double Midi = 60.0;
    double Velocity = 1.0;
    double Gate = -1.0; // < 0: the instrument's
};

// Reads the note text of one track, line by line, keeping octave, length and position between lines.
class TrackParser {
public:
    int64_t Tick = 0;
    std::vector<NoteEvent> Notes;

    // Every call parses one line against the same state, so Tick, octave, default length, volume
    // and gate carry over between a track's lines in a part. Only the text, the position and the
    // bar length are reset.
    void ParseLine(const std::string& text, int barTicks) {
        Text = text;
        Pos = 0;
        BarTicks = barTicks;
        ParseUntil('\0');
    }

private:
    std::string Text;
    size_t Pos = 0;
    int BarTicks = TicksPerWhole;
    int Octave = 4;
    int64_t DefaultLength = TicksPerQuarter;
    double Velocity = 1.0;
    double Gate = -1.0;
    bool LastWasNote = false;
    int Depth = 0;

    [[noreturn]] void Fail(const std::string& what) const {
        throw ContentError(what + " (at \"" + Text.substr(std::min(Pos, Text.size()), 12) + "\")");
    }

    char Peek() const { return Pos < Text.size() ? Text[Pos] : '\0'; }

    // Reads unsigned decimal digits at Pos. It returns false without moving when none are there,
    // and fails as soon as the value passes 100000.
    bool ReadInt(int& value) {
        if (!std::isdigit(uint8_t(Peek()))) {
            return false;
        }
        value = 0;
        while (std::isdigit(uint8_t(Peek()))) {
            value = value * 10 + (Text[Pos++] - '0');
            if (value > 100000) {
                Fail("number too large");
            }
        }
        return true;
    }

    // With no number the length is DefaultLength; n gives 192 / n. Each dot adds half of the
    // previous addition, so "4.." is 48 + 24 + 12 = 84 ticks. A dot that would halve an odd count
    // fails, so "64." (3 ticks) is rejected.
    int64_t ReadLength() {
        int64_t ticks = DefaultLength;
        int n = 0;
        if (ReadInt(n)) {
            if (n <= 0 || TicksPerWhole % n != 0) {
                Fail("length 1/" + std::to_string(n) + " does not fit the tick grid");
            }
            ticks = TicksPerWhole / n;
        }
        int64_t add = ticks;
        while (Peek() == '.') {
            ++Pos;
            if (add % 2 != 0) {
                Fail("too many dots");
            }
            add /= 2;
            ticks += add;
        }
        return ticks;
    }

    // Expects Pos on a letter from a to g. The result is 12 * (Octave + 1) + semitone, so c at
    // octave 4 is 60 and a is 69. Each '+' or '#' raises the pitch a semitone and each '-' lowers
    // it, with no limit.
    double ReadPitch() {
        static const int Semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
        int semitone = Semitones[Text[Pos++] - 'a'];
        while (Peek() == '+' || Peek() == '#' || Peek() == '-') {
            semitone += Text[Pos++] == '-' ? -1 : 1;
        }
        return 12.0 * (Octave + 1) + semitone;
    }

    // MostTicks is checked on every advance, including each pass of a repeat.
    void Advance(int64_t ticks) {
        Tick += ticks;
        if (Tick > MostTicks) {
            Fail("the track runs far too long");
        }
    }

    void AddNote(double midi, int64_t length) {
        if (Notes.size() >= MostNotes) {
            Fail("too many notes");
        }
        Notes.push_back({Tick, length, midi, Velocity, Gate});
    }

    // Every note in braces starts at the current tick and takes the one length read after '}'.
    // Octave shifts inside the braces last only until '}', and Tick advances once for the whole
    // chord. For example, "{c e g}2" adds three 96-tick notes at the same tick.
    void ParseChord() {
        ++Pos; // '{'
        const int octave = Octave;
        std::vector<double> pitches;
        while (Peek() != '}') {
            const char c = Peek();
            if (c == '\0') {
                Fail("unclosed chord");
            } else if (c == ' ' || c == '\t') {
                ++Pos;
            } else if (c == '<' || c == '>') {
                Octave += c == '>' ? 1 : -1;
                ++Pos;
            } else if (c >= 'a' && c <= 'g') {
                pitches.push_back(ReadPitch());
            } else {
                Fail("only notes and < > belong in a chord");
            }
        }
        ++Pos; // '}'
        Octave = octave;
        if (pitches.empty()) {
            Fail("empty chord");
        }
        const int64_t length = ReadLength();
        for (double p : pitches) {
            AddNote(p, length);
        }
        Advance(length);
        LastWasNote = true;
    }

    // A tie. After a note or chord, every note that began at the last note's tick is lengthened,
    // which covers a whole chord. After a rest it only moves Tick on, like another rest.
    void ExtendLast(int64_t ticks) {
        if (LastWasNote) {
            const int64_t start = Notes.back().Tick;
            for (auto it = Notes.rbegin(); it != Notes.rend() && it->Tick == start; ++it) {
                it->Length += ticks;
            }
        }
        Advance(ticks);
    }

    // Parses until closer, which is '\0' for a whole line and ']' inside a repeat, and leaves Pos
    // on the closer. Reaching the end of the text first fails.
    void ParseUntil(char closer) {
        while (true) {
            const char c = Peek();
            if (c == closer) {
                return;
            }
            if (c == '\0') {
                Fail(closer == ']' ? "unclosed [" : "unexpected end");
            }
            if (c == ' ' || c == '\t') {
                ++Pos;
            } else if (c >= 'a' && c <= 'g') {
                const double pitch = ReadPitch();
                const int64_t length = ReadLength();
                AddNote(pitch, length);
                Advance(length);
                LastWasNote = true;
            } else if (c == 'x') {
                ++Pos;
                const int64_t length = ReadLength();
                AddNote(60.0, length);
                Advance(length);
                LastWasNote = true;
            } else if (c == 'r') {
                ++Pos;
                Advance(ReadLength());
                LastWasNote = false;
            } else if (c == '^') {
                ++Pos;
                ExtendLast(ReadLength());
            } else if (c == '{') {
                ParseChord();
            } else if (c == 'o') {
                ++Pos;
                // ReadInt never yields a negative value, so this enforces 0 to 8.
                if (!ReadInt(Octave) || Octave > 8) {
                    Fail("octave 0..8 expected");
                }
            } else if (c == '<' || c == '>') {
                Octave += c == '>' ? 1 : -1;
                ++Pos;
                if (Octave < 0 || Octave > 8) {
                    Fail("octave out of range");
                }
            } else if (c == 'l') {
                // 'l' must be followed by a number, which may carry dots; it sets the length used
                // by notes written without one.
                ++Pos;
                if (!std::isdigit(uint8_t(Peek()))) {
                    Fail("length expected after l");
                }
                DefaultLength = ReadLength();
            } else if (c == 'v') {
                ++Pos;
                int v = 0;
                if (!ReadInt(v) || v > 15) {
                    Fail("volume 0..15 expected");
                }
                // v0 to v15 map linearly onto velocity 0 to 1, so v12 gives 0.8.
                Velocity = v / 15.0;
            } else if (c == 'q') {
                ++Pos;
                int q = 0;
                if (!ReadInt(q) || q < 1 || q > 8) {
                    Fail("q1..q8 expected");
                }
                // q1 to q8 set the track's gate in eighths and override the instrument's gate for
                // every later note; nothing restores the instrument's value.
                Gate = q / 8.0;
            } else if (c == '|') {
                ++Pos;
                // Tick counts from the part's start across all of the track's lines, so a bar line
                // checks the position within the bar. With 4 beats, a '|' at tick 240 fails,
                // reporting tick 48 of 192.
                if (Tick % BarTicks != 0) {
                    Fail("bar line at tick " + std::to_string(Tick % BarTicks) + " of a bar of " +
                         std::to_string(BarTicks));
                }
            } else if (c == '[') {
                // A repeat parses its body once to find ']' and reads an optional count, 2 when
                // absent. It then re-parses the body count - 1 more times from its start, adding
                // the notes again each pass, so "[c d]3" plays c d c d c d. Depth counts open
                // brackets and refuses nesting beyond 8.
                ++Pos;
                if (++Depth > 8) {
                    Fail("repeats nested too deep");
                }
                const size_t body = Pos;
                ParseUntil(']');
                ++Pos;
                int count = 2;
                ReadInt(count);
                if (count < 1 || count > 256) {
                    Fail("repeat count 1..256 expected");
                }
                const size_t after = Pos;
                for (int k = 1; k < count; ++k) {
                    Pos = body;
                    ParseUntil(']');
                }
                Pos = after;
                --Depth;
            } else {
                Fail(std::string("unexpected '") + c + "'");
            }
        }
    }
};

// Tracks are keyed by instrument name; Length is set after parsing to the end tick of the longest
// track.
struct Part {
    std::map<std::string, std::unique_ptr<TrackParser>> Tracks;
    int64_t Length = 0;
};

// Each part is defined once, and Order may play it by name any number of times.
struct Song {
    double Bpm = 0.0;
    int LoopMs = 0;
    int Beats = 4;
    double Peak = 0.8;
    std::map<std::string, Instrument> Instruments;
    std::map<std::string, Part> Parts;
    std::vector<std::string> Order;
    int LoopIndex = -1; // index in Order of the first part of the loop
};

// Returns false for an unknown key, so the caller can try the voice settings. Values are clamped,
// not rejected: hold is given in milliseconds from 1 to 10000 and stored in seconds, and echo is
// in ticks from 1 to 768.
bool ApplyInstrumentSetting(Instrument& instrument, const std::string& key, const std::string& value) {
    if (key == "gate") {
        instrument.Gate = std::clamp(ParseNumber(value, key), 0.05, 1.0);
    } else if (key == "hold") {
        instrument.Hold = std::clamp(ParseNumber(value, key), 1.0, 10000.0) / 1000.0;
    } else if (key == "echo") {
        instrument.EchoTicks = std::clamp(int(ParseNumber(value, key)), 1, 4 * TicksPerWhole);
    } else if (key == "fb") {
        instrument.EchoFeedback = std::clamp(ParseNumber(value, key), 0.0, 0.9);
    } else if (key == "wet") {
        instrument.EchoWet = std::clamp(ParseNumber(value, key), 0.0, 1.0);
    } else {
        return false;
    }
    return true;
}

// Any error on a line is rethrown with the source name and line number in front. A line whose
// first word ends in ':' adds note text to that instrument's track in the current part. Every
// other line is a setting matched by its first word and its word count.
Song ParseSong(const std::string& text, const std::string& source) {
    Song song;
    Part* part = nullptr;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        try {
            const std::string body = StripComment(line);
            const std::vector<std::string> words = SplitWords(body);
            if (words.empty()) {
                continue;
            }
            const std::string& head = words[0];
            if (head.back() == ':') {
                // part points into song.Parts, whose nodes keep their addresses as more parts are
                // added, so the pointer stays valid.
                if (!part) {
                    throw ContentError("a track outside a part");
                }
                const std::string name = head.substr(0, head.size() - 1);
                if (!song.Instruments.count(name)) {
                    throw ContentError("no instrument named \"" + name + "\"");
                }
                auto& track = part->Tracks[name];
                if (!track) {
                    track = std::make_unique<TrackParser>();
                }
                // Only the text after the first ':' is parsed, against the bar length the current
                // beats give. Beats cannot change once a part exists, so every part uses one bar
                // length.
                track->ParseLine(body.substr(body.find(':') + 1), song.Beats * TicksPerQuarter);
            } else if (head == "bpm" && words.size() == 2) {
                song.Bpm = ParseNumber(words[1], head);
                if (song.Bpm < 20.0 || song.Bpm > 400.0) {
                    throw ContentError("bpm 20..400 expected");
                }
            } else if (head == "loop-ms" && words.size() == 2) {
                song.LoopMs = int(ParseNumber(words[1], head));
                if (song.LoopMs <= 0 || song.LoopMs > 600000) {
                    throw ContentError("loop-ms out of range");
                }
            } else if (head == "beats" && words.size() == 2) {
                song.Beats = int(ParseNumber(words[1], head));
                if (song.Beats < 1 || song.Beats > 16 || !song.Parts.empty()) {
                    throw ContentError("beats 1..16 expected, before the first part");
                }
            } else if (head == "peak" && words.size() == 2) {
                song.Peak = std::clamp(ParseNumber(words[1], head), 0.05, 0.99);
            } else if (head == "instrument" && words.size() >= 3) {
                // An instrument line with a name already seen adds another voice layer to it, and
                // its instrument-level settings overwrite the earlier ones.
                Instrument& instrument = song.Instruments[words[1]];
                Voice layer;
                if (!ParseWave(words[2], layer.Shape)) {
                    throw ContentError("unknown wave \"" + words[2] + "\"");
                }
                for (size_t i = 3; i < words.size(); ++i) {
                    const size_t eq = words[i].find('=');
                    if (eq == std::string::npos) {
                        throw ContentError("expected key=value, got \"" + words[i] + "\"");
                    }
                    const std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
                    if (!ApplyInstrumentSetting(instrument, key, value) && !ApplyVoiceSetting(layer, key, value)) {
                        throw ContentError("unknown setting \"" + key + "\"");
                    }
                }
                instrument.Layers.push_back(layer);
            } else if (head == "part" && words.size() == 2) {
                if (song.Parts.count(words[1])) {
                    throw ContentError("part \"" + words[1] + "\" given twice");
                }
                // The part's tracks come on the lines after this one, until the next "part" line.
                part = &song.Parts[words[1]];
            } else if (head == "play" && words.size() >= 2) {
                // Several play lines append to one order. "loop" marks the position of the next
                // part named, so "play intro loop main" gives LoopIndex 1.
                for (size_t i = 1; i < words.size(); ++i) {
                    if (words[i] == "loop") {
                        if (song.LoopIndex >= 0) {
                            throw ContentError("\"loop\" given twice");
                        }
                        song.LoopIndex = int(song.Order.size());
                    } else {
                        song.Order.push_back(words[i]);
                    }
                }
            } else {
                throw ContentError("cannot read \"" + head + "\" here");
            }
        } catch (const ContentError& error) {
            throw ContentError(source + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    // Every part must be non-empty and end on a bar line, so each part start, and with it the loop
    // tick, falls on a whole bar.
    const int barTicks = song.Beats * TicksPerQuarter;
    for (auto& [name, p] : song.Parts) {
        for (auto& [track, parser] : p.Tracks) {
            p.Length = std::max(p.Length, parser->Tick);
        }
        if (p.Length == 0 || p.Length % barTicks != 0) {
            throw ContentError(source + ": part \"" + name + "\" does not fill whole bars");
        }
    }
    if (song.Order.empty()) {
        throw ContentError(source + ": no \"play\" line");
    }
    for (const std::string& name : song.Order) {
        if (!song.Parts.count(name)) {
            throw ContentError(source + ": no part named \"" + name + "\"");
        }
    }
    return song;
}

// Sample position of a tick: exact integer arithmetic, so every bar of a song starts on the same sample however
// often the song is rendered.
struct Timing {
    int64_t Numerator = 1; // samples per bar = Numerator / Denominator
    int64_t Denominator = 1;
    int BarTicks = TicksPerWhole;
    int64_t Sample(int64_t tick) const { return tick * Numerator / (Denominator * BarTicks); }
};

// Feedback delay: echo[n] = x[n - delay] + feedback * echo[n - delay], added at `wet`. Works in place with a ring of
// the last `delay` input and echo samples.
void ApplyEcho(std::vector<float>& samples, int64_t delay, double feedback, double wet) {
    if (delay <= 0 || wet <= 0.0) {
        return;
    }
    // Slot n % d holds what sample n - d left there; it is read before being overwritten, so with
    // delay 3, sample 5 reads sample 2's input and echo. The first d samples read zeros, and each
    // repeat is scaled again by feedback.
    const size_t d = size_t(delay);
    std::vector<float> input(d, 0.0f), echo(d, 0.0f);
    for (size_t n = 0; n < samples.size(); ++n) {
        const size_t slot = n % d;
        const float delayed = float(input[slot] + feedback * echo[slot]);
        input[slot] = samples[n];
        echo[slot] = delayed;
        samples[n] += float(wet * delayed);
    }
}

} // namespace

// Loop starts in milliseconds for song ids 1 and 4; every other id gives 0 and plays once.
int SongLoopStartMs(int id) {
    switch (id) {
    case 1:
        return 22000;
    case 4:
        return 12000;
    default:
        return 0;
    }
}

RenderedSong RenderSong(const std::string& text, const std::string& source, int expectedLoopMs) {
    const Song song = ParseSong(text, source);
    // The song's loop-ms must equal expectedLoopMs; 0 on both sides means a song that plays once.
    if (song.LoopMs != expectedLoopMs) {
        throw ContentError(source + ": the game loops this song from " + std::to_string(expectedLoopMs) +
                           " ms (0: no loop), the song says " + std::to_string(song.LoopMs));
    }
    Timing timing;
    timing.BarTicks = song.Beats * TicksPerQuarter;
    std::vector<int64_t> partStart;
    int64_t total = 0;
    // Parts play end to end in Order, and partStart holds each entry's first tick.
    for (const std::string& name : song.Order) {
        partStart.push_back(total);
        total += song.Parts.at(name).Length;
    }
    int64_t loopTick = -1;
    if (song.LoopMs > 0) {
        if (song.LoopIndex <= 0 || song.LoopIndex >= int(song.Order.size())) {
            throw ContentError(source + ": a looping song needs parts before and after \"loop\"");
        }
        loopTick = partStart[size_t(song.LoopIndex)];
        // A looping song takes its tempo from the loop point: the bars before it last exactly
        // LoopMs at 441/10 samples per millisecond, and bpm plays no part. For example, loop-ms
        // 12000 after 4 bars of 192 ticks gives loopTick 768, Numerator 5292000, Denominator 40,
        // and Sample(768) = 529200. LoopIndex above 0 keeps the denominator non-zero.
        timing.Numerator = int64_t(song.LoopMs) * 441;
        timing.Denominator = 10 * (loopTick / timing.BarTicks);
    } else {
        if (song.LoopIndex >= 0 || song.Bpm <= 0.0) {
            throw ContentError(source + ": a song that plays once needs a bpm and no \"loop\"");
        }
        // A song that plays once gets SampleRate * 60 * Beats / Bpm samples per bar, with bpm kept
        // to three decimals. At 120 bpm and 4 beats that is two seconds of samples per bar.
        timing.Numerator = int64_t(SampleRate) * 60 * song.Beats * 1000;
        timing.Denominator = std::llround(song.Bpm * 1000.0);
    }
    const int64_t end = timing.Sample(total);
    const size_t tail = size_t(4 * SampleRate); // releases and echoes after the last note
    std::vector<float> mix(size_t(end) + tail, 0.0f);
    std::vector<float> own;
    // Instruments render in name order, each across every part in play order.
    for (const auto& [name, instrument] : song.Instruments) {
        // Only an instrument with an echo needs a buffer of its own; the others go straight into the mix.
        const bool echo = instrument.EchoWet > 0.0;
        if (echo) {
            own.assign(mix.size(), 0.0f);
        }
        std::vector<float>& track = echo ? own : mix;
        bool used = false;
        for (size_t i = 0; i < song.Order.size(); ++i) {
            const Part& part = song.Parts.at(song.Order[i]);
            const auto found = part.Tracks.find(name);
            if (found == part.Tracks.end()) {
                continue;
            }
            for (const NoteEvent& note : found->second->Notes) {
                const int64_t tick = partStart[i] + note.Tick;
                const int64_t start = timing.Sample(tick);
                const double gateFraction = note.Gate > 0.0 ? note.Gate : instrument.Gate;
                // gateEnd is the note's start plus its length in samples times the gate fraction,
                // rounded. The voice's gate in seconds is that span, at least 5 ms, unless the
                // instrument has a fixed hold.
                const int64_t gateEnd =
                    timing.Sample(tick) +
                    int64_t(std::llround(double(timing.Sample(tick + note.Length) - start) * gateFraction));
                const double gate =
                    instrument.Hold > 0.0 ? instrument.Hold : std::max(double(gateEnd - start) / SampleRate, 0.005);
                for (const Voice& layer : instrument.Layers) {
                    // Each layer is copied so the note's pitch can be set without changing the
                    // instrument; a fixed-pitch layer keeps its own frequency.
                    Voice voice = layer;
                    if (!voice.FixedPitch) {
                        voice.Freq = MidiToHertz(note.Midi);
                        voice.FreqEnd = -1.0;
                    }
                    RenderVoice(voice, 1.0, gate, note.Velocity, track, start);
                }
                used = true;
            }
        }
        // An echoing instrument with no notes never adds its buffer to the mix.
        if (!used || !echo) {
            continue;
        }
        // Ticks become samples by the same ratio Timing::Sample uses: 48 ticks at 132300 samples
        // per 192-tick bar is 33075 samples.
        const int64_t delay = instrument.EchoTicks * timing.Numerator / (timing.Denominator * timing.BarTicks);
        ApplyEcho(own, delay, instrument.EchoFeedback, instrument.EchoWet);
        for (size_t n = 0; n < mix.size(); ++n) {
            mix[n] += own[n];
        }
    }
    NormalizePeak(mix, song.Peak);

    RenderedSong rendered;
    if (loopTick >= 0) {
        // Playback jumps from the end back to the loop start; that is seamless when the samples just before the
        // end are those just before the loop start (then the jump sounds like the first pass did).
        const int64_t loop = timing.Sample(loopTick);
        // The compared window is one bar of samples, capped at the loop start.
        const int64_t window = std::min<int64_t>(loop, timing.Sample(timing.BarTicks));
        float worst = 0.0f;
        for (int64_t i = 0; i < window; ++i) {
            worst = std::max(worst, std::abs(mix[size_t(loop - window + i)] - mix[size_t(end - window + i)]));
        }
        // The largest absolute difference across the window must not exceed 0.001.
        if (worst > 1e-3f) {
            throw ContentError(source + ": the song's last bar does not sound like the bar before the loop start, "
                                        "so the loop would jump audibly");
        }
        // Cutting at end drops the four-second tail, so releases and echoes past the last bar are
        // not kept.
        mix.resize(size_t(end));
        rendered.LoopStartSample = loop;
    } else {
        // A one-shot song drops trailing samples quieter than 0.001 and keeps at least one sample.
        // It then fades the last SampleRate / 50 samples linearly, down to 0 on the final sample.
        size_t last = mix.size();
        while (last > 0 && std::abs(mix[last - 1]) < 1e-3f) {
            --last;
        }
        mix.resize(std::max<size_t>(last, 1));
        const size_t fade = std::min<size_t>(mix.size(), SampleRate / 50);
        for (size_t i = 0; i < fade; ++i) {
            mix[mix.size() - 1 - i] *= float(i) / float(fade);
        }
    }
    rendered.Samples = std::move(mix);
    return rendered;
}

// One job per song id from 1 to 5, each reading assets/bgm/ID.txt and writing bgm/ID.ogg. Each
// job's loop length comes from SongLoopStartMs, and its stream serial comes from SerialFor on the
// output name.
void AddMusicJobs(const std::filesystem::path& assets, JobList& jobs) {
    for (int id = 1; id <= 5; ++id) {
        const std::filesystem::path source = assets / "bgm" / (std::to_string(id) + ".txt");
        const std::string output = "bgm/" + std::to_string(id) + ".ogg";
        jobs.push_back({output, [source, output, id] {
                            const RenderedSong song =
                                RenderSong(ReadTextSource(source), source.filename().string(), SongLoopStartMs(id));
                            return std::vector<OutputFile>{{output, EncodeVorbis(song.Samples, SampleRate, SongQuality,
                                                                                 SerialFor(output.c_str()))}};
                        }});
    }
}

} // namespace content
