/*
 * Encodes mono float samples to Ogg Vorbis or Ogg Opus bytes in memory. EncodeVorbis lets
 * VorbisEncoder own the libvorbis and libogg state, writes the three header packets onto pages of
 * their own, then feeds the samples in chunks and drains finished packets after each chunk; a
 * final zero-length write ends the input. EncodeOpus builds the OpusHead and OpusTags packets by
 * hand with the little-endian helpers, encodes fixed 960-sample frames and wraps each one with
 * MakePacket. Both collect pages through AppendPage: WritePages emits only full pages, while
 * FlushPages forces out whatever is pending.
 */
#include "tools/OggWriter.h"

#include "tools/Content.h"

#include <ogg/ogg.h>
#include <opus/opus.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace content {

namespace {

// The page points into the stream's own buffers, so its header and body bytes are copied out
// before the next call on the stream.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Forces every pending packet onto pages, including a part-filled page; used after the header
// packets, which must end their pages, and at the end of the stream.
void FlushPages(ogg_stream_state& stream, std::vector<uint8_t>& out) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }
}

// Takes only pages libogg considers full, so audio packets share pages; the remainder waits for
// the next call or the final flush.
void WritePages(ogg_stream_state& stream, std::vector<uint8_t>& out) {
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) != 0) {
        AppendPage(out, page);
    }
}

// Owns the libvorbis state so that every way out of EncodeVorbis releases it.
struct VorbisEncoder {
    vorbis_info Info;
    vorbis_comment Comment;
    vorbis_dsp_state Dsp;
    vorbis_block Block;
    ogg_stream_state Stream;
    // Set only once the analysis and block states exist, so Release clears those two only then;
    // the other three parts are initialised before anything can fail.
    bool DspReady = false;

    // The serial is masked to 31 bits so the int handed to libogg stays non-negative, e.g.
    // 0x80000001 becomes 1. If the VBR setup rejects the rate or quality, Release is called by
    // hand, because a constructor that throws never runs the destructor.
    VorbisEncoder(int rate, float quality, uint32_t serial) {
        vorbis_info_init(&Info);
        vorbis_comment_init(&Comment);
        ogg_stream_init(&Stream, int(serial & 0x7fffffff));
        if (vorbis_encode_init_vbr(&Info, 1, rate, quality) != 0) {
            Release();
            throw ContentError("libvorbisenc refused the encoder settings");
        }
        vorbis_analysis_init(&Dsp, &Info);
        vorbis_block_init(&Dsp, &Block);
        DspReady = true;
    }
    ~VorbisEncoder() { Release(); }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // Releases in reverse order of creation: the block and dsp states are cleared before the info
    // they were built from.
    void Release() {
        ogg_stream_clear(&Stream);
        if (DspReady) {
            vorbis_block_clear(&Block);
            vorbis_dsp_clear(&Dsp);
            DspReady = false;
        }
        vorbis_comment_clear(&Comment);
        vorbis_info_clear(&Info);
    }

    // Pulls every block the analysis has ready, encodes it and hands each finished packet to the
    // stream, writing pages as soon as they fill, so packets reach `out` in step with the input.
    void Drain(std::vector<uint8_t>& out) {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&Dsp, &Block) == 1) {
            // A null packet pointer leaves the packet to the bitrate manager, which the next two
            // calls feed and empty.
            vorbis_analysis(&Block, nullptr);
            vorbis_bitrate_addblock(&Block);
            while (vorbis_bitrate_flushpacket(&Dsp, &packet) != 0) {
                ogg_stream_packetin(&Stream, &packet);
                WritePages(Stream, out);
            }
        }
    }
};

// Low byte first: PutLe16 of 312 appends 0x38 then 0x01.
void PutLe16(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

// The packet points into `bytes` without copying, so the vector must stay alive and unchanged
// until ogg_stream_packetin has taken the data.
ogg_packet MakePacket(std::vector<uint8_t>& bytes, bool first, bool last, int64_t granule, int64_t number) {
    ogg_packet packet{};
    packet.packet = bytes.data();
    packet.bytes = long(bytes.size());
    packet.b_o_s = first ? 1 : 0;
    packet.e_o_s = last ? 1 : 0;
    packet.granulepos = granule;
    packet.packetno = number;
    return packet;
}

} // namespace

// Hashes the name's bytes with 32-bit FNV-1a; the multiply wraps modulo 2^32, as unsigned
// arithmetic does.
uint32_t SerialFor(const char* name) {
    uint32_t hash = 2166136261u; // FNV-1a
    for (const char* c = name; *c; ++c) {
        hash = (hash ^ uint8_t(*c)) * 16777619u;
    }
    return hash;
}

// Throws on no samples before any encoder state exists; `quality` goes straight to libvorbisenc's
// VBR setup.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int rate, float quality, uint32_t serial) {
    if (samples.empty()) {
        throw ContentError("cannot encode an empty sound");
    }
    std::vector<uint8_t> out;
    VorbisEncoder encoder(rate, quality, serial);
    ogg_packet identification, comments, codebooks;
    // Produces the identification, comment and codebook headers; the comment header carries no
    // user comments, since none are added.
    vorbis_analysis_headerout(&encoder.Dsp, &encoder.Comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&encoder.Stream, &identification);
    ogg_stream_packetin(&encoder.Stream, &comments);
    ogg_stream_packetin(&encoder.Stream, &codebooks);
    FlushPages(encoder.Stream, out); // the audio starts on a page of its own, as decoders expect

    // Samples go in 4096 at a time: 10000 samples are fed as 4096, 4096 and 1808.
    constexpr size_t Chunk = 4096;
    for (size_t at = 0; at < samples.size(); at += Chunk) {
        const size_t count = std::min(Chunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&encoder.Dsp, int(count));
        for (size_t i = 0; i < count; ++i) {
            // Only channel 0 exists (mono); values outside -1..1 are clipped here instead of being
            // handed on.
            buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&encoder.Dsp, int(count));
        encoder.Drain(out);
    }
    // A zero-length write tells libvorbis the input has ended, so the last Drain gets the final
    // blocks and the end-of-stream packet.
    vorbis_analysis_wrote(&encoder.Dsp, 0);
    encoder.Drain(out);
    FlushPages(encoder.Stream, out);
    return out;
}

// The encoder always runs at 48000 Hz here, so the samples must already be at that rate. It uses a
// fixed bit rate (VBR off) at complexity 10; the lookahead is read back as the pre-skip that the
// header tells decoders to drop.
std::vector<uint8_t> EncodeOpus(const std::vector<float>& samples, int bitRate, uint32_t serial) {
    if (samples.empty()) {
        throw ContentError("cannot encode an empty sound");
    }
    int error = 0;
    OpusEncoder* encoder = opus_encoder_create(48000, 1, OPUS_APPLICATION_AUDIO, &error);
    if (!encoder || error != OPUS_OK) {
        throw ContentError("libopus could not start");
    }
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(bitRate));
    opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(10));
    opus_encoder_ctl(encoder, OPUS_SET_VBR(0));
    opus_int32 preSkip = 0;
    opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&preSkip));

    std::vector<uint8_t> out;
    ogg_stream_state stream;
    ogg_stream_init(&stream, int(serial & 0x7fffffff));

    // OpusHead: magic, version 1, one channel, then pre-skip, input rate, output gain and mapping
    // family, 19 bytes in all.
    std::vector<uint8_t> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
    PutLe16(head, unsigned(preSkip));
    PutLe32(head, 48000);
    PutLe16(head, 0);  // output gain
    head.push_back(0); // channel mapping family: mono or stereo, no table
    // Packet 0 opens the stream (b_o_s) and is flushed alone, since Ogg Opus wants the head on its
    // own page and the tags starting on the next.
    ogg_packet packet = MakePacket(head, true, false, 0, 0);
    ogg_stream_packetin(&stream, &packet);
    FlushPages(stream, out);

    const char* vendor = "morva_content";
    // OpusTags: magic, vendor length and vendor text, then a user-comment count of zero; it is
    // flushed so the audio starts on a fresh page.
    std::vector<uint8_t> tags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
    PutLe32(tags, uint32_t(std::strlen(vendor)));
    tags.insert(tags.end(), vendor, vendor + std::strlen(vendor));
    PutLe32(tags, 0);
    packet = MakePacket(tags, false, false, 0, 1);
    ogg_stream_packetin(&stream, &packet);
    FlushPages(stream, out);

    // The decoder drops the first preSkip samples, so the input runs that much (and up to a whole frame) longer.
    constexpr int Frame = 960;
    const int64_t total = int64_t(samples.size()) + preSkip;
    // Rounds up to whole frames: 44100 samples with a preSkip of 312 give a total of 44412 and 47
    // frames (45120 samples), with the tail padded by silence.
    const int64_t frames = (total + Frame - 1) / Frame;
    std::vector<float> input(size_t(frames * Frame), 0.0f);
    std::copy(samples.begin(), samples.end(), input.begin());
    // Room for each coded frame; a non-negative return is the packet's byte count.
    std::vector<uint8_t> coded(4000);
    // Packets 0 and 1 were the headers, so audio numbering starts at 2.
    int64_t number = 2;
    for (int64_t f = 0; f < frames; ++f) {
        const int size = opus_encode_float(encoder, input.data() + f * Frame, Frame, coded.data(), int(coded.size()));
        if (size < 0) {
            // Without an owning holder here, both the encoder and the stream are released by hand
            // before throwing.
            opus_encoder_destroy(encoder);
            ogg_stream_clear(&stream);
            throw ContentError("libopus failed while encoding");
        }
        std::vector<uint8_t> bytes(coded.begin(), coded.begin() + size);
        const bool last = f + 1 == frames;
        // Granule positions count 48 kHz samples including pre-skip: each packet ends at (f + 1) *
        // 960, but the last ends at `total`, before its padding, so playback stops after the real
        // samples.
        packet = MakePacket(bytes, false, last, last ? total : (f + 1) * Frame, number++);
        ogg_stream_packetin(&stream, &packet);
        WritePages(stream, out);
    }
    // Writes the last partial page, which carries the end-of-stream packet.
    FlushPages(stream, out);
    opus_encoder_destroy(encoder);
    ogg_stream_clear(&stream);
    return out;
}

} // namespace content
