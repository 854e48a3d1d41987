// The video drivers the editor accepts as a window.
#include <gtest/gtest.h>

#include "video_driver.h"

namespace {

struct driver_case {
    const char *driver;
    const char *requested;
    bool shows_window;
};

TEST(video_driver, drivers_without_a_window_count_only_when_asked_for_by_name) {
    const driver_case cases[] = {
        {"x11", nullptr, true},        {"wayland", nullptr, true},       {"fbcon", nullptr, true},
        {"dummy", "dummy", true},      {"offscreen", "offscreen", true}, {"dummy", nullptr, false},
        {"offscreen", nullptr, false}, {"offscreen", "x11", false},      {"x11", "caca", true},
        {"caca", nullptr, false},      {"aalib", nullptr, false},        {"AAlib", nullptr, false},
        {"caca", "", false},           {"caca", "x11", false},           {"caca", "cac", false},
        {"caca", "cacao", false},      {"aalib", "caca", false},         {"caca", "caca", true},
        {"aalib", "AALIB", true},      {"caca", "x11,caca", true},       {"caca", "caca,x11", true},
        {"caca", "x11,,aalib", false},
    };
    for (const driver_case &c : cases) {
        EXPECT_EQ(video_driver_shows_window(c.driver, c.requested), c.shows_window)
            << c.driver << " with SDL_VIDEODRIVER " << (c.requested ? c.requested : "unset");
    }
}

struct driver_choice_case {
    const char *display;
    const char *wayland_display;
    const char *requested;
    const char *chosen;
};

TEST(video_driver, without_a_display_no_driver_is_asked_for_and_with_one_only_its_own) {
    const driver_choice_case cases[] = {
        {nullptr, nullptr, nullptr, video_driver_no_display},
        {"", "", "", video_driver_no_display},
        {":0", nullptr, nullptr, "x11"},
        {":0", "wayland-0", nullptr, "x11"},
        {"", "wayland-0", "", "wayland"},
        {nullptr, nullptr, "dummy", video_driver_as_named},
        {":1", nullptr, "aalib", video_driver_as_named},
    };
    for (const driver_choice_case &c : cases) {
        const char *chosen = video_driver_choose(c.display, c.wayland_display, c.requested);
        if (c.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_STREQ(chosen, c.chosen);
        }
    }
}

} // namespace
