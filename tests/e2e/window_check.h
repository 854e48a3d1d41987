// What the window tests' helpers share: level 0 of a data directory loaded
// as the editor loads it, the saved files compared with what a save of the
// edited level writes, and a screenshot compared pixel for pixel with a
// screen the editor's own code composed.
#pragma once

#include <SDL.h>

#include <vector>

#include "render.h"

const int window_check_screen_w = 640;
const int window_check_screen_h = 480;

// Loads level 0 of directory and what it names into the editor's globals
// (level, style, tribe, font), as the editor does; ends the program with
// status 2 after a line when any of it does not load.
void window_check_load(const char *directory);

// Makes *picture a screen-sized picture, installs it as the display surface
// and resets the editor, so that a screen can be composed into it; ends the
// program with status 2 after a line when it cannot be made.
void window_check_begin_screen(render_picture_struct *picture);

// Frees the picture of window_check_begin_screen and uninstalls it.
void window_check_end_screen(render_picture_struct *picture);

// The object drawn in front at a screen point of the view at the level's
// origin, by the editor's own hit tests in their order: list *type and index
// *index, or *type -1 when there is none.
void window_check_front(int x, int y, int *type, int *index);

// Whether the level's three files under directory hold exactly what a save
// of the global level writes; says how each one that does not differs.
bool window_check_saved_files(const char *directory);

// What a pixel of an expected screen may be: the composed colour, one of
// the dash colours (entries 0 and 255), or anything (an animation's frame
// of the moment).
const int window_check_known = 0;
const int window_check_dash = 1;
const int window_check_any = 2;

// A screen-sized mask of known pixels.
std::vector<int> window_check_mask(void);

// Marks the outline of the w x h rectangle at (x, y) as dashes.
void window_check_mark_outline(std::vector<int> *mask, int x, int y, int w, int h);

// Marks the inside of the preview panel as anything when the object it
// shows has frames frames: from three on, which one shows depends on the clock.
void window_check_mark_preview(std::vector<int> *mask, const SDL_Rect &preview, int frames);

// Compares the screenshot shot (raw RGB, 640 x 480) with the 640 x 480
// picture composed on screen through the colours render_palette gives, pixel
// by pixel as mask allows. Returns the number of pixels that differ (the
// first ten said), -1 when shot is not such a picture; *drawn counts the
// pixels above the panels' line that are neither background nor white, and
// *dashes and *white_dashes the dash pixels and those of them shot shows in
// entry 255, so that an outline missing on the background can be told.
int window_check_screen(const SDL_Surface *screen, const std::vector<int> &mask, const char *shot,
                        int *drawn, int *dashes, int *white_dashes);
