// Decoding of sound files into 16-bit stereo at the mixer's rate. Ogg Vorbis and Ogg Opus are told apart by the
// first packet of the stream, not by the file name. The decoder works a piece at a time, so a song can be decoded
// while it plays; decoding a short sound whole is the same decoder run to its end.
#include "platform/System.h"

#include <fcntl.h>
#include <opusfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Longer than any song; a file claiming more is not trusted with the memory.
constexpr int64_t MaxSeconds = 15 * 60;

// Where a decoder's bytes come from: memory, or a file read a piece at a time as the codec asks for them (a file
// that shrinks meanwhile only ends sooner).
struct ByteSource {
    const uint8_t* Data = nullptr;
    int File = -1;
    size_t Size = 0;
    size_t Position = 0;

    size_t Read(void* buffer, size_t bytes) {
        bytes = std::min(bytes, Size - Position);
        size_t done = 0;
        if (Data) {
            memcpy(buffer, Data + Position, bytes);
            done = bytes;
        }
        while (!Data && done < bytes) {
            const ssize_t n = pread(File, static_cast<uint8_t*>(buffer) + done, bytes - done, off_t(Position + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        Position += done;
        return done;
    }
    int Seek(int64_t offset, int whence) {
        const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(Position) : int64_t(Size);
        const int64_t target = base + offset;
        if (target < 0 || target > int64_t(Size))
            return -1;
        Position = size_t(target);
        return 0;
    }
};

size_t VorbisRead(void* buffer, size_t size, size_t count, void* source) {
    auto* bytes = static_cast<ByteSource*>(source);
    if (size == 0)
        return 0;
    return bytes->Read(buffer, std::min(count, (bytes->Size - bytes->Position) / size) * size) / size;
}
int VorbisSeek(void* source, ogg_int64_t offset, int whence) {
    return static_cast<ByteSource*>(source)->Seek(offset, whence);
}
long VorbisTell(void* source) {
    return long(static_cast<ByteSource*>(source)->Position);
}
int OpusRead(void* source, unsigned char* buffer, int bytes) {
    return bytes <= 0 ? 0 : int(static_cast<ByteSource*>(source)->Read(buffer, size_t(bytes)));
}
int OpusSeek(void* source, opus_int64 offset, int whence) {
    return static_cast<ByteSource*>(source)->Seek(offset, whence);
}
opus_int64 OpusTell(void* source) {
    return opus_int64(static_cast<ByteSource*>(source)->Position);
}

int16_t ToSample(float value) {
    return int16_t(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

// The file's own frames (interleaved 16-bit stereo at its own rate) come in blocks as the codec gives them; they
// are held only until the output has used them.
struct SoundDecoder::Stream {
    std::vector<uint8_t> Bytes; // when the bytes were handed over whole
    ByteSource Source;
    bool Opus = false;
    OggVorbis_File Vorbis{};
    OggOpusFile* OpusFile = nullptr;
    bool Opened = false;

    int Rate = 0;       // the file's
    int OutRate = 0;    // the mixer's
    int64_t Limit = 0;  // most frames believed at the file's rate
    int64_t Total = -1; // frames the file announces at its own rate

    std::vector<int16_t> In; // frames InStart, InStart + 1, ... of the file
    int64_t InStart = 0;
    bool Ended = false;
    bool Broken = false;
    int64_t Next = 0; // the next output frame
    std::vector<float> OpusBuffer;

    ~Stream() {
        if (Opened) {
            if (Opus)
                op_free(OpusFile);
            else
                ov_clear(&Vorbis);
        }
        if (Source.File >= 0)
            close(Source.File);
    }

    int64_t InEnd() const { return InStart + int64_t(In.size() / 2); }

    bool Open() {
        // The first page of an Ogg Opus stream carries exactly one packet, the "OpusHead" identification header.
        uint8_t head[27 + 255 + 8];
        const size_t headSize = Source.Read(head, sizeof head);
        Source.Position = 0;
        Opus = IsOggOpus(head, headSize);
        if (Opus) {
            const OpusFileCallbacks callbacks{OpusRead, OpusSeek, OpusTell, nullptr};
            int error = 0;
            OpusFile = op_open_callbacks(&Source, &callbacks, nullptr, 0, &error);
            if (!OpusFile)
                return false;
            Opened = true;
            Rate = 48000; // opusfile always decodes at 48 kHz
            Total = op_pcm_total(OpusFile, -1);
            OpusBuffer.resize(2 * 5760);
        } else {
            ov_callbacks callbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};
            if (ov_open_callbacks(&Source, &Vorbis, nullptr, 0, callbacks) != 0)
                return false;
            Opened = true;
            vorbis_info* info = ov_info(&Vorbis, -1);
            if (!info || info->rate <= 0 || info->rate > 384000 || info->channels <= 0)
                return false;
            Rate = int(info->rate);
            Total = ov_pcm_total(&Vorbis, -1);
        }
        Limit = int64_t(Rate) * MaxSeconds;
        return true;
    }

    // One more block of the file's frames; false at its end or when it is broken.
    bool Fill() {
        if (Ended)
            return false;
        long frames = 0;
        do
            frames = Opus ? FillOpus() : FillVorbis();
        while (frames == (Opus ? OP_HOLE : OV_HOLE));
        if (frames < 0)
            Broken = true;
        if (frames <= 0)
            Ended = true;
        return frames > 0;
    }

    long FillOpus() {
        const int frames = op_read_float_stereo(OpusFile, OpusBuffer.data(), int(OpusBuffer.size()));
        if (frames <= 0)
            return frames;
        if (InEnd() + frames > Limit)
            return -1;
        for (int i = 0; i < frames; ++i) {
            In.push_back(ToSample(OpusBuffer[size_t(i) * 2]));
            In.push_back(ToSample(OpusBuffer[size_t(i) * 2 + 1]));
        }
        return frames;
    }

    long FillVorbis() {
        float** pcm = nullptr;
        int link = 0;
        const long frames = ov_read_float(&Vorbis, &pcm, 4096, &link);
        if (frames <= 0)
            return frames;
        // A chained stream must keep one rate; its channel count may change between links.
        vorbis_info* linkInfo = ov_info(&Vorbis, link);
        if (!linkInfo || linkInfo->rate != Rate || linkInfo->channels <= 0 || InEnd() + frames > Limit)
            return -1;
        // Mono plays on both sides; wider streams keep their first two channels.
        const float* left = pcm[0];
        const float* right = linkInfo->channels > 1 ? pcm[1] : pcm[0];
        for (long i = 0; i < frames; ++i) {
            In.push_back(ToSample(left[i]));
            In.push_back(ToSample(right[i]));
        }
        return frames;
    }

    // Drops the file's frames before `frame`, once enough have gathered to be worth moving the rest.
    void Forget(int64_t frame) {
        int64_t drop = std::min(frame, InEnd()) - InStart;
        if (drop < 16384)
            return;
        In.erase(In.begin(), In.begin() + drop * 2);
        InStart += drop;
    }

    float At(int64_t frame, int channel) const {
        frame = std::clamp<int64_t>(frame, 0, InEnd() - 1);
        return float(In[size_t(frame - InStart) * 2 + size_t(channel)]) / 32767.0f;
    }

    // Catmull-Rom interpolation: cheap, and far cleaner than linear for the odd ratio from 48 kHz to 44.1 kHz.
    // Output frame i needs the file's frames around i * Rate / OutRate, the last one repeated past the end; it is
    // made once those are in, so the pieces are exactly the samples the whole file gives.
    int64_t Resample(int16_t* out, int64_t maxFrames) {
        int64_t done = 0;
        while (done < maxFrames) {
            // Exact integer position of the output frame in input frames, so long sounds do not drift.
            const int64_t numerator = Next * Rate;
            const int64_t base = numerator / OutRate;
            if (!Ended && base + 2 >= InEnd()) {
                Forget(base - 1);
                Fill();
                continue;
            }
            if (Ended && Next >= InEnd() * OutRate / Rate)
                break;
            const float t = float(numerator % OutRate) / float(OutRate);
            for (int c = 0; c < 2; ++c) {
                float p0 = At(base - 1, c), p1 = At(base, c), p2 = At(base + 1, c), p3 = At(base + 2, c);
                float value =
                    p1 +
                    0.5f * t *
                        (p2 - p0 + t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
                out[done * 2 + c] = ToSample(value);
            }
            ++Next;
            ++done;
        }
        return done;
    }

    int64_t Copy(int16_t* out, int64_t maxFrames) {
        int64_t done = 0;
        while (done < maxFrames) {
            if (Next >= InEnd()) {
                In.clear();
                InStart = Next;
                if (!Fill())
                    break;
            }
            const int64_t n = std::min(maxFrames - done, InEnd() - Next);
            std::copy_n(In.data() + (Next - InStart) * 2, n * 2, out + done * 2);
            Next += n;
            done += n;
        }
        return done;
    }
};

SoundDecoder::SoundDecoder() = default;
SoundDecoder::~SoundDecoder() = default;

bool SoundDecoder::Open(std::vector<uint8_t> bytes, int rate) {
    Source = std::make_unique<Stream>();
    Source->Bytes = std::move(bytes);
    Source->Source.Data = Source->Bytes.data();
    Source->Source.Size = Source->Bytes.size();
    Source->OutRate = rate;
    if (rate > 0 && Source->Open())
        return true;
    Source.reset();
    return false;
}

bool SoundDecoder::OpenFile(const char* path, int64_t maxBytes, int rate) {
    Source = std::make_unique<Stream>();
    Source->OutRate = rate;
    ByteSource& file = Source->Source;
    file.File = open(path, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (file.File >= 0 && fstat(file.File, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        info.st_size <= maxBytes) {
        file.Size = size_t(info.st_size);
        if (rate > 0 && Source->Open())
            return true;
    }
    Source.reset();
    return false;
}

int64_t SoundDecoder::AnnouncedFrames() const {
    if (!Source || Source->Total < 0 || Source->Total > Source->Limit)
        return -1;
    return Source->Rate == Source->OutRate ? Source->Total : Source->Total * Source->OutRate / Source->Rate;
}

int64_t SoundDecoder::Read(int16_t* out, int64_t maxFrames) {
    if (!Source || maxFrames <= 0)
        return 0;
    Stream& s = *Source;
    const int64_t done = s.Rate == s.OutRate ? s.Copy(out, maxFrames) : s.Resample(out, maxFrames);
    return done == 0 && s.Broken ? -1 : done;
}

bool IsOggOpus(const uint8_t* data, size_t size) {
    // The first page of an Ogg Opus stream carries exactly one packet, the "OpusHead" identification header.
    if (size < 27 || memcmp(data, "OggS", 4) != 0)
        return false;
    size_t segments = data[26];
    size_t packet = 27 + segments;
    return size >= packet + 8 && memcmp(data + packet, "OpusHead", 8) == 0;
}

bool DecodeToEnd(SoundDecoder& decoder, DecodedSound* out) {
    std::vector<int16_t> samples;
    // The samples are written once into memory taken once, since fresh pages are what a long sound costs most.
    if (int64_t announced = decoder.AnnouncedFrames(); announced > 0)
        samples.reserve(size_t(announced) * 2);
    constexpr int64_t Piece = 4096;
    for (;;) {
        const size_t at = samples.size();
        samples.resize(at + Piece * 2);
        const int64_t n = decoder.Read(samples.data() + at, Piece);
        if (n < 0)
            return false;
        samples.resize(at + size_t(n) * 2);
        if (n == 0)
            break;
    }
    out->Samples = std::move(samples);
    out->Frames = int64_t(out->Samples.size() / 2);
    return true;
}

bool DecodeSound(const uint8_t* data, size_t size, int rate, DecodedSound* out) {
    SoundDecoder decoder;
    return decoder.Open(std::vector<uint8_t>(data, data + size), rate) && DecodeToEnd(decoder, out);
}
