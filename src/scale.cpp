// The window's scale: the mode's size, the enlargement of the picture into
// the window, the pointer's way back, and the off-screen picture's life.
#include "scale.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "message.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
// Depends on the processor family only, not on SSSE3 being enabled for the build: widen_shuffled
// is compiled for it by its own attribute, and byte_shuffle_available decides at run time whether
// it may be called.
#define SCALE_BYTE_SHUFFLE 1
#endif

// Carries an 8-bit picture into a window of another size and mouse positions back out of it. The
// desktop's size settles the scale, the scale settles the mode's size, and scale_attach turns the
// resulting surface into a layout that drawing and pointer translation share. scale_window holds
// this state, and its picture pointer selects the path: null means drawing goes straight to the
// window, otherwise scale_present enlarges the changed rectangles first. The desktop therefore has
// to be read before a mode size is asked for, and a surface attached before anything is presented.
scale_window_struct scale_window = {
    scale_min, scale_min, false, 0, 0, nullptr, {1, 0, 0, 0, 0}, nullptr, false,
};

int scale_parse(const char *text, int *scale) {
    if (strcmp(text, "auto") == 0) {
        *scale = scale_auto;
        return 0;
    }
    // The second character is read only after the first proved to be a digit in range, so an empty
    // text ends here without reading past its terminator; "12" and "0" are refused too.
    if (text[0] >= '0' + scale_min && text[0] <= '0' + scale_max && text[1] == '\0') {
        *scale = text[0] - '0';
        return 0;
    }
    return -1;
}

int scale_fit(int w, int h, int desktop_w, int desktop_h) {
    int fit = scale_min;
    for (int n = scale_min + 1; n <= scale_max; n++) {
        // For a 640 x 480 picture on a 1920 x 1080 desktop, scale 2 needs 1312 x 1056 and fits,
        // while scale 3 needs 1952 across and does not. An unknown desktop of 0 fails every test,
        // which leaves scale_min.
        if (static_cast<long long>(n) * w + scale_frame_room_width <= desktop_w &&
            static_cast<long long>(n) * h + scale_frame_room_height <= desktop_h) {
            fit = n;
        }
    }
    return fit;
}

int scale_fit_window(int w, int h, int desktop_w, int desktop_h) {
    int fit = scale_min;
    for (int n = scale_min + 1; n <= scale_max; n++) {
        // Without the frame's room the answer can be larger than scale_fit's: on a 1280 x 960
        // desktop a 640 x 480 picture gets 2 here, but 1 there.
        if (static_cast<long long>(n) * w <= desktop_w &&
            static_cast<long long>(n) * h <= desktop_h) {
            fit = n;
        }
    }
    return fit;
}

scale_layout_struct scale_layout_for(int picture_w, int picture_h, int window_w, int window_h) {
    scale_layout_struct layout;
    int across = picture_w > 0 ? window_w / picture_w : 1;
    int down = picture_h > 0 ? window_h / picture_h : 1;
    // The tighter axis decides. A 640 x 480 picture in 1920 x 1080 allows 3 across but 2 down, so
    // the factor is 2 and the picture starts at (320, 60). There is no upper limit at scale_max,
    // so a large full screen can give a factor above 8.
    layout.factor = across < down ? across : down;
    if (layout.factor < 1) {
        layout.factor = 1;
    }
    layout.width = window_w;
    layout.height = window_h;
    int rest_x = window_w - layout.factor * picture_w;
    int rest_y = window_h - layout.factor * picture_h;
    // A window smaller than the picture leaves a negative rest; the position then stays at 0
    // instead of moving off the surface.
    layout.x = rest_x > 0 ? rest_x / 2 : 0;
    layout.y = rest_y > 0 ? rest_y / 2 : 0;
    return layout;
}

bool scale_layout_identity(const scale_layout_struct *layout, int picture_w, int picture_h) {
    return layout->factor == 1 && layout->x == 0 && layout->y == 0 && layout->width == picture_w &&
           layout->height == picture_h;
}

SDL_Rect scale_window_rect(const scale_layout_struct *layout, const SDL_Rect *rect) {
    SDL_Rect out;
    out.x = static_cast<Sint16>(layout->x + rect->x * layout->factor);
    out.y = static_cast<Sint16>(layout->y + rect->y * layout->factor);
    out.w = static_cast<Uint16>(rect->w * layout->factor);
    out.h = static_cast<Uint16>(rect->h * layout->factor);
    return out;
}

// Window coordinate to picture coordinate along one axis, rounded down also
// left of the picture, then clamped; *inside tells whether it was on it.
static int to_picture_axis(int window, int origin, int factor, int size, bool *inside) {
    int offset = window - origin;
    // Plain division rounds toward zero, which would put the window pixels just left of the
    // picture on its column 0 and count them as inside. With factor 3, offset -1 gives -((1 + 2) /
    // 3) = -1, which is outside.
    int p = offset >= 0 ? offset / factor : -((-offset + factor - 1) / factor);
    *inside = *inside && p >= 0 && p < size;
    if (p < 0) {
        return 0;
    }
    return p >= size ? size - 1 : p;
}

bool scale_to_picture(const scale_layout_struct *layout, int picture_w, int picture_h, int x, int y,
                      int *px, int *py) {
    // Starts true because each axis can only clear it; the result is true only when both axes hit
    // the picture.
    bool inside = true;
    *px = to_picture_axis(x, layout->x, layout->factor, picture_w, &inside);
    *py = to_picture_axis(y, layout->y, layout->factor, picture_h, &inside);
    return inside;
}

bool scale_translate_event(const scale_layout_struct *layout, int picture_w, int picture_h,
                           SDL_Event *ev) {
    if (scale_layout_identity(layout, picture_w, picture_h)) {
        return true;
    }
    int x = 0;
    int y = 0;
    switch (ev->type) {
    case SDL_MOUSEMOTION: {
        int from_x = 0;
        int from_y = 0;
        // The earlier position has to be worked out before the event's fields are overwritten,
        // since xrel and yrel are still in window pixels here. With factor 2 and the picture at 0,
        // the steps 3 to 4 and 4 to 5 give relative movements of 1 and 0, matching the picture
        // points 1, 2 and 2.
        scale_to_picture(layout, picture_w, picture_h, ev->motion.x - ev->motion.xrel,
                         ev->motion.y - ev->motion.yrel, &from_x, &from_y);
        scale_to_picture(layout, picture_w, picture_h, ev->motion.x, ev->motion.y, &x, &y);
        ev->motion.x = static_cast<Uint16>(x);
        ev->motion.y = static_cast<Uint16>(y);
        ev->motion.xrel = static_cast<Sint16>(x - from_x);
        ev->motion.yrel = static_cast<Sint16>(y - from_y);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool inside =
            scale_to_picture(layout, picture_w, picture_h, ev->button.x, ev->button.y, &x, &y);
        // The clamped point is written even when the result is false, so a caller must go by the
        // result and not by the coordinates.
        ev->button.x = static_cast<Uint16>(x);
        ev->button.y = static_cast<Uint16>(y);
        return inside;
    }
    default:
        return true;
    }
}

// Writes count source pixels, each factor times, from dest on: below 8 one
// 8-byte store per pixel whose overlap the next store overwrites; the last
// pixels, whose store would reach past the row's end, and every pixel of a
// larger factor are set one by one.
static void widen_any(Uint8 *dest, const Uint8 *source, int count, int factor) {
    // The subtracted term is 8 / factor rounded up, the number of final pixels left to the second
    // loop. With factor 3 and 10 pixels it is 3, so the last wide store is for pixel 6 and covers
    // bytes 18 to 25 of 30. The end may be the edge of a clipped rectangle, where a longer store
    // would overwrite window pixels that belong to its neighbour. For a short row the value is
    // negative and the first loop does not run.
    int stored = factor < 8 ? count - (8 + factor - 1) / factor : 0;
    int i = 0;
    for (; i < stored; i++) {
        uint64_t repeated = 0x0101010101010101ULL * source[i];
        memcpy(dest + static_cast<ptrdiff_t>(i) * factor, &repeated, 8);
    }
    for (; i < count; i++) {
        memset(dest + static_cast<ptrdiff_t>(i) * factor, source[i], static_cast<size_t>(factor));
    }
}

#if defined(__SSE2__)
// Factors 2, 4 and 8: each doubling interleaves a register's bytes with
// themselves, so 16 source pixels make 16 * factor bytes.
static void widen_power_of_two(Uint8 *dest, const Uint8 *source, int count, int factor) {
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        // Loads and stores are the unaligned kind because a rectangle may begin at any column.
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i));
        Uint8 *out = dest + static_cast<ptrdiff_t>(i) * factor;
        __m128i lo = _mm_unpacklo_epi8(v, v);
        __m128i hi = _mm_unpackhi_epi8(v, v);
        if (factor == 2) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16), hi);
            continue;
        }
        // Each q[k] holds source pixels 4 k to 4 k + 3, four bytes apiece, in order. Factor 4
        // stores them as they are; factor 8 doubles them once more, so each q[k] then fills 32
        // bytes.
        __m128i q[4] = {_mm_unpacklo_epi16(lo, lo), _mm_unpackhi_epi16(lo, lo),
                        _mm_unpacklo_epi16(hi, hi), _mm_unpackhi_epi16(hi, hi)};
        for (int k = 0; k < 4; k++) {
            if (factor == 4) {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16 * k), q[k]);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 32 * k),
                                 _mm_unpacklo_epi32(q[k], q[k]));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 32 * k + 16),
                                 _mm_unpackhi_epi32(q[k], q[k]));
            }
        }
    }
    // Fewer than 16 pixels remain, and a full load would read beyond the source run.
    if (i < count) {
        widen_any(dest + static_cast<ptrdiff_t>(i) * factor, source + i, count - i, factor);
    }
}
#endif

#if defined(SCALE_BYTE_SHUFFLE)
// For the other factors, a byte shuffle (SSSE3, which nearly every x86
// processor of the last fifteen years has) picks each of the factor groups
// of 16 output bytes from 16 source pixels: output byte j of group k is
// source pixel (16 k + j) / factor.
struct shuffle_masks_struct {
    bool made;
    // The alignment is required by the aligned load in widen_shuffled. There is one row per output
    // group, so a factor above scale_max would not fit.
    alignas(16) Uint8 mask[scale_max][16];
};

// Indexed by the factor itself, hence the extra element. Static storage starts zeroed, so made is
// false until masks_for fills an entry.
static shuffle_masks_struct shuffle_masks[scale_max + 1];

static const shuffle_masks_struct *masks_for(int factor) {
    shuffle_masks_struct *m = &shuffle_masks[factor];
    if (!m->made) {
        for (int k = 0; k < factor; k++) {
            for (int j = 0; j < 16; j++) {
                // For factor 3, group 1 begins with source pixel 16 / 3 = 5 and group 2 ends with
                // 47 / 3 = 15. The index never exceeds 15, so the high bit that makes the shuffle
                // write a zero byte is never set.
                m->mask[k][j] = static_cast<Uint8>((16 * k + j) / factor);
            }
        }
        m->made = true;
    }
    return m;
}

// The attribute lets this one function use SSSE3 instructions in a build for older processors. It
// may run only after byte_shuffle_available has returned true; elsewhere the shuffle would be an
// illegal instruction.
__attribute__((target("ssse3"))) static void widen_shuffled(Uint8 *dest, const Uint8 *source,
                                                            int count, int factor) {
    const shuffle_masks_struct *m = masks_for(factor);
    __m128i masks[scale_max];
    for (int k = 0; k < factor; k++) {
        masks[k] = _mm_load_si128(reinterpret_cast<const __m128i *>(m->mask[k]));
    }
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + i));
        Uint8 *out = dest + static_cast<ptrdiff_t>(i) * factor;
        for (int k = 0; k < factor; k++) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16 * k),
                             _mm_shuffle_epi8(v, masks[k]));
        }
    }
    if (i < count) {
        widen_any(dest + static_cast<ptrdiff_t>(i) * factor, source + i, count - i, factor);
    }
}

static bool byte_shuffle_available(void) {
    // Being a static local, the processor is asked once and the answer is kept for the rows that
    // follow.
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}
#endif

// One picture row of count pixels, widened factor times into dest.
static void widen_row(Uint8 *dest, const Uint8 *source, int count, int factor) {
    if (factor == 1) {
        memcpy(dest, source, static_cast<size_t>(count));
        return;
    }
#if defined(__SSE2__)
    if (factor == 2 || factor == 4 || factor == 8) {
        widen_power_of_two(dest, source, count, factor);
        return;
    }
#endif
#if defined(SCALE_BYTE_SHUFFLE)
    // The limit matters because layouts are not bound by scale_max: a 640 x 480 picture on a 7680
    // x 4320 screen gets factor 9, which has no masks and goes to widen_any.
    if (factor <= scale_max && byte_shuffle_available()) {
        widen_shuffled(dest, source, count, factor);
        return;
    }
#endif
    widen_any(dest, source, count, factor);
}

// The part of rect that lies on the picture; false when nothing does.
// Computed in int, since the rectangle's fields are 16-bit.
static bool clip_to_picture(const SDL_Surface *picture, const SDL_Rect *rect, SDL_Rect *clipped) {
    int left = rect->x > 0 ? rect->x : 0;
    int top = rect->y > 0 ? rect->y : 0;
    int right = rect->x + rect->w;
    int bottom = rect->y + rect->h;
    right = right < picture->w ? right : picture->w;
    bottom = bottom < picture->h ? bottom : picture->h;
    // The right and bottom ends are exclusive, so an empty rectangle, or one that only touches the
    // picture's edge, counts as nothing. One at x -5 with width 20 keeps columns 0 to 14, so its
    // width becomes 15. *clipped is left unset when the result is false.
    if (left >= right || top >= bottom) {
        return false;
    }
    clipped->x = static_cast<Sint16>(left);
    clipped->y = static_cast<Sint16>(top);
    clipped->w = static_cast<Uint16>(right - left);
    clipped->h = static_cast<Uint16>(bottom - top);
    return true;
}

void scale_enlarge(const SDL_Surface *picture, SDL_Surface *window,
                   const scale_layout_struct *layout, const SDL_Rect *rects, int count) {
    const int factor = layout->factor;
    const Uint8 *from = static_cast<const Uint8 *>(picture->pixels);
    Uint8 *to = static_cast<Uint8 *>(window->pixels);
    if (from == nullptr || to == nullptr) {
        return;
    }
    for (int r = 0; r < count; r++) {
        SDL_Rect clipped;
        if (!clip_to_picture(picture, &rects[r], &clipped)) {
            continue;
        }
        const int left = clipped.x;
        const int top = clipped.y;
        const int bottom = clipped.y + clipped.h;
        const int pixels = clipped.w;
        const size_t wide = static_cast<size_t>(pixels) * factor;
        for (int row = top; row < bottom; row++) {
            // Rows are found by pitch, which may be larger than the width. With the layout at
            // (320, 60) and factor 2, picture pixel (10, 5) starts at window row 70, column 340.
            Uint8 *first = to + static_cast<ptrdiff_t>(layout->y + row * factor) * window->pitch +
                           layout->x + static_cast<ptrdiff_t>(left) * factor;
            widen_row(first, from + static_cast<ptrdiff_t>(row) * picture->pitch + left, pixels,
                      factor);
            // Only the first of the factor window rows is widened; the rest are copies of it,
            // which is cheaper than widening again. The copy is wide bytes long, so nothing beside
            // the rectangle is touched.
            for (int copy = 1; copy < factor; copy++) {
                memcpy(first + static_cast<ptrdiff_t>(copy) * window->pitch, first, wide);
            }
        }
    }
}

// Fills rows [top, bottom) of the window from column left for width pixels.
static void fill_block(SDL_Surface *window, int left, int top, int width, int bottom,
                       Uint8 colour) {
    Uint8 *pixels = static_cast<Uint8 *>(window->pixels);
    // A negative width would turn into a huge size_t in memset.
    if (width <= 0) {
        return;
    }
    for (int row = top; row < bottom; row++) {
        memset(pixels + static_cast<ptrdiff_t>(row) * window->pitch + left, colour,
               static_cast<size_t>(width));
    }
}

void scale_fill_margins(SDL_Surface *window, const scale_layout_struct *layout, int picture_w,
                        int picture_h, Uint8 colour) {
    if (window->pixels == nullptr) {
        return;
    }
    const int w = window->w;
    const int h = window->h;
    int left = layout->x < w ? layout->x : w;
    int top = layout->y < h ? layout->y : h;
    int right = layout->x + layout->factor * picture_w;
    int bottom = layout->y + layout->factor * picture_h;
    // The edges are cut to the window so that the fills stay on the surface even when the layout
    // reaches beyond it.
    right = right < w ? right : w;
    bottom = bottom < h ? bottom : h;
    // The top and bottom bars take the full width, and the side bars only the rows between them,
    // so no pixel is filled twice. For 640 x 480 doubled in 1920 x 1080 these are rows 0 to 59 and
    // 1020 to 1079, then columns 0 to 319 and 1600 to 1919. Where the picture reaches an edge, its
    // bar is empty.
    fill_block(window, 0, 0, w, top, colour);
    fill_block(window, 0, bottom, w, h, colour);
    fill_block(window, 0, top, left, bottom, colour);
    fill_block(window, right, top, w - right, bottom, colour);
}

int scale_black_entry(const SDL_Palette *palette) {
    if (palette == nullptr || palette->ncolors <= 0) {
        return 0;
    }
    int best = 0;
    long best_brightness = -1;
    for (int i = 0; i < palette->ncolors; i++) {
        const SDL_Color &c = palette->colors[i];
        // The weights of the eye's sensitivity to the three primaries.
        long brightness = 299L * c.r + 587L * c.g + 114L * c.b;
        // The strict comparison keeps the first of equal entries. The sum is 0 only for (0, 0, 0),
        // so a true black beats everything else; otherwise the weights decide, and a full blue at
        // 29070 counts as darker than a grey of 30 at 30000.
        if (best_brightness < 0 || brightness < best_brightness) {
            best = i;
            best_brightness = brightness;
        }
    }
    return best;
}

void scale_reset(int requested) {
    // Comes first so that the old picture is freed before the state that describes it is cleared.
    scale_release();
    if (requested != scale_auto && (requested < scale_min || requested > scale_max)) {
        requested = scale_min;
    }
    scale_window.requested = requested;
    // For scale_auto this is provisional; scale_read_desktop replaces it. Clearing desktop_read
    // below is what allows that reading to happen again.
    scale_window.scale = requested == scale_auto ? scale_min : requested;
    scale_window.desktop_read = false;
    scale_window.desktop_width = 0;
    scale_window.desktop_height = 0;
    scale_window.layout = {1, 0, 0, 0, 0};
    scale_window.whole_pending = false;
}

void scale_read_desktop(int desktop_w, int desktop_h, int picture_w, int picture_h) {
    // Only the first reading after a reset counts, so a size reported once a mode is set cannot
    // replace the desktop's own.
    if (scale_window.desktop_read) {
        return;
    }
    scale_window.desktop_read = true;
    scale_window.desktop_width = desktop_w > 0 ? desktop_w : 0;
    scale_window.desktop_height = desktop_h > 0 ? desktop_h : 0;
    if (scale_window.requested == scale_auto) {
        scale_window.scale = scale_fit(picture_w, picture_h, scale_window.desktop_width,
                                       scale_window.desktop_height);
        return;
    }
    int fit = scale_fit_window(picture_w, picture_h, scale_window.desktop_width,
                               scale_window.desktop_height);
    // With an unknown desktop fit is scale_min, so without the size tests a requested scale would
    // be lowered to 1 for no reason. On a 1920 x 1080 desktop a requested 3 needs 1440 rows for a
    // 480-row picture and becomes 2.
    if (scale_window.desktop_width > 0 && scale_window.desktop_height > 0 &&
        scale_window.scale > fit) {
        // A window larger than the desktop would hang off its edges.
        message_print("quorvedit: a window of scale %d (%d x %d) does not fit the desktop of %d "
                      "x %d; the scale is %d",
                      scale_window.scale, scale_window.scale * picture_w,
                      scale_window.scale * picture_h, scale_window.desktop_width,
                      scale_window.desktop_height, fit);
        scale_window.scale = fit;
    }
}

void scale_mode_size(bool fullscreen, int picture_w, int picture_h, int *mode_w, int *mode_h) {
    *mode_w = picture_w;
    *mode_h = picture_h;
    // The window's scale plays no part in full screen: the mode takes the desktop's size, and
    // scale_attach later derives the factor from the surface it receives. An unknown desktop is 0
    // and fails the comparison below, which leaves the picture's size set above.
    if (!fullscreen) {
        *mode_w = scale_window.scale * picture_w;
        *mode_h = scale_window.scale * picture_h;
    } else if (scale_window.desktop_width >= picture_w &&
               scale_window.desktop_height >= picture_h) {
        *mode_w = scale_window.desktop_width;
        *mode_h = scale_window.desktop_height;
    }
}

static void release_picture(void) {
    if (scale_window.picture != nullptr) {
        SDL_FreeSurface(scale_window.picture);
        // The null is more than protection against a second free: scale_present takes it to mean
        // that the window's surface is the picture.
        scale_window.picture = nullptr;
    }
}

SDL_Surface *scale_attach(SDL_Surface *window, int picture_w, int picture_h) {
    if (window->w < picture_w || window->h < picture_h) {
        // The picture would not fit, not even unscaled.
        scale_window.window = nullptr;
        return nullptr;
    }
    scale_window.window = window;
    scale_window.layout = scale_layout_for(picture_w, picture_h, window->w, window->h);
    if (scale_layout_identity(&scale_window.layout, picture_w, picture_h)) {
        release_picture();
        scale_window.whole_pending = false;
        return window;
    }
    // An existing picture is reused without comparing sizes, so picture_w and picture_h must stay
    // the same from one attach to the next until the picture is released.
    if (scale_window.picture == nullptr) {
        scale_window.picture =
            SDL_CreateRGBSurface(SDL_SWSURFACE, picture_w, picture_h, 8, 0, 0, 0, 0);
        if (scale_window.picture == nullptr) {
            return nullptr;
        }
    }
    // A kept picture may still hold the colours of the earlier mode, so the palette is copied on
    // every attach and not only after creation.
    const SDL_Palette *palette = window->format->palette;
    if (palette != nullptr) {
        SDL_SetColors(scale_window.picture, palette->colors, 0, palette->ncolors);
    }
    // The new surface shows neither margins nor picture yet; updating single rectangles would
    // leave the rest of it unpainted.
    scale_window.whole_pending = true;
    return scale_window.picture;
}

void scale_detach(void) {
    // The off-screen picture stays allocated, so what was drawn into it survives until the next
    // attach, which can reuse it. Until then scale_present does nothing.
    scale_window.window = nullptr;
}

void scale_set_colors(const SDL_Color *colours, int first, int count) {
    // The display library takes the colours as not const.
    SDL_Color *c = const_cast<SDL_Color *>(colours);
    if (scale_window.window != nullptr) {
        SDL_SetColors(scale_window.window, c, first, count);
    }
    // The enlargement copies palette indices without converting them, so differing palettes would
    // show wrong colours. This also runs while no window is attached, which keeps the picture's
    // own palette current.
    if (scale_window.picture != nullptr) {
        SDL_SetColors(scale_window.picture, c, first, count);
    }
}

void scale_present(const SDL_Rect *rects, int count) {
    SDL_Surface *window = scale_window.window;
    if (window == nullptr) {
        return;
    }
    if (scale_window.picture == nullptr) {
        if (rects == nullptr) {
            SDL_Flip(window);
        } else {
            SDL_UpdateRects(window, count, const_cast<SDL_Rect *>(rects));
        }
        return;
    }
    const SDL_Surface *picture = scale_window.picture;
    const scale_layout_struct *layout = &scale_window.layout;
    bool locked = SDL_MUSTLOCK(window);
    // On failure whole_pending has not been cleared yet, so a later present still paints the
    // margins and the whole picture.
    if (locked && SDL_LockSurface(window) != 0) {
        return;
    }
    // Taken before the flag is cleared below, because the choice between flip and update further
    // down depends on it too.
    bool whole = rects == nullptr || scale_window.whole_pending;
    if (whole) {
        if (scale_window.whole_pending) {
            Uint8 black = static_cast<Uint8>(scale_black_entry(window->format->palette));
            scale_fill_margins(window, layout, picture->w, picture->h, black);
            scale_window.whole_pending = false;
        }
        SDL_Rect all = {0, 0, static_cast<Uint16>(picture->w), static_cast<Uint16>(picture->h)};
        scale_enlarge(picture, window, layout, &all, 1);
    } else {
        scale_enlarge(picture, window, layout, rects, count);
    }
    // The surface must be unlocked before SDL_Flip or SDL_UpdateRects is called on it.
    if (locked) {
        SDL_UnlockSurface(window);
    }
    if (whole) {
        SDL_Flip(window);
        return;
    }
    // The rectangles are clipped again because SDL_UpdateRects expects them to lie within the
    // screen, and those from the caller may reach past the picture. With the layout at (320, 60)
    // and factor 2, a 20 x 4 rectangle at (10, 5) is sent as 40 x 8 at (340, 70).
    std::vector<SDL_Rect> sent;
    for (int r = 0; r < count; r++) {
        SDL_Rect clipped;
        if (clip_to_picture(picture, &rects[r], &clipped)) {
            sent.push_back(scale_window_rect(layout, &clipped));
        }
    }
    if (!sent.empty()) {
        SDL_UpdateRects(window, static_cast<int>(sent.size()), sent.data());
    }
}

// A second call changes nothing, as both pointers are null by then. The scale, layout and desktop
// size stay as they are; scale_reset is what clears those.
void scale_release(void) {
    release_picture();
    scale_window.window = nullptr;
}
