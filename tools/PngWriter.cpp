/*
 * Turns an Image into the bytes of a PNG file held in memory. EncodePng checks the picture, sets
 * up libpng with a write callback that appends each piece of output to a local vector, and points
 * one row pointer at each pixel row. It then writes the header, the rows and the end in that
 * order. Any libpng error jumps back to the setjmp and becomes a ContentError.
 */
#include "tools/PngWriter.h"

#include "tools/Content.h"

#include <png.h>

namespace content {

namespace {

// The io pointer is the vector given to png_set_write_fn, so the bytes collect in the order libpng
// emits them.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes only to memory, so a flush has nothing to do.
void NoFlush(png_structp) {}

} // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    if (image.Width <= 0 || image.Height <= 0 || image.Pixels.size() != size_t(image.Width) * image.Height) {
        throw ContentError("cannot encode an empty or malformed picture");
    }
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw ContentError("libpng could not start");
    }
    std::vector<png_bytep> rows(size_t(image.Height));
    for (int y = 0; y < image.Height; ++y) {
        // libpng only reads the rows; the cast drops const for its C interface.
        rows[size_t(y)] = reinterpret_cast<png_bytep>(const_cast<Rgba*>(&image.At(0, y)));
    }
    // libpng reports an error by longjmp back to this point, so both structs are destroyed here
    // before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw ContentError("libpng failed while encoding");
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(image.Width), png_uint_32(image.Height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace content
