/*
 * Writes test fixtures to disk: a temporary working folder, RGBA PNG images through libpng, mono
 * Ogg Vorbis streams through libvorbis, and plain text files. The TempDataFolder constructor
 * creates a unique folder and makes it current, and the destructor restores the previous current
 * folder before deleting the temporary one, so relative fixture paths land inside it. Each writer
 * first creates missing parent folders through MakeParent. Failures are reported with gtest
 * macros, and ASSERT_* and FAIL return early from the void writers.
 */
#include "tests/core/FixtureFiles.h"

#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A bare file name has an empty parent, so nothing is created for it.
void MakeParent(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent);
}

} // namespace

TempDataFolder::TempDataFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
    // NUL-terminated buffer.
    std::string pattern = (fs::temp_directory_path() / "morva-data-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // ADD_FAILURE records a non-fatal failure and the constructor goes on.
    if (!mkdtemp(buffer.data()))
        ADD_FAILURE() << "cannot create a temporary folder";
    Root = buffer.data();
    // Saved so the destructor can step back out of Root before removing it.
    Previous = fs::current_path();
    fs::current_path(Root);
}

TempDataFolder::~TempDataFolder() {
    // The error_code overloads keep the destructor from throwing.
    std::error_code ignored;
    fs::current_path(Previous, ignored);
    fs::remove_all(Root, ignored);
}

void WritePng(const std::string& path, int width, int height, const uint32_t* pixels) {
    MakeParent(path);
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; the handler frees the write structures, closes
    // the file and fails the test.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        FAIL() << "cannot write " << path;
    }
    png_init_io(png, file);
    // 8 bits per channel, RGBA, no interlacing, so each row is width * 4 bytes.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // 0xAARRGGBB is unpacked into R, G, B, A byte order, so 0x80FF0000 becomes the bytes
            // FF 00 00 80.
            uint32_t p = pixels[size_t(y) * width + x];
            row[x * 4 + 0] = uint8_t(p >> 16);
            row[x * 4 + 1] = uint8_t(p >> 8);
            row[x * 4 + 2] = uint8_t(p);
            row[x * 4 + 3] = uint8_t(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

void WriteOggVorbis(const std::string& path, int rate, int64_t frames) {
    MakeParent(path);
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;

    vorbis_info vi;
    vorbis_info_init(&vi);
    // Mono at the given rate with VBR quality 0.0.
    ASSERT_EQ(vorbis_encode_init_vbr(&vi, 1, rate, 0.0f), 0) << "rate " << rate;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    ogg_page page;
    ogg_packet header, comment, code;
    // The three header packets are flushed onto their own pages before any audio page is written.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &page)) {
        fwrite(page.header, 1, page.header_len, file);
        fwrite(page.body, 1, page.body_len, file);
    }

    // Takes each block the analyser has ready, encodes it, and writes every page that fills up.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    fwrite(page.header, 1, page.header_len, file);
                    fwrite(page.body, 1, page.body_len, file);
                }
            }
        }
    };

    constexpr int chunk = 4096;
    int64_t written = 0;
    while (written < frames) {
        // Feeds at most 4096 frames per pass, so 10000 frames go in as 4096, 4096 and 1808.
        int n = int(std::min<int64_t>(chunk, frames - written));
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            buffer[0][i] = 0.25f * float(std::sin(double(written + i) * 0.05));
        vorbis_analysis_wrote(&vd, n);
        written += n;
        drain();
    }
    // Writing 0 frames marks the end of the stream so the last blocks come out; the final flush
    // writes the partial last page.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) {
        fwrite(page.header, 1, page.header_len, file);
        fwrite(page.body, 1, page.body_len, file);
    }

    // The encoder structures are cleared in the reverse order of their initialisation.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    fclose(file);
}

void WriteTextFile(const std::string& path, const std::string& text) {
    MakeParent(path);
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    // Binary mode writes the text byte for byte, with no newline translation and no newline added.
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}
