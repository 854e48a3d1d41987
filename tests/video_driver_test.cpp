// The video drivers the editor accepts as a window, and how it asks the
// display library to show it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "video_driver.h"

namespace {

// One row of the first table: the driver in use, the value of SDL_VIDEODRIVER with nullptr for
// unset, and the answer expected for that pair.
struct driver_case {
    const char *driver;
    const char *requested;
    bool shows_window;
};

TEST(video_driver, drivers_without_a_window_count_only_when_asked_for_by_name) {
    // The rows pin down how the request is matched. "cac" and "cacao" do not stand for caca, so a
    // name must match whole; "AALIB" stands for aalib, so case does not count; "x11,caca" counts
    // for caca, so the request is a list split at commas. x11 shows a window even when caca was
    // requested.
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

// The two variables as a case leaves them, and back as they were after it.
class video_hints : public ::testing::Test {
  protected:
    // Keeps a flag beside the text because unset and empty are different states to the code under
    // test. The text is copied, since a later setenv may invalidate the pointer getenv gave.
    void SetUp() override {
        for (int i = 0; i < 2; i++) {
            const char *value = getenv(names[i]);
            was_set[i] = value != nullptr;
            was[i] = value != nullptr ? value : "";
        }
    }
    // Runs even when an ASSERT has ended the test body early, so later tests see the environment
    // as it was. A variable that was unset is removed again, not left empty.
    void TearDown() override {
        for (int i = 0; i < 2; i++) {
            if (was_set[i]) {
                setenv(names[i], was[i].c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
    }
    // Puts variable i into a case's starting state, nullptr meaning unset. It returns void because
    // ASSERT_EQ leaves the function it stands in with a plain return.
    void set(int i, const char *value) {
        if (value != nullptr) {
            ASSERT_EQ(setenv(names[i], value, 1), 0);
        } else {
            ASSERT_EQ(unsetenv(names[i]), 0);
        }
    }
    // Index 0 is the render driver and 1 the acceleration; was_set, was and set() share this
    // numbering.
    const char *const names[2] = {"SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    bool was_set[2] = {false, false};
    std::string was[2];
};

TEST_F(video_hints, software_rendering_is_asked_for_unless_the_user_chose) {
    // The first two members are the state before the call, nullptr for unset; the last two are the
    // values that must stand after it.
    struct hint_case {
        const char *render_driver;
        const char *acceleration;
        const char *render_driver_after;
        const char *acceleration_after;
    };
    // Each variable is settled on its own: with only the acceleration set to "1", the render
    // driver still becomes "software" and the "1" stays.
    const hint_case cases[] = {
        {nullptr, nullptr, "software", "0"},
        {"opengl", nullptr, "opengl", "0"},
        {nullptr, "1", "software", "1"},
        {"opengles2", "opengl", "opengles2", "opengl"},
        // Set, even if empty, is the user's choice.
        {"", "", "", ""},
    };
    for (const hint_case &c : cases) {
        SCOPED_TRACE(std::string(c.render_driver ? c.render_driver : "unset") + ", " +
                     (c.acceleration ? c.acceleration : "unset"));
        set(0, c.render_driver);
        set(1, c.acceleration);
        // Success is expected also for the rows where both variables are already set and nothing
        // has to change.
        EXPECT_EQ(video_driver_prefer_software(), 0);
        const char *render_driver = getenv(names[0]);
        const char *acceleration = getenv(names[1]);
        ASSERT_NE(render_driver, nullptr);
        ASSERT_NE(acceleration, nullptr);
        EXPECT_STREQ(render_driver, c.render_driver_after);
        EXPECT_STREQ(acceleration, c.acceleration_after);
    }
}

struct driver_choice_case {
    const char *display;
    const char *wayland_display;
    const char *requested;
    const char *chosen;
};

TEST(video_driver, without_a_display_no_driver_is_asked_for_and_with_one_only_its_own) {
    // An empty string counts as unset in all three inputs, so "", "wayland-0", "" chooses wayland.
    // With both displays present x11 wins, and a driver named in the request is left as named even
    // without a display.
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
        // The expected value may be one of the constants from video_driver.h; a null one is
        // compared as a pointer, the others by their characters.
        if (c.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_STREQ(chosen, c.chosen);
        }
    }
}

} // namespace
