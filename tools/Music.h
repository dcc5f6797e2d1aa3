// The songs: each is written in assets/bgm/N.txt in a compact note format, rendered by the synthesizer and written
// as "bgm/N.ogg" (Ogg Vorbis, mono, 44100 Hz).
//
// Song lines:
//   bpm 132                  tempo of a song that plays once
//   loop-ms 22000            a looping song: where the loop starts; the tempo follows from the bars before it
//   beats 4                  quarter notes per bar (default 4)
//   peak 0.8                 loudest sample (default 0.8)
//   instrument NAME WAVE KEY=VALUE...   one layer of an instrument (repeat the line to stack layers). Besides the
//                            voice settings of Synth.h: gate (held part of each note, 0..1), hold (ms, a fixed
//                            hold whatever the note's length, for drums), echo (delay in ticks, 48 per quarter),
//                            fb (echo feedback) and wet (echo level). A layer with f= keeps its own pitch.
//   part NAME                starts a part; the lines after it are tracks of that part:
//   NAME: NOTES              notes for the instrument NAME (several lines add up)
//   play A B loop C D        the order of the parts; "loop" marks the loop start of a looping song
//
// Notes: c d e f g a b, then + or # (sharp) or - (flat), then a length (1 2 4 8 16 32, 3 6 12 24 for triplets,
// dots allowed); r rest; x a hit (for instruments with their own pitch); ^LEN ties more length on; {c e g}4 a
// chord; o4 octave, < and > octave down and up; l8 default length; v0..v15 volume; q1..q8 held eighths of each
// note; [ ... ]3 repeats (within one line); | asserts a bar line. A part's tracks must fill whole bars.
//
// A looping song must end the way the bars before its loop start end (in practice: the same last bars), so the
// jump from its end back to the loop start is seamless; the tool refuses a song whose end does not match.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct RenderedSong {
    std::vector<float> Samples;
    int64_t LoopStartSample = -1; // -1: plays once
};

// Renders a song; `source` names it in error messages. `expectedLoopMs` is the loop start the game uses for this
// song (0: the song plays once); the song's own header must agree.
RenderedSong RenderSong(const std::string& text, const std::string& source, int expectedLoopMs);

// The loop start of each song id as the game's music table has it (0: no loop), ids 1..5.
int SongLoopStartMs(int id);

} // namespace content
