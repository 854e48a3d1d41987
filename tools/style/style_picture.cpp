// The PNG side of the style tool: indexed encoding in memory and bounded
// decoding of any PNG through libpng.
#include "style_picture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

// Writes palette-index pixels as PNG bytes into a vector and reads PNG bytes back into pixels,
// with small callbacks standing in for files on both sides. Encoding checks the size against the
// pixel count, sets up libpng and hands it one row at a time. Decoding is split in two:
// style_picture_decode checks the signature, creates libpng's records, sets the limits and
// releases everything, while decode makes the calls that may jump out on an error. The two share a
// decode_state_struct, which must outlive the jump. After a failure the caller's output is empty,
// not half filled.
static void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    std::vector<Uint8> *out = static_cast<std::vector<Uint8> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

static void flush_nothing(png_structp) {}

// The pixel count must equal width times height exactly, because the rows are later passed to
// libpng as bare pointers with no length of their own.
int style_picture_encode(int width, int height, const std::vector<Uint8> &pixels,
                         const SDL_Color colours[256], int transparent, std::vector<Uint8> *out) {
    out->clear();
    if (width < 1 || height < 1 || width > style_picture_max_width ||
        height > style_picture_max_height ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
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
        // Rows written before the error have already been appended to *out, so they are dropped
        // here.
        png_destroy_write_struct(&png, &info);
        out->clear();
        return -1;
    }
    png_set_write_fn(png, out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // All 256 entries are written even if few are used: decode keeps the indices of a picture only
    // when its palette has exactly 256. The alpha in colours is ignored.
    png_color palette[256];
    for (int i = 0; i < 256; i++) {
        palette[i].red = colours[i].r;
        palette[i].green = colours[i].g;
        palette[i].blue = colours[i].b;
    }
    png_set_PLTE(png, info, palette, 256);
    png_byte alpha[256];
    // The alpha table stops at the transparent index, since PNG takes the entries it lacks as
    // opaque. For transparent 3 it holds four: 255, 255, 255, 0. With -1 no table is written at
    // all.
    if (transparent >= 0 && transparent < 256) {
        memset(alpha, 0xFF, sizeof alpha);
        alpha[transparent] = 0;
        png_set_tRNS(png, info, alpha, transparent + 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        png_write_row(png, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 0;
}

// The bytes libpng reads, and how far it has read.
namespace {
struct memory_source_struct {
    const Uint8 *data;
    size_t size;
    size_t position;
};
} // namespace

// position never passes size, so the subtraction cannot wrap, whereas adding length to position
// could. png_error does not return, so the copy below runs only when enough bytes are left.
static void read_bytes(png_structp png, png_bytep data, png_size_t length) {
    memory_source_struct *source = static_cast<memory_source_struct *>(png_get_io_ptr(png));
    if (length > source->size - source->position) {
        png_error(png, "the file ends inside the picture");
    }
    memcpy(data, source->data + source->position, length);
    source->position += length;
}

// libpng's message for the one line that refuses a picture.
static void keep_error(png_structp png, png_const_charp message) {
    // The error pointer is the reason string that style_picture_decode gave to
    // png_create_read_struct.
    std::string *reason = static_cast<std::string *>(png_get_error_ptr(png));
    *reason = message;
    // libpng requires that an error handler not return; this lands at the setjmp in decode.
    png_longjmp(png, 1);
}

static void ignore_warning(png_structp, png_const_charp) {}

// What the jump back from libpng must release; kept outside the setjmp frame.
namespace {
// A jump runs no destructors in the frames it leaves, so a row vector local to decode could leak.
// Here it belongs to the caller.
struct decode_state_struct {
    png_structp png;
    png_infop info;
    std::vector<png_bytep> rows;
};
} // namespace

static int decode(const Uint8 *data, size_t size, style_picture_struct *picture,
                  decode_state_struct *state, std::string *reason) {
    // Errors raised by the libpng calls below arrive here with *reason already set by keep_error.
    // The caller frees png and info on this path as on the normal one.
    if (setjmp(png_jmpbuf(state->png))) {
        return -1;
    }
    memory_source_struct source = {data, size, 0};
    png_set_read_fn(state->png, &source, read_bytes);
    png_read_info(state->png, state->info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour_type = 0;
    png_get_IHDR(state->png, state->info, &width, &height, &depth, &colour_type, nullptr, nullptr,
                 nullptr);
    png_colorp palette = nullptr;
    int colours = 0;
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_get_PLTE(state->png, state->info, &palette, &colours);
    }
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    // Any other PNG goes by colour, including an indexed one of 4 bits or with only 200 colours.
    picture->by_index = colour_type == PNG_COLOR_TYPE_PALETTE && depth == 8 && colours == 256;
    size_t pixels = static_cast<size_t>(width) * height;
    png_set_interlace_handling(state->png);
    int channels = 1;
    if (!picture->by_index) {
        // Together these turn palette, grey, 16-bit and alpha-less pictures into the same four
        // bytes a pixel; 0xFF is the alpha where the file gives none.
        png_set_expand(state->png);
        png_set_strip_16(state->png);
        png_set_gray_to_rgb(state->png);
        png_set_add_alpha(state->png, 0xFF, PNG_FILLER_AFTER);
        channels = 4;
    }
    // The row size reflects the conversions only after this update. The check then ensures that
    // libpng's rows fit the buffer: 16 pixels by colour must take 64 bytes.
    png_read_update_info(state->png, state->info);
    if (png_get_rowbytes(state->png, state->info) != static_cast<size_t>(width) * channels) {
        *reason = "a kind of PNG this tool does not read";
        return -1;
    }
    std::vector<Uint8> &target = picture->by_index ? picture->index : picture->rgba;
    // The buffer gets its full size before the row pointers are taken; resizing it afterwards
    // would leave them dangling.
    target.assign(pixels * channels, 0);
    state->rows.resize(height);
    for (png_uint_32 y = 0; y < height; y++) {
        state->rows[y] = target.data() + static_cast<size_t>(y) * width * channels;
    }
    png_read_image(state->png, state->rows.data());
    // Reading on to the end chunk also refuses a file that is cut off after its last pixel.
    png_read_end(state->png, nullptr);
    if (picture->by_index) {
        // The alpha table may be shorter than the palette. With four entries, index 3 takes
        // alpha[3] and index 4 becomes 0xFF.
        png_bytep alpha = nullptr;
        int alphas = 0;
        png_get_tRNS(state->png, state->info, &alpha, &alphas, nullptr);
        picture->rgba.resize(pixels * 4);
        for (size_t i = 0; i < pixels; i++) {
            Uint8 k = picture->index[i];
            picture->rgba[4 * i] = palette[k].red;
            picture->rgba[4 * i + 1] = palette[k].green;
            picture->rgba[4 * i + 2] = palette[k].blue;
            picture->rgba[4 * i + 3] = alpha != nullptr && k < alphas ? alpha[k] : 0xFF;
        }
    }
    return 0;
}

int style_picture_decode(const Uint8 *data, size_t size, style_picture_struct *picture,
                         std::string *reason) {
    *picture = style_picture_struct();
    // The length is tested first because the signature comparison reads 8 bytes.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        *reason = "not a PNG file";
        return -1;
    }
    decode_state_struct state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reason, keep_error, ignore_warning);
    if (state.png == nullptr) {
        *reason = "libpng could not start";
        return -1;
    }
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr) {
        png_destroy_read_struct(&state.png, nullptr, nullptr);
        *reason = "libpng could not start";
        return -1;
    }
    // Sizes beyond the largest frame, and text chunks beyond reason, are
    // refused before they cost memory.
    png_set_user_limits(state.png, style_picture_max_width, style_picture_max_height);
    // At most 64 ancillary chunks are kept, and one chunk may take up to 1,048,576 bytes.
    png_set_chunk_cache_max(state.png, 64);
    png_set_chunk_malloc_max(state.png, 1 << 20);
    int result = decode(data, size, picture, &state, reason);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    if (result != 0) {
        *picture = style_picture_struct();
    }
    return result;
}
