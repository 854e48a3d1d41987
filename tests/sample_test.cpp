// The sample data directory: every file loads through the project's own
// loaders into exactly the content the generator meant, the levels survive a
// load and save unchanged, and the generator writes the same bytes each run.
#include <algorithm>
#include <cstring>
#include <set>
#include <sys/stat.h>

#include "cmp.h"
#include "graphics.h"
#include "level.h"
#include "sample.h"
#include "style.h"
#include "test_support.h"
#include "tribe.h"

namespace {

// The display component of a 6-bit component: trunc(v * 4.047619f).
Uint8 scaled(Uint8 v) {
    // Fixed-point multiply: 1061059 / 2^18 is about 4.047619, and the shift drops the fraction.
    // For example 63 gives 66846717 >> 18 = 254, not 255, and 10 gives 40. Inputs must stay within
    // 0 to 63, since a larger one can exceed 255 and be cut by the cast.
    return static_cast<Uint8>((v * 1061059u) >> 18);
}

// Compares the loaded 8-bit colours with the 6-bit ones the generator built, passing the latter
// through scaled() first. Both arrays must hold at least the given number of entries.
void expect_palette(const Uint8 (*meant)[3], const SDL_Color *loaded, int entries,
                    const std::string &what) {
    for (int i = 0; i < entries; ++i) {
        EXPECT_EQ(loaded[i].r, scaled(meant[i][0])) << what << " entry " << i;
        EXPECT_EQ(loaded[i].g, scaled(meant[i][1])) << what << " entry " << i;
        EXPECT_EQ(loaded[i].b, scaled(meant[i][2])) << what << " entry " << i;
    }
}

// Draws a picture through draw(surface, x, y) on surfaces with a margin of 8
// pixels all round, filled with two different values, and checks that every
// drawn pixel of the picture landed in its place and nothing else changed.
template <typename draw_function>
void expect_drawn(const sample_image_struct &picture, draw_function draw, const std::string &what) {
    // The margin gives a blit that starts too early or runs too far somewhere visible to write, so
    // the mistake shows up as a changed margin pixel.
    const int margin = 8;
    // One fill value could hide a mistake: a picture pixel of 0x5A that was not drawn looks right
    // on a 0x5A background. On the 0xA5 background the same omission shows.
    for (Uint8 fill : {0x5A, 0xA5}) {
        test_surface surface(picture.width + 2 * margin, picture.height + 2 * margin,
                             picture.width + 2 * margin, fill);
        draw(surface.surface, margin, margin);
        int wrong = 0;
        for (int y = 0; y < picture.height + 2 * margin; ++y) {
            for (int x = 0; x < picture.width + 2 * margin; ++x) {
                int px = x - margin;
                int py = y - margin;
                // Margin pixels and clear pixels of the picture must keep the fill, so that is the
                // expected value until a solid picture pixel is found.
                int meant = fill;
                // The range tests have to come before the lookup. In the margin px and py can be
                // as low as -8, and the index built from them would fall outside the picture.
                if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                    picture.pixels[static_cast<size_t>(py * picture.width + px)] != sample_clear) {
                    meant = picture.pixels[static_cast<size_t>(py * picture.width + px)];
                }
                // The counter goes up for each mismatch, but just the first three are described,
                // so a badly drawn picture does not flood the log. With ten wrong pixels there are
                // three messages, and the check after the loops reports the count of 10.
                if (surface.at(x, y) != meant && wrong++ < 3) {
                    ADD_FAILURE() << what << ": pixel (" << px << ", " << py << ") is "
                                  << int(surface.at(x, y)) << ", meant " << meant;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << what;
    }
}

// Checks the shape of each animation, then draws each frame through cmp_blit and lets expect_drawn
// compare the pixels. A failed ASSERT here leaves this helper alone; the calling test carries on
// with its next statement.
void expect_animations(const std::vector<sample_animation_struct> &meant, const cmp_struct &loaded,
                       const std::string &what) {
    // The count has to match before the loop, because the loop is bounded by the meant list and
    // indexes the loaded one.
    ASSERT_EQ(loaded.animations, static_cast<int>(meant.size())) << what;
    for (size_t a = 0; a < meant.size(); ++a) {
        const cmp_animation_struct &animation = loaded.animation[a];
        EXPECT_EQ(animation.width, meant[a].width) << what << " animation " << a;
        EXPECT_EQ(animation.height, meant[a].height) << what << " animation " << a;
        // Fatal for the same reason as the animation count: the frame numbers passed to cmp_blit
        // below come from the meant list.
        ASSERT_EQ(animation.frames, meant[a].frames.size()) << what << " animation " << a;
        for (size_t f = 0; f < meant[a].frames.size(); ++f) {
            expect_drawn(
                meant[a].frames[f],
                [&](SDL_Surface *dest, int x, int y) {
                    cmp_blit(dest, x, y, &loaded, static_cast<int>(a), static_cast<int>(f));
                },
                what + " animation " + std::to_string(a) + " frame " + std::to_string(f));
        }
    }
}

// The counterpart of expect_animations for a plain frame set. A loaded frame is checked here by
// its pixel count, so the blit is told the width and height from the meant picture.
void expect_frame_set(const std::vector<sample_image_struct> &meant, const graphics_struct &loaded,
                      const std::string &what) {
    ASSERT_EQ(loaded.frames, static_cast<int>(meant.size())) << what;
    for (size_t f = 0; f < meant.size(); ++f) {
        const sample_image_struct &picture = meant[f];
        // One byte per pixel: a picture 16 wide and 10 high must have a size of 160.
        EXPECT_EQ(loaded.size[f], picture.width * picture.height) << what << " frame " << f;
        expect_drawn(
            picture,
            [&](SDL_Surface *dest, int x, int y) {
                graphics_blit(dest, x, y, &loaded, static_cast<int>(f), picture.width,
                              picture.height);
            },
            what + " frame " + std::to_string(f));
    }
}

// The frame entry type bytes that the frame-list file holds for a loaded type.
std::set<int> entry_types(const bytes &frl, const style_object_struct *object, int objects) {
    // A set, so a type byte that occurs in many frames is kept once and the caller can compare the
    // result with the exact group of types it wants.
    std::set<int> types;
    for (int i = 0; i < objects; ++i) {
        for (int j = 0; j < object[i].frames; ++j) {
            // The frame table holds two bytes per frame, starting at the definition's frl offset.
            // With frl 10, frame 3 has its slot at 10 + 2 * 3 = 16.
            size_t at = object[i].frl + 2u * j;
            // The slot is little-endian and holds an offset from the start of the file: bytes 0x34
            // 0x12 give 0x1234. The byte found at that offset is the entry's type.
            size_t entry = frl.at(at) | frl.at(at + 1) << 8;
            types.insert(frl.at(entry));
        }
    }
    return types;
}

// Builds the meant content in memory and writes the sample files to the current directory, so that
// a test can load the files and compare them with content. The base class is set up first and torn
// down last, because the files are written and the structures freed in between.
class sample_directory : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        sample_build(&content);
        ASSERT_EQ(sample_write("."), 0);
    }
    void TearDown() override {
        // Runs for each test, including one that stopped at a failed ASSERT with a structure still
        // loaded. The free functions must therefore accept a structure that was not loaded as well
        // as one the test has already freed.
        style_free(&loaded_style);
        tribe_free(&loaded_tribe);
        graphics_free(&loaded_font);
        level_free(&loaded_level);
        scratch_test::TearDown();
    }
    const sample_style_struct &style_numbered(int n) {
        for (const sample_style_struct &s : content.styles) {
            if (s.number == n) {
                return s;
            }
        }
        ADD_FAILURE() << "no sample style " << n;
        return content.styles.front();
    }
    sample_content_struct content;
    // The loaded structures start zeroed because TearDown frees all four, whichever of them a test
    // used.
    style_struct loaded_style = {};
    tribe_struct loaded_tribe = {};
    graphics_struct loaded_font = {};
    level_struct loaded_level = {};
};

// Loads each style and compares it part by part with what sample_build produced: palette,
// definitions, frame cells, blocks and skill animations. Counts are checked with ASSERT before
// they are relied on as loop bounds.
TEST_F(sample_directory, every_style_loads_as_built) {
    ASSERT_GE(content.styles.size(), 2u);
    for (const sample_style_struct &meant : content.styles) {
        std::string what = "style " + std::to_string(meant.number);
        ASSERT_EQ(style_load(&loaded_style, meant.number), 0) << what;
        expect_palette(meant.palette, loaded_style.palette, 208, what);
        // Type 0 is the permanent objects and type 1 the temporary ones, the same order that the
        // level structures use.
        for (int type = 0; type < 2; ++type) {
            const std::vector<sample_definition_struct> &definitions = meant.definitions[type];
            ASSERT_EQ(loaded_style.objects[type], static_cast<int>(definitions.size())) << what;
            for (size_t i = 0; i < definitions.size(); ++i) {
                const sample_definition_struct &d = definitions[i];
                const style_object_struct &o = loaded_style.object[type][i];
                std::string name = what + " type " + std::to_string(type) + " " + d.name;
                EXPECT_EQ(o.id, d.id) << name;
                EXPECT_EQ(o.width, d.width) << name;
                EXPECT_EQ(o.height, d.height) << name;
                ASSERT_EQ(o.frames, d.frames.size()) << name;
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(o.unknown[k], d.unknown[k]) << name << " word " << k;
                }
                for (size_t j = 0; j < d.frames.size(); ++j) {
                    // A frame is one flat run of width * height cells, so a definition 3 wide and
                    // 2 high has 6. Copying the run into a vector lets a failure print both lists.
                    std::vector<Uint16> cells(o.frame[j], o.frame[j] + d.width * d.height);
                    EXPECT_EQ(cells, d.frames[j]) << name << " frame " << j;
                }
                // Shared frame tables are one table in the file; the others are apart.
                for (size_t k = 0; k < i; ++k) {
                    // shares is the index of an earlier definition. If definition 5 shares with 2,
                    // their frl offsets must be equal, and those of 5 and 0, 1, 3 or 4 must
                    // differ. Since one index is all a definition can name, a third user of the
                    // same table would fail here.
                    bool shared = d.shares == static_cast<int>(k);
                    EXPECT_EQ(o.frl == loaded_style.object[type][k].frl, shared)
                        << name << " and " << definitions[k].name;
                }
            }
            ASSERT_EQ(loaded_style.blocks[type], static_cast<int>(meant.blocks[type].size()))
                << what;
            for (size_t b = 0; b < meant.blocks[type].size(); ++b) {
                // A block is 16 bytes, which agrees with the 8 by 2 pixels per cell used for
                // object boxes further down.
                EXPECT_EQ(memcmp(loaded_style.block[type][b], meant.blocks[type][b].data(), 16), 0)
                    << what << " type " << type << " block " << b;
            }
        }
        expect_animations(meant.animations, loaded_style.skill, what);
        // The next pass loads into the same structure, so this one has to be released first.
        style_free(&loaded_style);
    }
}

// Checks properties of the styles rather than exact content: it gathers counts and extremes over
// the definitions of each type, then requires each special case to occur. Changing the sample
// artwork is fine as long as these cases survive.
TEST_F(sample_directory, styles_hold_what_shows_off_the_editor) {
    for (const sample_style_struct &meant : content.styles) {
        std::string what = "style " + std::to_string(meant.number);
        ASSERT_EQ(style_load(&loaded_style, meant.number), 0) << what;
        std::set<int> colours;
        for (const SDL_Color &colour : loaded_style.palette) {
            // Packs the components into one number, 0xRRGGBB, so that the size of the set is the
            // number of different colours after scaling.
            colours.insert(colour.r << 16 | colour.g << 8 | colour.b);
        }
        EXPECT_EQ(colours.size(), 208u) << what << ": every colour distinct";
        for (int type = 0; type < 2; ++type) {
            std::string list = what + " type " + std::to_string(type);
            int objects = loaded_style.objects[type];
            const style_object_struct *object = loaded_style.object[type];
            EXPECT_GE(objects, 20) << list;
            std::set<int> heights;
            int widest = 0;
            // Any start value above 1 works, since the check after the loop demands exactly 1.
            int smallest = 1000;
            int two_frames = 0;
            int animated = 0;
            int shared = 0;
            for (int i = 0; i < objects; ++i) {
                heights.insert(object[i].height);
                widest = std::max(widest, int(object[i].width));
                smallest = std::min(smallest, object[i].width * object[i].height);
                two_frames += object[i].frames == 2;
                animated += object[i].frames >= 5;
                for (int k = 0; k < i; ++k) {
                    // Counts pairs of definitions with the same frame table offset; looking only
                    // at earlier definitions keeps a definition from matching itself.
                    shared += object[k].frl == object[i].frl;
                }
                for (int j = 0; j < object[i].frames; ++j) {
                    for (int c = 0; c < object[i].width * object[i].height; ++c) {
                        Uint16 cell = object[i].frame[j][c];
                        // A cell is either the empty marker or an index into this type's blocks.
                        // With 40 blocks, 39 is the last valid index.
                        EXPECT_TRUE(cell == style_empty_cell || cell < loaded_style.blocks[type])
                            << list << " definition " << i << " names a block it lacks";
                    }
                }
            }
            EXPECT_EQ(smallest, 1) << list << ": a 1x1 definition";
            EXPECT_GE(widest, 12) << list;
            // The preview panel's three cases: height 18, 19 and above 19.
            EXPECT_TRUE(heights.count(18) && heights.count(19) && *heights.rbegin() > 19) << list;
            EXPECT_GT(two_frames, 0) << list;
            EXPECT_GT(animated, 0) << list;
            EXPECT_GT(shared, 0) << list;
            char frl_n[style_name_size];
            style_file_name(frl_n, style_frames_file, type, meant.number);
            // The raw file is read again because the type bytes are looked up there, using the frl
            // offsets of the loaded style. Equality with {0, 1} also rules out a third type byte.
            EXPECT_EQ(entry_types(read_file(frl_n), object, objects), std::set<int>({0, 1}))
                << list << ": both sparse and dense frame entries";
        }
        std::set<Uint16> perm_ids;
        for (int i = 0; i < loaded_style.objects[0]; ++i) {
            perm_ids.insert(loaded_style.object[0][i].id);
        }
        // Levels refer to objects by id, so these ids must be defined among the permanent objects
        // of each style.
        for (Uint16 id : {Uint16(5000), level_extra_quorvel_first, level_extra_quorvel_last,
                          level_enemy_first}) {
            EXPECT_EQ(perm_ids.count(id), 1u) << what << " permanent id " << id;
        }
        style_free(&loaded_style);
    }
}

TEST_F(sample_directory, tribes_and_font_load_as_built) {
    ASSERT_GE(content.tribes.size(), 2u);
    for (const sample_tribe_struct &meant : content.tribes) {
        std::string what = "tribe " + std::to_string(meant.number);
        ASSERT_EQ(tribe_load(&loaded_tribe, meant.number), 0) << what;
        expect_palette(meant.palette, loaded_tribe.palette, 32, what);
        // The font's ink shows dark on the panels' white.
        const SDL_Color &ink = loaded_tribe.palette[sample_font_ink];
        // The three components must add up to less than 120. An ink of 9, 9, 9 in the 6-bit
        // palette becomes 36 * 3 = 108 and passes; 10, 10, 10 becomes 120 and fails.
        EXPECT_LT(ink.r + ink.g + ink.b, 3 * 40) << what;
        expect_animations(meant.animations, loaded_tribe.cmp, what);
        expect_frame_set(meant.panel, loaded_tribe.panel, what + " panel");
        tribe_free(&loaded_tribe);
    }

    ASSERT_EQ(graphics_load(&loaded_font, graphics_font_name), 0);
    // Fatal, because the glyph loop below indexes frames up to 67.
    ASSERT_EQ(loaded_font.frames, 68);
    expect_frame_set(content.font, loaded_font, "font");
    std::set<std::vector<Uint8>> glyphs;
    // Frames 30 to 67 are the 38 glyphs, each of 64 one-byte pixels.
    for (int f = 30; f < 68; ++f) {
        ASSERT_EQ(loaded_font.size[f], 64) << "glyph " << f;
        std::vector<Uint8> glyph(loaded_font.frame[f], loaded_font.frame[f] + 64);
        int ink = 0;
        for (Uint8 pixel : glyph) {
            EXPECT_TRUE(pixel == 0 || pixel == sample_font_ink) << "glyph " << f;
            ink += pixel != 0;
        }
        // Works in both directions: frame 66 must have no ink, and the other glyphs must have
        // some.
        EXPECT_EQ(ink == 0, f == 66) << "glyph " << f << ": only the space is blank";
        glyphs.insert(glyph);
    }
    EXPECT_EQ(glyphs.size(), 38u) << "every glyph differs from the others";
}

TEST_F(sample_directory, levels_load_as_built) {
    ASSERT_GE(content.levels.size(), 3u);
    std::set<int> styles;
    std::set<int> tribes;
    for (const sample_level_struct &meant : content.levels) {
        std::string what = "level " + std::to_string(meant.number);
        ASSERT_EQ(level_load(&loaded_level, meant.number), 0) << what;
        const level_struct &h = meant.header;
        const level_struct &l = loaded_level;
        // The two lists must name the fields in the same order, since they are compared by
        // position. A field added to the header needs a line in both.
        std::vector<unsigned> meant_fields = {h.tribe,   h.cave_map,     h.cave_raw,
                                              h.temp,    h.perm,         h.style,
                                              h.width,   h.height,       h.x,
                                              h.y,       h.time,         h.extra_quorvels,
                                              h.unknown, h.release_rate, h.release_delay,
                                              h.enemies};
        std::vector<unsigned> loaded_fields = {l.tribe,   l.cave_map,     l.cave_raw,
                                               l.temp,    l.perm,         l.style,
                                               l.width,   l.height,       l.x,
                                               l.y,       l.time,         l.extra_quorvels,
                                               l.unknown, l.release_rate, l.release_delay,
                                               l.enemies};
        EXPECT_EQ(loaded_fields, meant_fields) << what;
        // If an object file had the same number as its level, a loader that wrongly used the level
        // number instead of the header's temp or perm would still pass.
        EXPECT_NE(l.temp, meant.number) << what << ": object files numbered apart";
        EXPECT_NE(l.perm, meant.number) << what << ": object files numbered apart";
        for (int type = 0; type < 2; ++type) {
            ASSERT_EQ(l.objects[type], static_cast<int>(meant.objects[type].size())) << what;
            for (size_t i = 0; i < meant.objects[type].size(); ++i) {
                const level_object_struct &o = l.object[type][i];
                const level_object_struct &m = meant.objects[type][i];
                // level_load is given no style here, so style_id must still be -1, meaning not yet
                // matched to a definition.
                EXPECT_TRUE(o.id == m.id && o.x == m.x && o.y == m.y && o.style_id == -1)
                    << what << " type " << type << " object " << i;
            }
        }
        styles.insert(l.style);
        tribes.insert(l.tribe);
        level_free(&loaded_level);
    }
    EXPECT_GE(styles.size(), 2u);
    EXPECT_GE(tribes.size(), 2u);
}

// The pixel box of a placed object, from its style object.
struct box {
    // Half-open: x0 and y0 belong to the box, x1 and y1 lie just past it.
    int x0, y0, x1, y1;
};

bool overlap(const box &a, const box &b) {
    // The strict comparisons fit the half-open edges, so boxes that merely touch do not overlap:
    // one from x 0 to 16 and one from 16 to 32 fail at 16 < 16.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Resolves each object of level 0 against the level's own style, turns it into a pixel box, and
// uses the boxes to show that the level contains the special placements.
TEST_F(sample_directory, level_000_shows_off_the_editor) {
    ASSERT_EQ(level_load(&loaded_level, 0), 0);
    ASSERT_EQ(style_load(&loaded_style, loaded_level.style), 0);
    EXPECT_NEAR(loaded_level.width, 2000, 200);
    EXPECT_NEAR(loaded_level.height, 400, 80);
    int total = loaded_level.objects[0] + loaded_level.objects[1];
    EXPECT_TRUE(total >= 100 && total <= 200) << total << " objects";
    EXPECT_GT(loaded_level.objects[0], 0);
    EXPECT_GT(loaded_level.objects[1], 0);

    std::vector<box> boxes[2];
    int undefined = 0;
    int off_left = 0;
    for (int type = 0; type < 2; ++type) {
        for (int i = 0; i < loaded_level.objects[type]; ++i) {
            level_object_struct *o = &loaded_level.object[type][i];
            // A negative result means that no definition of this type has the object's id.
            int s = object_style_id(o, &loaded_style, type);
            if (s < 0) {
                ++undefined;
                // The empty box is a placeholder. It keeps boxes[type] in step with the object
                // list, which the overlap loop below depends on when it indexes by object number.
                boxes[type].push_back({0, 0, 0, 0});
                continue;
            }
            const style_object_struct &d = loaded_style.object[type][s];
            // A cell is 8 pixels wide and 2 high. An object at (-8, 10) with a 3 by 5 definition
            // covers x from -8 to 16 and y from 10 to 20.
            box b = {o->x, o->y, o->x + 8 * d.width, o->y + 2 * d.height};
            // Counts an object that straddles x = 0; one lying wholly to the left has x1 <= 0 and
            // is left out.
            off_left += b.x0 < 0 && b.x1 > 0;
            boxes[type].push_back(b);
        }
    }
    EXPECT_EQ(undefined, 1) << "one object whose id no definition carries";
    EXPECT_GE(off_left, 1) << "an object partly off the left edge";

    int in_front = 0;
    int counted = 0;
    for (int i = 0; i < loaded_level.objects[0]; ++i) {
        Uint16 id = loaded_level.object[0][i].id;
        // Tested before the id check below skips the object, so the count does not depend on how
        // these id ranges lie relative to 5000.
        counted += (id >= level_extra_quorvel_first && id <= level_extra_quorvel_last) ||
                   (id >= level_enemy_first && id <= level_enemy_last);
        if (id < 5000) {
            continue;
        }
        for (const box &t : boxes[1]) {
            // Adds one for each overlapping pair, so an object over three temporary ones counts
            // three times. The test needs just one.
            in_front += overlap(boxes[0][static_cast<size_t>(i)], t);
        }
    }
    EXPECT_GT(in_front, 0) << "a permanent object of id 5000 or more over a temporary one";
    EXPECT_GT(counted, 0) << "permanent objects that the header counts";
}

TEST_F(sample_directory, load_and_save_without_edits_rewrites_every_level_file_unchanged) {
    for (const sample_level_struct &meant : content.levels) {
        char paths[3][level_name_size];
        level_file_name(paths[0], meant.number);
        // Type 1 goes with the header's temp number and type 0 with perm. Swapping them would look
        // for the wrong files.
        level_objects_file_name(paths[1], 1, meant.header.temp);
        level_objects_file_name(paths[2], 0, meant.header.perm);
        bytes before[3];
        for (int k = 0; k < 3; ++k) {
            // The originals have to be read before level_save, which writes to the same three
            // paths.
            before[k] = read_file(paths[k]);
        }
        ASSERT_EQ(level_load(&loaded_level, meant.number), 0);
        ASSERT_EQ(level_save(&loaded_level, meant.number), 0);
        level_free(&loaded_level);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(read_file(paths[k]), before[k]) << paths[k];
        }
    }
}

// Every file under directory, by its path below it.
void collect(const std::string &directory, const std::string &below,
             std::vector<std::pair<std::string, bytes>> *files) {
    for (const std::string &name : list_directory(directory + below)) {
        std::string path = below + "/" + name;
        struct stat status;
        // On failure this leaves the current call only; an outer call keeps listing, and the
        // comparison of the two lists is left to show the gap.
        ASSERT_EQ(stat((directory + path).c_str(), &status), 0);
        if (S_ISDIR(status.st_mode)) {
            collect(directory, path, files);
        } else {
            // The stored path leaves out the top directory, so /LEVELS/x has the same name whether
            // it came from "." or from "again". Without that the two runs could not compare equal.
            files->push_back(std::make_pair(path, read_file(directory + path)));
        }
    }
}

TEST_F(sample_directory, two_runs_write_the_same_bytes) {
    ASSERT_EQ(sample_write("again"), 0);
    std::vector<std::pair<std::string, bytes>> first;
    std::vector<std::pair<std::string, bytes>> second;
    // The three subdirectories are named one by one because "again" itself lies inside ".".
    // Collecting the whole of "." would take in the second run's files too.
    for (const char *sub : {"/LEVELS", "/STYLES", "/GRAPHICS"}) {
        collect(".", sub, &first);
        collect("again", sub, &second);
    }
    // 3 levels of 3 files, 2 styles of 9, 2 tribes of 5 and the font's 2.
    EXPECT_EQ(first.size(), 9u + 18u + 10u + 2u);
    // Compares paths and contents in order, so both listings must come back in the same order.
    // EXPECT_TRUE keeps a failure from printing the bytes of the files.
    EXPECT_TRUE(first == second);
}

// Uses the plain scratch fixture, so no sample files have been written beforehand. An empty file
// is put where sample_write needs a directory, and both the return value and the printed message
// are checked.
TEST_F(scratch_test, sample_write_reports_what_it_cannot_create) {
    struct case_struct {
        const char *directory;
        const char *blocker;
        const char *reported;
    };
    // The first case blocks the target directory itself, the second a subdirectory inside a target
    // that already exists.
    const case_struct cases[] = {
        {"taken", "taken", "taken"},
        {"partial", "partial/STYLES", "partial/STYLES"},
    };
    for (const case_struct &c : cases) {
        // A blocker with a slash lies inside the target, so the target must be made first. Without
        // a slash the blocker takes the target's own name, and making the directory would defeat
        // the case.
        if (strchr(c.blocker, '/') != nullptr) {
            ASSERT_EQ(mkdir(c.directory, 0777), 0);
        }
        write_file(c.blocker, bytes());
        capture_stdout();
        EXPECT_EQ(sample_write(c.directory), -1) << c.directory;
        std::string output = captured_stdout();
        // The line naming the directory, then the one saying why.
        EXPECT_NE(output.find(std::string("\t") + c.reported +
                              "\na file that is not a directory has its name\n"),
                  std::string::npos)
            << output;
        // Exactly two line ends means that nothing else was printed, such as a second error for a
        // later directory.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
    }
}

} // namespace
