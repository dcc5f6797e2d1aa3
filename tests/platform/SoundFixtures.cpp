/*
 * Writes small Ogg sound files for the tests: SineSamples builds an interleaved float tone,
 * WriteVorbisFile encodes samples with libvorbisenc, and WriteOpusFile encodes 48 kHz stereo
 * through a libopus opened at run time with dlopen. Both writers push their header packets into an
 * Ogg stream and flush them onto their own pages, then feed audio packets and write out each page
 * as it fills, and flush whatever is left at the end. WritePages is the shared step that moves
 * finished pages from the stream into the file.
 */
#include "tests/platform/SoundFixtures.h"

#include <ogg/ogg.h>
#include <opus/opus.h>
#include <vorbis/vorbisenc.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {

// RTLD_NOW resolves every symbol while loading, so a broken library fails here; the result is null
// when the library cannot be loaded.
void* OpenLibrary(const char* name) {
    return dlopen(name, RTLD_NOW | RTLD_GLOBAL);
}

// A null library skips dlsym and leaves the pointer null, so a missing library reads as an
// unresolved function.
template <typename F> bool Resolve(void* library, const char* name, F** function) {
    *function = library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
    return *function != nullptr;
}

// Stringizes the name to look up and stores the result in the local pointer of that same name,
// which shadows the global declaration inside the caller.
#define RESOLVE(library, name) Resolve(library, #name, &name)

// With flush, ogg_stream_flush emits pending packets even on a partly filled page; without it,
// pageout returns only full pages. The headers are flushed so that they sit on pages of their own.
void WritePages(ogg_stream_state* stream, FILE* file, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
        fwrite(page.header, 1, size_t(page.header_len), file);
        fwrite(page.body, 1, size_t(page.body_len), file);
    }
}

} // namespace

// Every channel of a frame gets the same value; the phase is hertz * i / rate cycles, e.g. 440 Hz
// at 48000 gives 220 cycles at frame 24000.
std::vector<float> SineSamples(int frames, int channels, int rate, double hertz, double amplitude) {
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] =
                float(amplitude * std::sin(2.0 * std::numbers::pi * hertz * i / rate));
    return samples;
}

bool WriteVorbisFile(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // VBR quality 0.5 on libvorbis's -0.1 to 1 scale.
    vorbis_encode_init_vbr(&info, channels, rate, 0.5f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    // The three header packets must precede any audio packet.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    WritePages(&stream, file, true);

    // Integer division drops a trailing partial frame.
    size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // At most 1024 frames per pass; once every frame is in, chunk is 0 and the write below
        // ends the stream, even for empty input.
        size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk > 0) {
            // The analysis buffer is planar, one array per channel, so this loop deinterleaves.
            float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * size_t(channels) + size_t(c)];
            done += chunk;
        }
        vorbis_analysis_wrote(&dsp, int(chunk)); // a zero-length write marks the end
        // Each ready block is analysed and handed to the bitrate manager, which may release zero
        // or more packets; the outer loop stops once the end-of-stream packet has gone out.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                WritePages(&stream, file, false);
                ended = packet.e_o_s != 0;
            }
        }
    }
    // Flushes the final, partly filled page.
    WritePages(&stream, file, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    fclose(file);
    return true;
}

bool WriteOpusFile(const std::string& path, const std::vector<float>& stereoAt48k) {
    // The tests link no Opus encoder of their own; the library opusfile decodes with carries one.
    void* opus = OpenLibrary("libopus.so.0");
    decltype(::opus_encoder_create)* opus_encoder_create;
    decltype(::opus_encoder_ctl)* opus_encoder_ctl;
    decltype(::opus_encode_float)* opus_encode_float;
    decltype(::opus_encoder_destroy)* opus_encoder_destroy;
    if (!RESOLVE(opus, opus_encoder_create) || !RESOLVE(opus, opus_encoder_ctl) || !RESOLVE(opus, opus_encode_float) ||
        !RESOLVE(opus, opus_encoder_destroy))
        return false;
    int error = 0;
    // Matches the 48 kHz stereo input the parameter promises; only a null encoder is checked, not
    // error.
    OpusEncoder* encoder = opus_encoder_create(48000, 2, OPUS_APPLICATION_AUDIO, &error);
    if (!encoder)
        return false;
    opus_int32 lookahead = 0;
    // The encoder's delay in samples, used as pre-skip and as extra input fed so the delayed tail
    // is encoded.
    opus_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&lookahead));
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        opus_encoder_destroy(encoder);
        return false;
    }
    ogg_stream_state stream;
    ogg_stream_init(&stream, 2);

    // The identification header: version 1, two channels, the encoder's delay as pre-skip, 48 kHz, no gain.
    unsigned char head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
    // Pre-skip stored low byte first.
    head[10] = uint8_t(lookahead & 255);
    head[11] = uint8_t(lookahead >> 8);
    const uint32_t inputRate = 48000;
    memcpy(head + 12, &inputRate, 4);
    ogg_packet packet{};
    packet.packet = head;
    packet.bytes = sizeof head;
    packet.b_o_s = 1;
    ogg_stream_packetin(&stream, &packet);
    WritePages(&stream, file, true);
    unsigned char tags[16] = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'}; // empty vendor, no comments
    packet = ogg_packet{};
    packet.packet = tags;
    packet.bytes = sizeof tags;
    packet.packetno = 1;
    ogg_stream_packetin(&stream, &packet);
    WritePages(&stream, file, true);

    // 20 ms frames; the last one is padded with silence and the final granule position trims it off again.
    const int frameSize = 960;
    size_t total = stereoAt48k.size() / 2;
    std::vector<float> frame(frameSize * 2);
    // Caps each encoded packet at 4000 bytes.
    unsigned char encoded[4000];
    int64_t packetNo = 2;
    // Runs lookahead samples past the input, e.g. total 1000 and lookahead 312 encode frames at 0
    // and 960, the second marked last since 1920 >= 1312.
    for (size_t at = 0; at < total + size_t(lookahead); at += frameSize) {
        std::fill(frame.begin(), frame.end(), 0.0f);
        for (size_t i = 0; i < frameSize && at + i < total; ++i) {
            frame[i * 2] = stereoAt48k[(at + i) * 2];
            frame[i * 2 + 1] = stereoAt48k[(at + i) * 2 + 1];
        }
        int bytes = opus_encode_float(encoder, frame.data(), frameSize, encoded, sizeof encoded);
        if (bytes < 0)
            break;
        bool last = at + frameSize >= total + size_t(lookahead);
        packet = ogg_packet{};
        packet.packet = encoded;
        packet.bytes = bytes;
        packet.packetno = packetNo++;
        // In that example the last granule is 1312 rather than 1920, so a decoder drops the
        // padding; earlier packets carry at + 960.
        packet.granulepos = last ? int64_t(total) + lookahead : int64_t(at + frameSize);
        packet.e_o_s = last ? 1 : 0;
        ogg_stream_packetin(&stream, &packet);
        WritePages(&stream, file, false);
    }
    WritePages(&stream, file, true);
    ogg_stream_clear(&stream);
    opus_encoder_destroy(encoder);
    fclose(file);
    return true;
}
