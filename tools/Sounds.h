// The sound effects: each is a recipe of synth voices in assets/se/NAME.txt, rendered and written as
// "se/NAME.ogg" (Ogg Vorbis, mono, 44100 Hz).
//
// Recipe lines:
//   peak 0.8                       loudest sample after rendering (default 0.7: lossy coding of
//                                  square waves overshoots, and the decoded sound must not clip)
//   voice WAVE at=MS len=MS KEY=VALUE...
// WAVE is pulse (or square), triangle, saw, sine or noise; `at` is the start and `len` how long the voice is held
// before its release (`r`). Other keys are the voice settings of Synth.h (f, f2, sweep, duty, a, d, s, r, vol,
// vib, vibrate, arp, arpstep, trem, tremrate, lp/bp/hp, cut2, q, seed, detune).
#pragma once

#include <string>
#include <vector>

namespace content {

// The effect names in the order of their ids (0 select ... 15 cursor).
extern const char* const SoundEffectNames[16];

// Renders a recipe to samples at SampleRate; `source` names the recipe in error messages.
std::vector<float> RenderSoundRecipe(const std::string& text, const std::string& source);

} // namespace content
