// The PNG side of the level pictures: 8-bit indexed encoding in memory with
// libpng, and the all-or-nothing write of the result.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "binary.h"
#include "render.h"

// libpng hands the encoded bytes here in pieces.
static void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    // The io pointer is the vector that render_png_encode handed to png_set_write_fn, so the
    // pieces pile up there in file order.
    std::vector<Uint8> *out = static_cast<std::vector<Uint8> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Everything stays in memory, so there is nothing to flush. The function must exist all the same:
// given null, libpng falls back on its own flush, which takes the io pointer for a FILE.
static void flush_nothing(png_structp) {}

int render_png_encode(const render_picture_struct *picture, const SDL_Color colours[256],
                      std::vector<Uint8> *out) {
    out->clear();
    if (picture->surface == nullptr) {
        return -1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return -1;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return -1;
    }
    // libpng reports its errors by jumping back here; nothing between here and
    // the jump owns memory outside libpng's own records.
    if (setjmp(png_jmpbuf(png))) {
        // Some pieces may have been appended before the error, so the vector is emptied again and
        // the caller never sees half a PNG.
        png_destroy_write_struct(&png, &info);
        out->clear();
        return -1;
    }
    png_set_write_fn(png, out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture->width),
                 static_cast<png_uint_32>(picture->height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // All 256 entries are written, used or not, so a pixel keeps its index and none can point past
    // the palette.
    png_color palette[256];
    for (int i = 0; i < 256; i++) {
        palette[i].red = colours[i].r;
        palette[i].green = colours[i].g;
        palette[i].blue = colours[i].b;
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    const Uint8 *pixels = static_cast<const Uint8 *>(picture->surface->pixels);
    size_t pitch = picture->surface->pitch;
    for (int y = 0; y < picture->height; y++) {
        // Rows are found by the surface's pitch, not by the width: with a pitch of 640, row 3
        // starts at byte 1920.
        png_write_row(png, pixels + static_cast<size_t>(y) * pitch);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 0;
}

int render_png_write(const char *path, const render_picture_struct *picture,
                     const SDL_Color colours[256]) {
    std::vector<Uint8> encoded;
    // The encoding is finished in memory before path is touched, so an encoder failure leaves the
    // file there as it was.
    if (render_png_encode(picture, colours, &encoded) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, path);
        printf("libpng could not encode the picture\n");
        return -1;
    }
    if (binary_save_file(path, encoded) != 0) {
        // errno is kept first because printf may change it.
        int saved = errno;
        printf("%s:%d\t%s\n", __FILE__, __LINE__, path);
        printf("%s\n", strerror(saved));
        return -1;
    }
    return 0;
}
