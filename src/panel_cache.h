// What a panel drew the last time and what it was drawn from: a panel drawn
// from the same things again is copied back instead of drawn, and a frame
// can tell that its pixels did not change.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

struct panel_cache_struct {
    bool valid;
    // Everything the pixels depend on, spelled out by the panel's drawing.
    std::string key;
    // Where the pixels are on the surface, and the pixels, row by row.
    SDL_Rect extent;
    std::vector<Uint8> pixels;
    // The pixels of the surface they were last put on.
    const void *surface_pixels;
};

// Empties the cache.
void panel_cache_clear(panel_cache_struct *cache);

// When the cache holds the pixels of key, puts them back on dest at their
// extent, sets *extent to it and returns true; *changed tells whether they
// were last put on another surface. Returns false otherwise.
bool panel_cache_draw(panel_cache_struct *cache, const std::string &key, SDL_Surface *dest,
                      SDL_Rect *extent, bool *changed);

// Keeps the pixels of extent (inside dest) as those that key draws. Only
// pixels that depend on nothing but key may be kept: a panel whose drawing
// shows what lay under it is not.
void panel_cache_keep(panel_cache_struct *cache, const std::string &key, const SDL_Surface *dest,
                      const SDL_Rect &extent);
