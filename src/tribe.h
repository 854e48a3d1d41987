// The tribe bundle: 32 palette colours, an animation set and a panel frame set
// under GRAPHICS/, loaded by tribe number.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "cmp.h"
#include "graphics.h"

struct tribe_struct {
    cmp_struct cmp;
    graphics_struct panel;
    SDL_Color palette[32];
};

// The level's tribe; starts empty with a black palette.
extern tribe_struct tribe;

// Every name of a tribe's files is built here, relative to the data
// directory, with numbers of at least three digits; each fits this many bytes.
const size_t tribe_name_size = 32;

enum tribe_file {
    tribe_palette_file,    // GRAPHICS/TRIBE<n>.PAL
    tribe_animations_file, // GRAPHICS/TRIBE<n>, the name cmp_load takes
    tribe_panel_file,      // GRAPHICS/TPANL<n>, the name graphics_load takes
};

// The name of file of tribe n.
void tribe_file_name(char name[tribe_name_size], tribe_file file, int n);

// Tribe palette files are refused beyond this many bytes: only the first 96
// are read, and 64 KiB is far beyond any real palette file.
const size_t tribe_palette_file_limit = 65536;

// Sets the tribe's 32 colours from the size bytes at data of a tribe palette
// file, as style_read_palette does.
void tribe_read_palette(const Uint8 *data, size_t size, tribe_struct *tribe);

// Reads GRAPHICS/TRIBE<n>.PAL, then loads the TRIBE<n> animations and the
// TPANL<n> panel. Returns -1 (reported, nothing else opened) when the palette
// file cannot be read or is beyond tribe_palette_file_limit, else 0 whether
// or not the animations and panel loaded.
int tribe_load(tribe_struct *tribe, int n);

// Releases the animations and the panel; the palette stays. Safe to repeat.
void tribe_free(tribe_struct *tribe);

// Draws a frame of the tribe's animations, as cmp_blit does.
void tribe_blit(SDL_Surface *dest, int x, int y, const tribe_struct *tribe, int animation,
                int frame);
