// The SDL 1.2 that the tests run on is the one they were built against: the
// suite runs once on the classic library and once on the one on top of SDL2,
// which a stray library path would silently swap.
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(display_library, the_library_loaded_is_the_one_built_against) {
    SDL_version built;
    SDL_VERSION(&built);
    const SDL_version *loaded = SDL_Linked_Version();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->major, 1);
    EXPECT_EQ(loaded->minor, 2);
    EXPECT_EQ(loaded->major, built.major);
    EXPECT_EQ(loaded->minor, built.minor);
    EXPECT_EQ(loaded->patch, built.patch);
}

} // namespace
