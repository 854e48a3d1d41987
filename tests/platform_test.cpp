// The key repeat the browser build emulates as SDL 1.2 makes it: a held key
// comes again after the delay and one interval, then at the interval, until
// released or another is pressed.
#include <gtest/gtest.h>

#include "platform.h"

namespace {

SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event ev = {};
    ev.type = type;
    ev.key.keysym.sym = sym;
    ev.key.keysym.unicode = static_cast<Uint16>(sym);
    return ev;
}

// Steps the repeat: a letter is an event taken from the queue at that
// time ('a'/'b' pressed, 'A'/'B' released), '.' an empty queue; the result
// lists the times at which a repeated press came, with its key.
std::string repeats(const std::vector<std::pair<Uint32, char>> &steps) {
    platform_repeat_struct state = {};
    std::string out;
    for (const auto &step : steps) {
        SDL_Event repeat = {};
        if (step.second == '.') {
            if (platform_repeat_step(&state, nullptr, step.first, &repeat)) {
                EXPECT_EQ(repeat.type, SDL_KEYDOWN);
                out += std::to_string(step.first) + static_cast<char>(repeat.key.keysym.sym) + " ";
            }
            continue;
        }
        bool up = step.second >= 'A' && step.second <= 'Z';
        SDLKey sym = static_cast<SDLKey>(up ? step.second - 'A' + 'a' : step.second);
        SDL_Event ev = key(up ? SDL_KEYUP : SDL_KEYDOWN, sym);
        EXPECT_FALSE(platform_repeat_step(&state, &ev, step.first, &repeat));
    }
    return out;
}

TEST(PlatformRepeat, HeldKeysComeAgainAfterTheDelayThenAtTheInterval) {
    struct case_struct {
        const char *what;
        std::vector<std::pair<Uint32, char>> steps;
        const char *expected;
    } cases[] = {
        {"nothing held", {{0, '.'}, {600, '.'}}, ""},
        {"held: the end of the delay starts the first interval",
         {{100, 'a'},
          {599, '.'},
          {600, '.'},
          {601, '.'},
          {631, '.'},
          {632, '.'},
          {662, '.'},
          {663, '.'}},
         "632a 663a "},
        {"one repeat each time the queue is empty, however late",
         {{0, 'a'}, {501, '.'}, {2000, '.'}, {2001, '.'}, {2040, '.'}},
         "2000a 2040a "},
        {"released before the delay", {{0, 'a'}, {499, 'A'}, {501, '.'}, {600, '.'}}, ""},
        {"released after repeating",
         {{0, 'a'}, {501, '.'}, {532, '.'}, {540, 'A'}, {900, '.'}},
         "532a "},
        {"another key pressed takes over, with its own delay",
         {{0, 'a'}, {400, 'b'}, {501, '.'}, {600, '.'}, {901, '.'}, {932, '.'}},
         "932b "},
        {"the earlier key's release leaves the later one repeating",
         {{0, 'a'}, {100, 'b'}, {200, 'A'}, {601, '.'}, {632, '.'}},
         "632b "},
        {"the clock wrapping round",
         {{0xFFFFFF00u, 'a'}, {0xFFFFFF00u + 501, '.'}, {0xFFFFFF00u + 532, '.'}},
         "276a "},
    };
    for (const case_struct &c : cases) {
        EXPECT_EQ(repeats(c.steps), c.expected) << c.what;
    }
}

TEST(PlatformRepeat, TheRepeatIsThePressAgain) {
    platform_repeat_struct state = {};
    SDL_Event press = key(SDL_KEYDOWN, SDLK_RIGHT);
    press.key.keysym.mod = KMOD_LSHIFT;
    SDL_Event repeat = {};
    platform_repeat_step(&state, &press, 10, &repeat);
    EXPECT_FALSE(platform_repeat_step(&state, nullptr, 511, &repeat));
    ASSERT_TRUE(platform_repeat_step(&state, nullptr, 542, &repeat));
    EXPECT_EQ(repeat.key.keysym.sym, SDLK_RIGHT);
    EXPECT_EQ(repeat.key.keysym.mod, KMOD_LSHIFT);
    EXPECT_EQ(repeat.key.keysym.unicode, press.key.keysym.unicode);
}

} // namespace
