// The mixer: every sound handle holds its decoded samples and a few voices (play buffers). One SDL audio
// device pulls the mix in the real game; a headless run, or a machine without sound, moves the same voices on
// by one frame's worth of samples at each presented frame. Positions, loops and voices are the same code in
// both cases, so what a test sees is what the player hears.
//
// A short sound (an effect) is decoded whole when it is loaded. A longer one (a song) would stall the frame that
// starts it, so it is decoded by a thread of its own a few seconds ahead of the furthest voice, into memory that
// keeps what was decoded: a loop goes back to samples already there, sample-exact, and so does a restart or a
// continue. Its length is the one the stream announces, known before a sample is decoded.
#include "platform/Headless.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/System.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr int MixRate = 44100;
constexpr int MaxVoices = 8;
constexpr long MaxFileBytes = 64L << 20;
constexpr int64_t StreamedAfterFrames = 2 * MixRate; // longer sounds are decoded while they play
constexpr int64_t DecodeAheadFrames = 3 * MixRate;
constexpr int64_t DecodePiece = 8192;

// A sound's samples at the mix rate, interleaved 16-bit stereo. Written once, in order, and never moved: every
// frame below Ready() can be read without a lock while the decoder goes on behind it.
class SoundSamples {
public:
    explicit SoundSamples(DecodedSound&& whole) : Frames(whole.Frames), Whole(std::move(whole.Samples)) {
        Data = Whole.data();
        ReadyFrames.store(Frames);
    }
    SoundSamples(std::unique_ptr<SoundDecoder> decoder, int64_t frames)
        : Frames(frames), Streamed(new int16_t[size_t(frames) * 2]), Decoder(std::move(decoder)) {
        Data = Streamed.get();
        Wanted = DecodeAheadFrames;
        Worker = std::thread([this] { DecodeAhead(); });
    }
    ~SoundSamples() {
        if (!Worker.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Quit = true;
        }
        Wake.notify_one();
        Worker.join();
    }
    SoundSamples(const SoundSamples&) = delete;
    SoundSamples& operator=(const SoundSamples&) = delete;

    const int64_t Frames;
    const int16_t* Samples() const { return Data; }
    int64_t Ready() const { return ReadyFrames.load(std::memory_order_acquire); }
    // A voice will soon play up to this frame.
    void WantUpTo(int64_t frame) {
        if (!Worker.joinable() || frame <= WantedHint.load(std::memory_order_relaxed))
            return;
        WantedHint.store(frame, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Wanted = std::max(Wanted, frame);
        }
        Wake.notify_one();
    }

private:
    void DecodeAhead() {
        std::unique_lock<std::mutex> lock(Mutex);
        for (int64_t ready = 0; !Quit && ready < Frames;) {
            if (ready >= Wanted) {
                Wake.wait(lock);
                continue;
            }
            lock.unlock();
            int16_t* at = Streamed.get() + ready * 2;
            int64_t n = Decoder->Read(at, std::min(DecodePiece, Frames - ready));
            if (n <= 0) {
                // The stream ended before the length it announced, or broke: the rest is silence.
                n = Frames - ready;
                std::fill(at, at + n * 2, int16_t(0));
            }
            ready += n;
            ReadyFrames.store(ready, std::memory_order_release);
            lock.lock();
        }
        Decoder.reset();
    }

    const int16_t* Data = nullptr;
    std::vector<int16_t> Whole;
    std::unique_ptr<int16_t[]> Streamed;
    std::atomic<int64_t> ReadyFrames{0};

    std::unique_ptr<SoundDecoder> Decoder; // the decoding thread's alone once it runs
    std::mutex Mutex;
    std::condition_variable Wake;
    int64_t Wanted = 0; // guarded by Mutex
    bool Quit = false;  // guarded by Mutex
    std::atomic<int64_t> WantedHint{0};
    std::thread Worker;
};

struct Voice {
    int64_t Position = 0;
    bool Playing = false;
    bool Loop = false;
    int Volume = 255;
    uint64_t StartOrder = 0;
    // Started, but not heard before the frame that started it is presented: by then the game has set the
    // volume it wants (the music fade runs after everything else), so a new song never blips at full volume.
    bool Cued = false;
};

struct Sound {
    std::unique_ptr<SoundSamples> Data;
    int64_t LoopStart = 0;
    int Volume = 255;
    int NextPlayVolume = -1;
    std::vector<Voice> Voices;
    int Current = 0; // the voice started last: the one a continue resumes
};

// Ordered by handle, so the mix adds voices in the same order every time.
std::map<int, Sound> sounds;
uint64_t startCounter = 0;
SDL_AudioDeviceID device = 0;

// Holds the device's lock while the game changes what the callback reads.
class AudioLock {
public:
    AudioLock() {
        if (device)
            SDL_LockAudioDevice(device);
    }
    ~AudioLock() {
        if (device)
            SDL_UnlockAudioDevice(device);
    }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

Sound* FindSound(int handle) {
    auto it = sounds.find(handle);
    return it == sounds.end() ? nullptr : &it->second;
}

int ClampVolume(int volume) {
    return std::clamp(volume, 0, 255);
}

const std::array<float, 256>& AmplitudeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t;
        for (int v = 0; v < 256; ++v)
            t[size_t(v)] = float(VolumeToAmplitude(v));
        return t;
    }();
    return table;
}

int64_t LoopRestart(const Sound& sound) {
    return sound.LoopStart < sound.Data->Frames ? sound.LoopStart : 0;
}

// Moves one voice on by `frames`, adding what it plays to `out` when there is an output. A voice that plays its
// last sample is finished (or back at its loop start sample) at once, so what the game asks between two mixes
// is already true.
void MixVoice(const Sound& sound, Voice& voice, float* out, int frames) {
    SoundSamples& data = *sound.Data;
    if (data.Frames == 0) {
        voice.Playing = false;
        return;
    }
    data.WantUpTo(voice.Position + frames + DecodeAheadFrames);
    float gain = AmplitudeTable()[voice.Volume] / 32768.0f;
    int done = 0;
    while (done < frames && voice.Playing) {
        int64_t chunk = std::min<int64_t>(frames - done, data.Frames - voice.Position);
        if (out) {
            // What the decoder has not reached yet plays as silence; the voice keeps time all the same.
            const int64_t audible = std::clamp<int64_t>(data.Ready() - voice.Position, 0, chunk);
            const int16_t* in = data.Samples() + voice.Position * 2;
            float* dest = out + done * 2;
            for (int64_t i = 0; i < audible * 2; ++i)
                dest[i] += float(in[i]) * gain;
        }
        voice.Position += chunk;
        done += int(chunk);
        if (voice.Position >= data.Frames) {
            if (voice.Loop) {
                voice.Position = LoopRestart(sound);
            } else {
                voice.Position = data.Frames;
                voice.Playing = false;
            }
        }
    }
}

void AudioCallback(void*, Uint8* stream, int bytes) {
    MixSoundFrames(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

// Whether a voice at this position has anything left to play.
bool HasSoundLeft(const Sound& sound, const Voice& voice) {
    if (sound.Data->Frames == 0)
        return false;
    return voice.Loop || voice.Position < sound.Data->Frames;
}

} // namespace

double VolumeToAmplitude(int volume) {
    // 50 * log10(v / 255) dB, never below -100 dB.
    double v = std::clamp(volume, 0, 255) / 255.0;
    return std::max(std::pow(v, 2.5), 1e-5);
}

void MixSoundFrames(float* out, int frames) {
    if (frames <= 0)
        return;
    if (out)
        std::fill(out, out + frames * 2, 0.0f);
    for (auto& [handle, sound] : sounds)
        for (Voice& voice : sound.Voices)
            if (voice.Playing && !voice.Cued)
                MixVoice(sound, voice, out, frames);
    if (out)
        for (int i = 0; i < frames * 2; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool AudioOpenDevice() {
    if (device)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{};
    want.freq = MixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware wants, so the mixer always works at 44.1 kHz stereo float.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioCloseDevice() {
    if (!device)
        return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDeviceIsOpen() {
    return device != 0;
}

void AudioReleaseCuedVoices() {
    AudioLock lock;
    for (auto& [handle, sound] : sounds)
        for (Voice& voice : sound.Voices)
            voice.Cued = false;
}

void AudioAdvanceOneFrame() {
    AudioLock lock;
    MixSoundFrames(nullptr, MixRate / 60);
}

void ReleaseAllSounds() {
    std::vector<std::unique_ptr<SoundSamples>> released; // freed after the lock is let go, their decoders stopped
    AudioLock lock;
    for (auto& [handle, sound] : sounds)
        released.push_back(std::move(sound.Data));
    sounds.clear();
}

int LoadSound(const char* path, int buffers) {
    if (!IsSafeDataPath(path)) {
        ReportDataFileProblem(path, "not a path inside the data folder");
        return -1;
    }
    HeadlessChargeLoad();
    // The decoder reads the file itself; a named pipe or a folder in its place is missing, and is never waited on.
    const char* why = nullptr;
    FILE* probe = OpenRegularFile(path, &why);
    if (!probe) {
        ReportDataFileProblem(path, why);
        return -1;
    }
    fclose(probe);
    auto decoder = std::make_unique<SoundDecoder>();
    if (!decoder->OpenFile(path, MaxFileBytes, MixRate)) {
        ReportDataFileProblem(path, "not an Ogg Vorbis or Ogg Opus sound that can be decoded");
        return -1;
    }
    std::unique_ptr<SoundSamples> data;
    const int64_t announced = decoder->AnnouncedFrames();
    if (announced > StreamedAfterFrames) {
        data = std::make_unique<SoundSamples>(std::move(decoder), announced);
    } else {
        DecodedSound whole;
        if (!DecodeToEnd(*decoder, &whole)) {
            ReportDataFileProblem(path, "not an Ogg Vorbis or Ogg Opus sound that can be decoded");
            return -1;
        }
        data = std::make_unique<SoundSamples>(std::move(whole));
    }
    Sound sound;
    sound.Data = std::move(data);
    sound.Voices.resize(size_t(std::clamp(buffers, 1, MaxVoices)));
    int handle = AllocateHandle();
    AudioLock lock;
    sounds.emplace(handle, std::move(sound));
    return handle;
}

bool ReleaseSound(int handle) {
    std::unique_ptr<SoundSamples> data; // freed after the lock is let go, its decoder stopped
    AudioLock lock;
    auto it = sounds.find(handle);
    if (it == sounds.end())
        return false;
    data = std::move(it->second.Data);
    sounds.erase(it);
    return true;
}

int StartSoundPlayback(int handle, int type, int fromStart) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound)
        return -1;
    int volume = sound->NextPlayVolume >= 0 ? sound->NextPlayVolume : sound->Volume;
    sound->NextPlayVolume = -1; // spent by this attempt whether or not anything plays
    if (fromStart) {
        // A free voice if there is one, else the one started longest ago; with one voice a new play restarts it.
        int chosen = 0;
        for (int i = 0; i < int(sound->Voices.size()); ++i) {
            const Voice& v = sound->Voices[i];
            const Voice& best = sound->Voices[chosen];
            if (best.Playing && (!v.Playing || v.StartOrder < best.StartOrder))
                chosen = i;
        }
        sound->Current = chosen;
        sound->Voices[chosen].Position = 0;
    }
    Voice& voice = sound->Voices[sound->Current];
    bool wasPlaying = voice.Playing && !fromStart;
    voice.Loop = type == PlayLoop;
    voice.Volume = volume;
    voice.StartOrder = ++startCounter;
    voice.Cued = voice.Cued || !wasPlaying;
    // Continuing a single play that already reached its end plays nothing.
    voice.Playing = HasSoundLeft(*sound, voice);
    return 0;
}

int StopSoundPlayback(int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound)
        return -1;
    for (Voice& voice : sound->Voices)
        voice.Playing = false;
    return 0;
}

int IsSoundPlaying(int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound)
        return 0;
    for (const Voice& voice : sound->Voices)
        if (voice.Playing)
            return 1;
    return 0;
}

int SetSoundVolume(int volume, int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound)
        return -1;
    sound->Volume = ClampVolume(volume);
    for (Voice& voice : sound->Voices)
        voice.Volume = sound->Volume;
    return 0;
}

int SetNextPlayVolume(int volume, int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound)
        return -1;
    sound->NextPlayVolume = ClampVolume(volume);
    return 0;
}

int SetSoundLoopStart(int64_t milliseconds, int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound || milliseconds < 0)
        return -1;
    // Past the end of the sound there is nothing to loop to; the division keeps the product from overflowing.
    int64_t frames = sound->Data->Frames;
    if (milliseconds > frames * 1000 / MixRate + 1)
        return -1;
    int64_t start = milliseconds * MixRate / 1000;
    if (start >= frames)
        return -1;
    sound->LoopStart = start;
    return 0;
}

int64_t HeadlessSoundPosition(int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    return sound ? sound->Voices[sound->Current].Position : -1;
}

int HeadlessSoundVolume(int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound)
        return -1;
    const Voice& voice = sound->Voices[sound->Current];
    return voice.Playing ? voice.Volume : sound->Volume;
}

int HeadlessSoundRate(int handle) {
    AudioLock lock;
    return FindSound(handle) ? MixRate : -1;
}

int64_t HeadlessSoundLength(int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    return sound ? sound->Data->Frames : -1;
}

int64_t HeadlessSoundDecoded(int handle) {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    return sound ? sound->Data->Ready() : -1;
}
