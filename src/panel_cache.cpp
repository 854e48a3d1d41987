// The pixels of a panel kept by what it was drawn from.
#include "panel_cache.h"

#include <cstddef>
#include <cstring>

void panel_cache_clear(panel_cache_struct *cache) {
    cache->valid = false;
    cache->key.clear();
    cache->extent = SDL_Rect();
    cache->pixels.clear();
    cache->surface_pixels = nullptr;
}

// The rectangle must lie wholly on the surface, since the copies below do no clipping.
static bool fits(const SDL_Rect &extent, const SDL_Surface *dest) {
    return extent.x >= 0 && extent.y >= 0 && extent.x + extent.w <= dest->w &&
           extent.y + extent.h <= dest->h && dest->pixels != nullptr;
}

bool panel_cache_draw(panel_cache_struct *cache, const std::string &key, SDL_Surface *dest,
                      SDL_Rect *extent, bool *changed) {
    // The extent is tested again because dest may be smaller than the surface the pixels were kept
    // from. On a miss *extent and *changed are left alone.
    if (!cache->valid || cache->key != key || !fits(cache->extent, dest)) {
        return false;
    }
    const SDL_Rect &at = cache->extent;
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    for (int row = 0; row < at.h; row++) {
        // Kept rows are packed at.w bytes apart, surface rows pitch bytes apart: with a width of
        // 10, row 2 starts at byte 20 of the cache.
        memcpy(pixels + static_cast<ptrdiff_t>(at.y + row) * dest->pitch + at.x,
               cache->pixels.data() + static_cast<size_t>(row) * at.w, at.w);
    }
    *extent = at;
    *changed = cache->surface_pixels != dest->pixels;
    // Stored after the comparison, so a second draw onto the same pixel buffer reports no change.
    cache->surface_pixels = dest->pixels;
    return true;
}

void panel_cache_keep(panel_cache_struct *cache, const std::string &key, const SDL_Surface *dest,
                      const SDL_Rect &extent) {
    // Clearing drops the older picture as well, so the next draw misses.
    if (!fits(extent, dest)) {
        panel_cache_clear(cache);
        return;
    }
    cache->pixels.resize(static_cast<size_t>(extent.w) * extent.h);
    const Uint8 *pixels = static_cast<const Uint8 *>(dest->pixels);
    for (int row = 0; row < extent.h; row++) {
        memcpy(cache->pixels.data() + static_cast<size_t>(row) * extent.w,
               pixels + static_cast<ptrdiff_t>(extent.y + row) * dest->pitch + extent.x, extent.w);
    }
    cache->key = key;
    cache->extent = extent;
    cache->valid = true;
    // dest already shows this picture, so a draw onto it right after reports no change.
    cache->surface_pixels = dest->pixels;
}
