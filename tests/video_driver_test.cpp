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

} // namespace
