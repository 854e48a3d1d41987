// Pictures of the sample generator: clipped drawing primitives on palette
// indices, text pictures and sprites decoded through their legend, and a
// fixed-seed generator so that every run draws the same grain.
#include "sample_canvas.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

sample_image_struct canvas_new(int width, int height) {
    sample_image_struct image;
    image.width = width;
    image.height = height;
    // Everything starts undrawn, so whatever is never painted lets the background through when the
    // picture is pasted.
    image.pixels.assign(static_cast<size_t>(width * height), sample_clear);
    return image;
}

// Outside the picture reads as undrawn, so a caller can ask for the neighbours of an edge pixel
// without checking bounds.
int canvas_get(const sample_image_struct &image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return sample_clear;
    }
    return image.pixels[static_cast<size_t>(y * image.width + x)];
}

// Pixels outside are dropped silently. Rectangles, ellipses, lines and pastes all draw through
// here, and this is their only clipping.
void canvas_set(sample_image_struct *image, int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) {
        return;
    }
    image->pixels[static_cast<size_t>(y * image->width + x)] = colour;
}

// The right and bottom ends are excluded: x = -2 with width 5 covers columns -2 to 2, of which 0
// to 2 are drawn. A size of zero or less draws nothing.
void canvas_rect(sample_image_struct *image, int x, int y, int width, int height, int colour) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            canvas_set(image, column, row, colour);
        }
    }
}

void canvas_ellipse(sample_image_struct *image, int cx, int cy, int rx, int ry, int colour) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    // Integer test of (dx / rx)^2 + (dy / ry)^2 <= 1, with half-pixel centres.
    long long limit = 4LL * rx * rx * ry * ry;
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            // Offsets are doubled to keep the half pixel in integers, hence the 4 in limit. The
            // centre lies between pixels cx - 1 and cx, so the shape is 2 * rx wide and the loop's
            // last column never passes. With rx = ry = 2 the test becomes dx * dx + dy * dy <= 16:
            // 9 + 1 passes, 9 + 9 fails, giving rows of 2, 4, 4 and 2 pixels.
            long long dx = 2 * (x - cx) + 1;
            long long dy = 2 * (y - cy) + 1;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= limit) {
                canvas_set(image, x, y, colour);
            }
        }
    }
}

void canvas_line(sample_image_struct *image, int x0, int y0, int x1, int y1, int colour) {
    int dx = abs(x1 - x0);
    int dy = -abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        canvas_set(image, x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        // Both tests must see the same value, so it is taken before either changes error; when
        // both pass, the step is diagonal. From (0, 0) to (3, 1) error starts at 3 - 1 = 2, and
        // the pixels are (0, 0), (1, 0), (2, 1) and (3, 1), both ends included.
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void canvas_silhouette(sample_image_struct *image, int colour) {
    for (int &pixel : image->pixels) {
        if (pixel != sample_clear) {
            pixel = colour;
        }
    }
}

void canvas_paste(sample_image_struct *image, const sample_image_struct &source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        for (int column = 0; column < source.width; ++column) {
            int pixel = source.pixels[static_cast<size_t>(row * source.width + column)];
            if (pixel != sample_clear) {
                canvas_set(image, x + column, y + row, pixel);
            }
        }
    }
}

sample_image_struct canvas_from_text(const char *text, const canvas_colour_struct *legend,
                                     size_t colours) {
    // Differs from sample_clear (-1) and from every palette index, so a symbol missing from the
    // legend can be told from a dot.
    const int unknown = -2;
    int colour_of[256];
    std::fill(colour_of, colour_of + 256, unknown);
    colour_of[static_cast<unsigned char>('.')] = sample_clear;
    for (size_t k = 0; k < colours; ++k) {
        int &colour = colour_of[static_cast<unsigned char>(legend[k].symbol)];
        // Catches a symbol listed twice, and also a legend that tries to redefine the dot.
        assert(colour == unknown);
        colour = legend[k].colour;
    }
    // Lets a raw string literal start its picture on the line below the opening quote.
    if (*text == '\n') {
        ++text;
    }
    sample_image_struct image;
    image.width = static_cast<int>(strcspn(text, "\n"));
    image.height = 0;
    for (const char *row = text; *row != '\0'; row += image.width + 1) {
        // The first row sets the width, and every row, the last included, must have that length
        // and end in a newline. The loop steps by width + 1, so a shorter row would carry it past
        // the end of the text. "ab.\n.ba\n" gives a 3 x 2 picture.
        assert(static_cast<int>(strcspn(row, "\n")) == image.width && row[image.width] == '\n');
        for (int x = 0; x < image.width; ++x) {
            int colour = colour_of[static_cast<unsigned char>(row[x])];
            assert(colour != unknown);
            image.pixels.push_back(colour);
        }
        ++image.height;
    }
    return image;
}

int canvas_sprite_frames(const canvas_sprite_struct &sprite) {
    return static_cast<int>(strlen(sprite.frames));
}

sample_image_struct canvas_sprite_frame(const canvas_sprite_struct &sprite, int frame) {
    assert(frame >= 0 && frame < canvas_sprite_frames(sprite));
    // Each character of frames is a digit naming a picture, so "0121" plays four frames from three
    // pictures. A character below '0' wraps to a huge size_t and trips the assert that follows.
    size_t picture = static_cast<size_t>(sprite.frames[frame] - '0');
    assert(picture < sprite.picture_count);
    return canvas_from_text(sprite.pictures[picture], sprite.legend, sprite.colours);
}

random_struct random_seeded(Uint32 seed) {
    random_struct random;
    // Zero is the one state xorshift never leaves.
    random.state = seed * 2654435761u + 0x9E3779B9u;
    if (random.state == 0) {
        random.state = 1;
    }
    return random;
}

Uint32 random_next(random_struct *random) {
    // The new state is also the result, so the order of the three shifts decides every later draw:
    // state 1 becomes 8193, stays 8193, then ends as 270369.
    Uint32 x = random->state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random->state = x;
    return x;
}

// bound must be positive, as zero would divide by zero. The remainder is taken unsigned, so the
// result lies in 0 to bound - 1: 270369 with bound 10 gives 9.
int random_below(random_struct *random, int bound) {
    return static_cast<int>(random_next(random) % static_cast<Uint32>(bound));
}
