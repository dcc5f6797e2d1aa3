// Decoding of sound files into 16-bit stereo at the mixer's rate. Ogg Vorbis and Ogg Opus are told apart by
// the first packet of the stream, not by the file name. Sounds are decoded whole: effects are short, and so
// are the songs, and a sound in memory can loop sample-exactly and continue from anywhere.
#include "platform/System.h"

#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Longer than any song; a file claiming more is not trusted with the memory.
constexpr int64_t MaxSeconds = 15 * 60;

struct MemoryReader {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
};

size_t ReadMemory(void* buffer, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0)
        return 0;
    size_t wanted = std::min(count, (reader->Size - reader->Position) / size);
    memcpy(buffer, reader->Data + reader->Position, wanted * size);
    reader->Position += wanted * size;
    return wanted;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? ogg_int64_t(reader->Position)
                                            : ogg_int64_t(reader->Size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(reader->Size))
        return -1;
    reader->Position = size_t(target);
    return 0;
}

long TellMemory(void* source) {
    return long(static_cast<MemoryReader*>(source)->Position);
}

// Interleaved 16-bit stereo at the file's own rate.
struct SourceSound {
    std::vector<int16_t> Samples;
    int Rate = 0;
    int64_t Frames() const { return int64_t(Samples.size() / 2); }
    // The length the stream announces, when it is believable: the samples are written once into memory taken
    // once, since fresh pages are what a long song costs most to decode.
    void Reserve(int64_t frames, int64_t limit) {
        if (frames > 0 && frames <= limit)
            Samples.reserve(size_t(frames) * 2);
    }
    void Append(float left, float right) {
        Samples.push_back(ToSample(left));
        Samples.push_back(ToSample(right));
    }
    static int16_t ToSample(float value) { return int16_t(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f)); }
};

bool DecodeVorbis(const uint8_t* data, size_t size, SourceSound* out) {
    MemoryReader reader{data, size, 0};
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return false;
    vorbis_info* info = ov_info(&file, -1);
    bool ok = info && info->rate > 0 && info->rate <= 384000 && info->channels > 0;
    if (ok)
        out->Rate = int(info->rate);
    int64_t limit = int64_t(out->Rate) * MaxSeconds;
    if (ok)
        out->Reserve(ov_pcm_total(&file, -1), limit);
    while (ok) {
        float** pcm = nullptr;
        int link = 0;
        long frames = ov_read_float(&file, &pcm, 4096, &link);
        if (frames == 0)
            break;
        if (frames == OV_HOLE)
            continue;
        if (frames < 0) {
            ok = false;
            break;
        }
        // A chained stream must keep one rate; its channel count may change between links.
        vorbis_info* linkInfo = ov_info(&file, link);
        if (!linkInfo || linkInfo->rate != out->Rate || linkInfo->channels <= 0 || out->Frames() + frames > limit) {
            ok = false;
            break;
        }
        // Mono plays on both sides; wider streams keep their first two channels.
        const float* left = pcm[0];
        const float* right = linkInfo->channels > 1 ? pcm[1] : pcm[0];
        for (long i = 0; i < frames; ++i)
            out->Append(left[i], right[i]);
    }
    ov_clear(&file);
    return ok;
}

bool DecodeOpus(const uint8_t* data, size_t size, SourceSound* out) {
    int error = 0;
    OggOpusFile* file = op_open_memory(data, size, &error);
    if (!file)
        return false;
    out->Rate = 48000; // opusfile always decodes at 48 kHz
    int64_t limit = int64_t(out->Rate) * MaxSeconds;
    out->Reserve(op_pcm_total(file, -1), limit);
    bool ok = true;
    std::vector<float> buffer(2 * 5760);
    for (;;) {
        int frames = op_read_float_stereo(file, buffer.data(), int(buffer.size()));
        if (frames == 0)
            break;
        if (frames == OP_HOLE)
            continue;
        if (frames < 0 || out->Frames() + frames > limit) {
            ok = false;
            break;
        }
        for (int i = 0; i < frames; ++i)
            out->Append(buffer[size_t(i) * 2], buffer[size_t(i) * 2 + 1]);
    }
    op_free(file);
    return ok;
}

// Catmull-Rom interpolation: cheap, and far cleaner than linear for the odd ratio from 48 kHz to 44.1 kHz.
std::vector<int16_t> Resample(const SourceSound& in, int rate) {
    int64_t inFrames = in.Frames();
    int64_t outFrames = inFrames * rate / in.Rate;
    std::vector<int16_t> out(size_t(outFrames) * 2);
    auto at = [&](int64_t frame, int channel) {
        frame = std::clamp<int64_t>(frame, 0, inFrames - 1);
        return float(in.Samples[size_t(frame) * 2 + size_t(channel)]) / 32767.0f;
    };
    for (int64_t i = 0; i < outFrames; ++i) {
        // Exact integer position of the output frame in input frames, so long sounds do not drift.
        int64_t numerator = i * in.Rate;
        int64_t base = numerator / rate;
        float t = float(numerator % rate) / float(rate);
        for (int c = 0; c < 2; ++c) {
            float p0 = at(base - 1, c), p1 = at(base, c), p2 = at(base + 1, c), p3 = at(base + 2, c);
            float value =
                p1 +
                0.5f * t * (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
            out[size_t(i) * 2 + size_t(c)] = SourceSound::ToSample(value);
        }
    }
    return out;
}

} // namespace

bool IsOggOpus(const uint8_t* data, size_t size) {
    // The first page of an Ogg Opus stream carries exactly one packet, the "OpusHead" identification header.
    if (size < 27 || memcmp(data, "OggS", 4) != 0)
        return false;
    size_t segments = data[26];
    size_t packet = 27 + segments;
    return size >= packet + 8 && memcmp(data + packet, "OpusHead", 8) == 0;
}

bool DecodeSound(const uint8_t* data, size_t size, int rate, DecodedSound* out) {
    SourceSound decoded;
    bool ok = IsOggOpus(data, size) ? DecodeOpus(data, size, &decoded) : DecodeVorbis(data, size, &decoded);
    if (!ok)
        return false;
    out->Samples = decoded.Rate == rate || decoded.Frames() == 0 ? std::move(decoded.Samples) : Resample(decoded, rate);
    out->Frames = int64_t(out->Samples.size() / 2);
    return true;
}
