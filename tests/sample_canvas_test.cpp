// The sample generator's text pictures: the legend, clear pixels and row
// order of a decoded picture, and the frames of a sprite.
#include <iterator>

#include "sample_canvas.h"
#include "test_support.h"

namespace {

const canvas_colour_struct legend[] = {{'a', 40}, {'7', 7}, {'#', 255}, {'0', 0}};

} // namespace

TEST(canvas_from_text, rows_from_the_top_with_the_legend_colours_and_clear_dots) {
    sample_image_struct image = canvas_from_text("\na7.\n#0a\n", legend, std::size(legend));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<int>{40, 7, sample_clear, 255, 0, 40}));
    // The first newline is optional.
    EXPECT_EQ(canvas_from_text("a7.\n#0a\n", legend, std::size(legend)).pixels, image.pixels);
}

TEST(canvas_sprite_frame, each_frame_shows_the_picture_its_digit_names) {
    const char *const pictures[] = {"\na.\n", "\n.#\n", "\n00\n"};
    const canvas_sprite_struct sprite = {legend, std::size(legend), pictures, std::size(pictures),
                                         "01021"};
    ASSERT_EQ(canvas_sprite_frames(sprite), 5);
    const std::vector<int> meant[] = {
        {40, sample_clear}, {sample_clear, 255}, {40, sample_clear}, {0, 0}, {sample_clear, 255}};
    for (int f = 0; f < 5; ++f) {
        sample_image_struct frame = canvas_sprite_frame(sprite, f);
        EXPECT_EQ(frame.width, 2) << "frame " << f;
        EXPECT_EQ(frame.height, 1) << "frame " << f;
        EXPECT_EQ(frame.pixels, meant[f]) << "frame " << f;
    }
}
