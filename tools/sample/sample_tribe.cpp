// The sample tribes: palettes built from a few ramps, four animations (the
// walker's walk, fall and dig from its sprites, a drawn burst) and the icons
// of the skill panel.
#include "sample_tribe.h"

#include "sample_canvas.h"
#include "sample_sprites.h"

// Colours of one tribe, 6-bit: background, ink, and the four six-step ramps.
struct tribe_colours_struct {
    Uint8 background[3];
    Uint8 ramps[4][2][3];
};

static const tribe_colours_struct tribe_colours[2] = {
    // Green-haired walkers in blue under a night-blue sky.
    {{1, 2, 8},
     {{{30, 18, 12}, {63, 48, 38}},
      {{4, 20, 4}, {30, 60, 20}},
      {{4, 6, 24}, {30, 40, 63}},
      {{12, 6, 2}, {44, 30, 16}}}},
    // Orange-haired walkers in red under a dusky plum sky.
    {{6, 3, 5},
     {{{24, 14, 8}, {56, 40, 28}},
      {{28, 8, 0}, {63, 40, 10}},
      {{20, 2, 4}, {63, 26, 24}},
      {{8, 10, 14}, {36, 42, 50}}}},
};

static const Uint8 plain_colours[6][3] = {{63, 63, 63}, {48, 48, 50}, {32, 32, 34},
                                          {16, 16, 18}, {63, 56, 10}, {58, 10, 6}};

static void build_palette(const tribe_colours_struct &colours, Uint8 (*palette)[3]) {
    static const Uint8 ink[3] = {2, 2, 3};
    for (int k = 0; k < 3; ++k) {
        palette[tribe_background][k] = colours.background[k];
        palette[tribe_ink][k] = ink[k];
        for (int ramp = 0; ramp < 4; ++ramp) {
            int dark = colours.ramps[ramp][0][k];
            int light = colours.ramps[ramp][1][k];
            for (int step = 0; step < 6; ++step) {
                palette[tribe_skin + 6 * ramp + step][k] =
                    static_cast<Uint8>(dark + (light - dark) * step / 5);
            }
        }
        for (int plain = 0; plain < 6; ++plain) {
            palette[tribe_white + plain][k] = plain_colours[plain][k];
        }
    }
}

// An animation of the frames of sprite, all of its size.
static sample_animation_struct sprite_animation(const canvas_sprite_struct &sprite) {
    sample_animation_struct animation;
    for (int f = 0; f < canvas_sprite_frames(sprite); ++f) {
        animation.frames.push_back(canvas_sprite_frame(sprite, f));
    }
    animation.width = static_cast<Uint16>(animation.frames[0].width);
    animation.height = static_cast<Uint16>(animation.frames[0].height);
    return animation;
}

static void build_animations(sample_tribe_struct *tribe) {
    tribe->animations.push_back(sprite_animation(sample_sprite_walk));
    tribe->animations.push_back(sprite_animation(sample_sprite_fall));
    tribe->animations.push_back(sprite_animation(sample_sprite_dig));

    sample_animation_struct burst;
    burst.width = 20;
    burst.height = 20;
    for (int f = 0; f < 5; ++f) {
        sample_image_struct image = canvas_new(20, 20);
        int r = 2 + 2 * f;
        canvas_ellipse(&image, 10, 10, r, r, tribe_red);
        canvas_ellipse(&image, 10, 10, r - 1, r - 1, tribe_yellow);
        canvas_ellipse(&image, 10, 10, r > 4 ? r - 3 : 1, r > 4 ? r - 3 : 1, sample_clear);
        for (int k = 0; k < 4; ++k) {
            canvas_set(&image, 10 + (k % 2 ? r + 1 : -r - 1) / (k < 2 ? 1 : 2),
                       10 + (k < 2 ? -r / 2 : r), tribe_white);
        }
        burst.frames.push_back(image);
    }
    tribe->animations.push_back(burst);
}

// The panel: a plate with a bevel, then eight 16x16 skill icons.
static void build_panel(sample_tribe_struct *tribe) {
    sample_image_struct plate = canvas_new(64, 24);
    canvas_rect(&plate, 0, 0, 64, 24, tribe_mid_grey);
    canvas_rect(&plate, 0, 0, 64, 1, tribe_grey);
    canvas_rect(&plate, 0, 0, 1, 24, tribe_grey);
    canvas_rect(&plate, 0, 23, 64, 1, tribe_dark_grey);
    canvas_rect(&plate, 63, 0, 1, 24, tribe_dark_grey);
    for (int x = 4; x < 60; x += 8) {
        canvas_rect(&plate, x, 4, 6, 16, tribe_clothes + 1);
        canvas_rect(&plate, x, 4, 6, 1, tribe_clothes + 4);
    }
    tribe->panel.push_back(plate);

    for (int icon = 0; icon < 8; ++icon) {
        sample_image_struct image = canvas_new(16, 16);
        canvas_rect(&image, 0, 0, 16, 16, tribe_dark_grey);
        canvas_rect(&image, 1, 1, 14, 14, tribe_mid_grey);
        switch (icon) {
        case 0: // walker: a head and a body
            canvas_ellipse(&image, 8, 4, 2, 2, tribe_skin + 4);
            canvas_rect(&image, 6, 7, 5, 5, tribe_clothes + 3);
            canvas_line(&image, 7, 12, 5, 14, tribe_clothes + 1);
            canvas_line(&image, 9, 12, 11, 14, tribe_clothes + 1);
            break;
        case 1: // climber: a wall and hands on it
            canvas_rect(&image, 11, 1, 3, 14, tribe_gear + 2);
            canvas_ellipse(&image, 7, 6, 2, 2, tribe_skin + 4);
            canvas_line(&image, 8, 9, 10, 5, tribe_skin + 2);
            canvas_rect(&image, 6, 9, 3, 5, tribe_clothes + 3);
            break;
        case 2: // floater: an umbrella
            canvas_ellipse(&image, 8, 7, 6, 4, tribe_clothes + 4);
            canvas_rect(&image, 2, 7, 13, 4, tribe_mid_grey);
            canvas_rect(&image, 8, 7, 1, 7, tribe_gear + 1);
            canvas_set(&image, 7, 13, tribe_gear + 1);
            break;
        case 3: // bomber: a bomb with a lit fuse
            canvas_ellipse(&image, 8, 9, 4, 4, tribe_ink);
            canvas_set(&image, 6, 7, tribe_grey);
            canvas_line(&image, 10, 5, 12, 3, tribe_gear + 4);
            canvas_set(&image, 13, 2, tribe_yellow);
            canvas_set(&image, 12, 2, tribe_red);
            break;
        case 4: // blocker: arms spread wide
            canvas_ellipse(&image, 8, 4, 2, 2, tribe_skin + 4);
            canvas_rect(&image, 6, 7, 5, 5, tribe_clothes + 3);
            canvas_rect(&image, 2, 8, 13, 1, tribe_skin + 2);
            canvas_rect(&image, 6, 12, 1, 3, tribe_clothes + 1);
            canvas_rect(&image, 10, 12, 1, 3, tribe_clothes + 1);
            break;
        case 5: // builder: a flight of steps
            for (int step = 0; step < 5; ++step) {
                canvas_rect(&image, 2 + 2 * step, 12 - 2 * step, 3, 2, tribe_gear + 3);
            }
            break;
        case 6: // basher: an arrow through a wall
            canvas_rect(&image, 11, 2, 3, 12, tribe_gear + 1);
            canvas_rect(&image, 2, 7, 9, 2, tribe_yellow);
            canvas_line(&image, 10, 4, 13, 7, tribe_yellow);
            canvas_line(&image, 10, 11, 13, 8, tribe_yellow);
            break;
        default: // digger: a spade pointing down
            canvas_rect(&image, 7, 2, 2, 7, tribe_gear + 2);
            canvas_rect(&image, 5, 9, 6, 4, tribe_grey);
            canvas_rect(&image, 6, 13, 4, 1, tribe_grey);
            canvas_rect(&image, 5, 2, 6, 1, tribe_gear + 4);
            break;
        }
        tribe->panel.push_back(image);
    }
}

void sample_tribe_build(std::vector<sample_tribe_struct> *tribes) {
    for (int number = 0; number < 2; ++number) {
        sample_tribe_struct tribe;
        tribe.number = number;
        build_palette(tribe_colours[number], tribe.palette);
        build_animations(&tribe);
        build_panel(&tribe);
        tribes->push_back(tribe);
    }
}
