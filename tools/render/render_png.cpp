// The PNG side of the level pictures: 8-bit indexed encoding in memory, its
// one zlib stream deflated in stripes on several threads, and the
// all-or-nothing write of the result.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "binary.h"
#include "render.h"

// A stripe holds at least this many bytes of the filtered rows, enough that
// the restart of a stripe (its first block, its flush) costs nothing to speak
// of; a larger picture is cut into up to two stripes per thread, which the
// threads take in turn as each finishes one, so that one slow thread on a
// busy machine holds up the others by half its share at most.
static const size_t least_stripe_bytes = 1 << 18;
static const unsigned most_threads = 8;
// zlib's window: a stripe is primed with this much of the rows before it.
static const size_t window_bytes = 32768;
// The PNG's IDAT chunks carry at most this much of the stream each.
static const size_t idat_bytes = 1 << 20;

// One stripe of the filtered rows, [first_row, end_row), and what its deflate
// made of it.
struct stripe_struct {
    int first_row;
    int end_row;
    bool last;
    std::vector<Uint8> deflated;
    uLong adler;
    uLong length;
    bool done;
};

// The filtered bytes of rows [first, end) of picture: each row after its
// filter type, 0 (none), which is what an indexed picture is best left with.
static void filtered_rows(const render_picture_struct *picture, int first, int end,
                          std::vector<Uint8> *out) {
    const size_t row = static_cast<size_t>(picture->width) + 1;
    out->resize(row * static_cast<size_t>(end - first));
    const Uint8 *pixels = static_cast<const Uint8 *>(picture->surface->pixels);
    const size_t pitch = picture->surface->pitch;
    for (int y = first; y < end; y++) {
        Uint8 *to = out->data() + row * static_cast<size_t>(y - first);
        to[0] = 0;
        memcpy(to + 1, pixels + pitch * static_cast<size_t>(y), row - 1);
    }
}

// Deflates one stripe as a part of the picture's stream: primed with the
// window of rows before it, ended by a sync flush (on a byte boundary, no
// final block) or, for the last stripe, by the stream's final block.
static void deflate_stripe(const render_picture_struct *picture, stripe_struct *stripe) {
    stripe->done = false;
    std::vector<Uint8> raw;
    filtered_rows(picture, stripe->first_row, stripe->end_row, &raw);
    stripe->length = static_cast<uLong>(raw.size());
    stripe->adler = adler32(adler32(0L, Z_NULL, 0), raw.data(), static_cast<uInt>(raw.size()));
    z_stream z;
    memset(&z, 0, sizeof z);
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return;
    }
    bool ok = true;
    if (stripe->first_row > 0) {
        const size_t row = static_cast<size_t>(picture->width) + 1;
        int rows = static_cast<int>(std::min<size_t>((window_bytes + row - 1) / row,
                                                     static_cast<size_t>(stripe->first_row)));
        std::vector<Uint8> before;
        filtered_rows(picture, stripe->first_row - rows, stripe->first_row, &before);
        size_t primed = std::min(before.size(), window_bytes);
        ok = deflateSetDictionary(&z, before.data() + before.size() - primed,
                                  static_cast<uInt>(primed)) == Z_OK;
    }
    // deflateBound is for a whole stream; a sync flush adds at most 6 bytes.
    stripe->deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = stripe->deflated.data();
    z.avail_out = static_cast<uInt>(stripe->deflated.size());
    if (ok) {
        int result = deflate(&z, stripe->last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = stripe->last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
    }
    stripe->deflated.resize(stripe->deflated.size() - z.avail_out);
    deflateEnd(&z);
    stripe->done = ok;
}

static void put_u32_big(std::vector<Uint8> *out, Uint32 value) {
    // PNG's numbers are big-endian.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out->push_back(static_cast<Uint8>(value >> shift));
    }
}

// Appends one chunk: its length, type, data and the CRC of type and data.
static void put_chunk(std::vector<Uint8> *out, const char type[4], const Uint8 *data, size_t size) {
    put_u32_big(out, static_cast<Uint32>(size));
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data, data + size);
    uLong crc = crc32(crc32(0L, Z_NULL, 0), out->data() + start, static_cast<uInt>(size + 4));
    put_u32_big(out, static_cast<Uint32>(crc));
}

static unsigned thread_count(void) {
    return std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), most_threads);
}

// Deflates the stripes, on threads of their own while there is more than one.
static void deflate_stripes(const render_picture_struct *picture,
                            std::vector<stripe_struct> *stripes) {
    const size_t count = stripes->size();
    const unsigned threads = static_cast<unsigned>(std::min<size_t>(thread_count(), count));
    std::atomic<size_t> next(0);
    auto work = [picture, stripes, count, &next]() {
        for (size_t k = next++; k < count; k = next++) {
            deflate_stripe(picture, &(*stripes)[k]);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned started = 1; started < threads; started++) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error &) {
            // Fewer threads share the stripes.
            break;
        }
    }
    work();
    for (std::thread &worker : workers) {
        worker.join();
    }
}

// The picture's zlib stream into *stream, deflated in stripes of
// rows_per_stripe rows: its header
// (deflate, 32 KiB window, the default level), the stripes one after the
// other, the Adler-32 of all the rows. false when zlib failed.
static bool deflate_picture(const render_picture_struct *picture, int rows_per_stripe,
                            std::vector<Uint8> *stream) {
    std::vector<stripe_struct> stripes;
    for (int y = 0; y < picture->height; y += rows_per_stripe) {
        stripe_struct stripe = {};
        stripe.first_row = y;
        stripe.end_row = std::min(picture->height, y + rows_per_stripe);
        stripe.last = stripe.end_row == picture->height;
        stripes.push_back(stripe);
    }
    deflate_stripes(picture, &stripes);
    *stream = {0x78, 0x9C};
    uLong adler = adler32(0L, Z_NULL, 0);
    for (const stripe_struct &stripe : stripes) {
        if (!stripe.done) {
            return false;
        }
        stream->insert(stream->end(), stripe.deflated.begin(), stripe.deflated.end());
        adler = adler32_combine(adler, stripe.adler, static_cast<z_off_t>(stripe.length));
    }
    put_u32_big(stream, static_cast<Uint32>(adler));
    return true;
}

int render_png_encode(const render_picture_struct *picture, const SDL_Color colours[256],
                      std::vector<Uint8> *out) {
    out->clear();
    if (picture->surface == nullptr || picture->width <= 0 || picture->height <= 0) {
        return -1;
    }
    const size_t row = static_cast<size_t>(picture->width) + 1;
    const size_t rows_bytes = row * static_cast<size_t>(picture->height);
    // As many stripes of least_stripe_bytes as the rows fill, two per thread
    // at most, and a whole number per thread once there are more than
    // threads, so that the last round of stripes keeps every thread busy.
    const size_t threads = thread_count();
    size_t count = std::min(std::max<size_t>(1, rows_bytes / least_stripe_bytes), 2 * threads);
    if (count > threads) {
        count -= count % threads;
    }
    const int rows_per_stripe = static_cast<int>(
        std::max<size_t>(1, (static_cast<size_t>(picture->height) + count - 1) / count));
    // Each stripe is deflated with libpng's settings (the default level and
    // memory level 8); in every picture measured, what the stripes' restarts
    // cost was less than what chunks of 1 MiB save against libpng's 8 KiB.
    const bool striped = picture->height > rows_per_stripe;
    std::vector<Uint8> stream;
    if (!deflate_picture(picture, rows_per_stripe, &stream)) {
        return -1;
    }
    // A picture that deflates to a sliver of its rows fits in a few deflate
    // blocks, so each stripe's first block header weighs: it is deflated
    // once more as one stream, as libpng deflates it, which is quick for
    // such a picture, and the shorter stream kept.
    if (striped && stream.size() < rows_bytes / 64) {
        std::vector<Uint8> whole;
        if (!deflate_picture(picture, picture->height, &whole)) {
            return -1;
        }
        if (whole.size() < stream.size()) {
            stream.swap(whole);
        }
    }

    static const Uint8 signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out->assign(signature, signature + 8);
    std::vector<Uint8> header;
    put_u32_big(&header, static_cast<Uint32>(picture->width));
    put_u32_big(&header, static_cast<Uint32>(picture->height));
    // Bit depth 8, colour type 3 (indexed), deflate, adaptive filtering, no interlace.
    for (Uint8 field : {8, 3, 0, 0, 0}) {
        header.push_back(field);
    }
    put_chunk(out, "IHDR", header.data(), header.size());
    Uint8 palette[3 * 256];
    for (int i = 0; i < 256; i++) {
        palette[3 * i] = colours[i].r;
        palette[3 * i + 1] = colours[i].g;
        palette[3 * i + 2] = colours[i].b;
    }
    put_chunk(out, "PLTE", palette, sizeof palette);
    for (size_t at = 0; at < stream.size(); at += idat_bytes) {
        put_chunk(out, "IDAT", stream.data() + at, std::min(idat_bytes, stream.size() - at));
    }
    put_chunk(out, "IEND", nullptr, 0);
    return 0;
}

int render_png_write(const char *path, const render_picture_struct *picture,
                     const SDL_Color colours[256]) {
    std::vector<Uint8> encoded;
    if (render_png_encode(picture, colours, &encoded) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, path);
        printf("the picture could not be encoded\n");
        return -1;
    }
    if (binary_save_file(path, encoded) != 0) {
        int saved = errno;
        printf("%s:%d\t%s\n", __FILE__, __LINE__, path);
        printf("%s\n", strerror(saved));
        return -1;
    }
    return 0;
}
