// A style's files to a folder of pictures and a text description, and back:
// the cells of every frame, the blocks they name, the frame-list layout.
#include "style_pack.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "binary.h"
#include "cmp.h"
#include "memory.h"
#include "style.h"
#include "style_text.h"

// Turns the loaded bytes of a style into a folder of named byte vectors with a JSON description,
// and builds the style files again from such a folder. Export parses the objects and blocks,
// paints the frames through one colour table and keeps the original block and frame-list bytes
// under "base/". Import works through the palette, the kept blocks, the cells, the frame lists and
// the object records, in that order, because each step needs numbers settled by the one before.
// Cells matched to kept blocks keep their numbers, and new data goes after the kept data. Both
// directions hand over their result only once the whole run has succeeded.
const char *const style_pack_text_name = "style.json";

// Indexed by type, so 0 is perm and 1 is temp. The same words appear in picture paths and in
// messages; changing one here changes the folder names that an export writes.
static const char *const type_names[2] = {"perm", "temp"};
// 208 entries of three components, which is also the span of display indices 32 to 239.
static const size_t palette_bytes = 624;
// Four 16-bit fields, three single bytes and two more 16-bit fields: 8 + 3 + 4 = 15. The import
// writes its records in this same layout.
static const size_t object_record_size = 15;
static const size_t block_record_size = 16;
// A cell names one of the blocks 0 to 65534; 0xFFFF is the empty cell.
static const size_t blocks_most = 0xFFFF;
// The display indices a style's own colours take.
static const int style_first_index = 32;
// Inclusive, so the count of style colours is 239 - 32 + 1 = 208.
static const int style_last_index = 239;

namespace {
// An std::array rather than style_block, because it has value comparison and ordering and can
// therefore be the key of a map.
typedef std::array<Uint8, 16> block_pixels;
} // namespace

// Relies on the file slots of a type being numbered in a row: object file, then frame-list file,
// then block file. An unknown kind falls through to the palette slot, and a type other than 0
// counts as temp.
int style_pack_file_of(int kind, int type) {
    int base = type == 0 ? style_pack_perm_objects : style_pack_temp_objects;
    switch (kind) {
    case style_objects_file:
        return base;
    case style_frames_file:
        return base + 1;
    case style_blocks_file:
        return base + 2;
    default:
        return style_pack_palette;
    }
}

// Fills all 256 entries whatever the palette's length, so callers can look up any index. Export
// and import both use it, which is what lets a colour written into a picture be found again later.
void style_pack_colours(const std::vector<std::vector<Uint8>> &palette, SDL_Color colours[256]) {
    for (int i = 0; i < 256; i++) {
        // A ramp from dark to light over the 48 entries the style does not set.
        int k = i < style_first_index ? i : i - (style_last_index - style_first_index + 1);
        // Index 31 gets 155 and index 240 becomes k = 32 with grey 160, so the ramp runs on across
        // the gap up to 235 at index 255. For 32 to 239 the value is meaningless, but the next
        // loop overwrites all of those.
        Uint8 grey = static_cast<Uint8>(k * 5);
        colours[i].r = grey;
        colours[i].g = grey;
        colours[i].b = grey;
        colours[i].unused = 0;
    }
    // Palette entries that are absent, or components missing from a short last entry, count as 0.
    // A palette of 200 entries thus gives display indices 232 to 239 the colour made from three
    // zeros.
    for (int i = 0; i < 208; i++) {
        Uint8 c[3] = {0, 0, 0};
        for (size_t k = 0; i < static_cast<int>(palette.size()) && k < palette[i].size() && k < 3;
             k++) {
            c[k] = palette[i][k];
        }
        colours[style_first_index + i].r = style_scale_component(c[0]);
        colours[style_first_index + i].g = style_scale_component(c[1]);
        colours[style_first_index + i].b = style_scale_component(c[2]);
    }
}

// The definitions of one type, released when it goes.
namespace {
// Owns the arrays that the parse functions hand back. Keep it a plain local: a copy would hold the
// same pointers, and both destructors would release them.
struct parsed_type_struct {
    int objects = 0;
    style_object_struct *object = nullptr;
    int blocks = 0;
    style_block *block = nullptr;
    // Lends the arrays to the first slot of an otherwise zeroed style_struct, so that style_free
    // does the releasing. This also covers the early returns of the functions that hold one of
    // these.
    ~parsed_type_struct() {
        style_struct holder = {};
        holder.objects[0] = objects;
        holder.object[0] = object;
        holder.blocks[0] = blocks;
        holder.block[0] = block;
        style_free(&holder);
    }
};
} // namespace

// Definition 3 of perm with id 17 gives "perm/0003-17-0.png" for its first frame. The position of
// the definition is part of the name, so two definitions with the same id do not overwrite each
// other's pictures.
static std::string picture_name(int type, int definition, Uint16 id, int frame) {
    char name[64];
    snprintf(name, sizeof name, "%s/%04d-%u-%d.png", type_names[type], definition,
             static_cast<unsigned>(id), frame);
    return name;
}

static std::string base_name(int type, const char *extension) {
    return std::string("base/") + (type == 0 ? "PERM" : "TEMP") + extension;
}

// The index a picture marks transparent: one its pixels do not use, first
// of those the style does not set (255 down to 240, then 0 up to 31). -1
// when all 256 are used.
static int free_index(const std::vector<Uint8> &pixels, const std::vector<bool> &clear) {
    bool used[256] = {};
    for (size_t i = 0; i < pixels.size(); i++) {
        // Clear pixels still hold the filler 0 at this point; counting them would wrongly mark
        // index 0 as used.
        if (!clear[i]) {
            used[pixels[i]] = true;
        }
    }
    for (int k = 255; k >= 240; k--) {
        if (!used[k]) {
            return k;
        }
    }
    // Starts at 0 for the low indices the style does not set, then runs on into the style's own
    // range. A frame that uses all 48 of the others can still get an index as long as one of its
    // 256 is free.
    for (int k = 0; k < 256; k++) {
        if (!used[k]) {
            return k;
        }
    }
    return -1;
}

// Returns 0, or -1 with *problem set. Everything is collected in a local folder and swapped in at
// the end, so a failed export leaves *folder as it was.
int style_pack_export(const style_files_struct &files, style_pack_folder *folder,
                      std::string *problem) {
    // In the order of the file slots, since the same i picks the name and the presence flag. The
    // animation files come after these and are optional.
    static const char *const needed_names[] = {
        "the palette file",    "the perm object file", "the perm frame-list file",
        "the perm block file", "the temp object file", "the temp frame-list file",
        "the temp block file"};
    for (int i = 0; i < style_pack_animation_index; i++) {
        if (!files.present[i]) {
            *problem = std::string(needed_names[i]) + " is missing";
            return -1;
        }
    }
    style_pack_folder out;
    style_pack_struct pack;
    const std::vector<Uint8> &pal = files.bytes[style_pack_palette];
    // A palette length that is not a multiple of three gives a shorter last entry: 100 bytes
    // become 33 entries of three components and one of a single component. Keeping that entry
    // short lets the import restore the exact length.
    for (size_t i = 0; i < pal.size() && i < palette_bytes; i += 3) {
        size_t end = i + 3 < pal.size() ? i + 3 : pal.size();
        pack.palette.push_back(std::vector<Uint8>(pal.begin() + i, pal.begin() + end));
    }
    // Bytes past the 208 entries have no place in the text, so they travel as a file of their own
    // and are appended again by the import.
    if (pal.size() > palette_bytes) {
        pack.palette_beyond = "base/DATA.PAL.beyond";
        out[pack.palette_beyond] = std::vector<Uint8>(pal.begin() + palette_bytes, pal.end());
    }
    // The two files go out as a pair, which matches the import's refusal of a description that
    // names just one of them.
    if (files.present[style_pack_animation_index] && files.present[style_pack_animation_stream]) {
        pack.animation_index = "base/OBJEC.IND";
        pack.animation_stream = "base/OBJEC.CMP";
        out[pack.animation_index] = files.bytes[style_pack_animation_index];
        out[pack.animation_stream] = files.bytes[style_pack_animation_stream];
    }
    SDL_Color colours[256];
    style_pack_colours(pack.palette, colours);
    for (int type = 0; type < 2; type++) {
        const std::vector<Uint8> &obj = files.bytes[style_pack_file_of(style_objects_file, type)];
        const std::vector<Uint8> &frl = files.bytes[style_pack_file_of(style_frames_file, type)];
        const std::vector<Uint8> &blk = files.bytes[style_pack_file_of(style_blocks_file, type)];
        char obj_n[style_name_size];
        char frl_n[style_name_size];
        char blk_n[style_name_size];
        snprintf(obj_n, sizeof obj_n, "%s object file", type_names[type]);
        snprintf(frl_n, sizeof frl_n, "%s frame-list file", type_names[type]);
        snprintf(blk_n, sizeof blk_n, "%s block file", type_names[type]);
        // Declared inside the loop, so the definitions of one type are released before the next
        // type is parsed.
        parsed_type_struct parsed;
        if (style_parse_objects(obj.data(), obj.size(), frl.data(), frl.size(), obj_n, frl_n,
                                &parsed.objects, &parsed.object) != 0 ||
            style_parse_blocks(blk.data(), blk.size(), blk_n, &parsed.blocks, &parsed.block) != 0) {
            *problem = std::string("the ") + type_names[type] + " files do not load";
            return -1;
        }
        style_pack_type_struct &t = pack.type[type];
        t.blocks = base_name(type, ".BLK");
        t.frame_lists = base_name(type, ".FRL");
        out[t.blocks] = blk;
        out[t.frame_lists] = frl;
        // Rounds down to whole records: of 47 bytes, 45 are three records and the last 2 go to the
        // ".OBJ.beyond" file. The records themselves are not kept as bytes, because the text
        // describes them field by field.
        size_t whole = obj.size() / object_record_size * object_record_size;
        if (whole < obj.size()) {
            t.objects_beyond = base_name(type, ".OBJ.beyond");
            out[t.objects_beyond] = std::vector<Uint8>(obj.begin() + whole, obj.end());
        }
        // Marks the blocks that at least one cell draws; what remains unmarked after all
        // definitions is listed as unused.
        std::vector<bool> named(static_cast<size_t>(parsed.blocks), false);
        for (int d = 0; d < parsed.objects; d++) {
            const style_object_struct &definition = parsed.object[d];
            style_pack_definition_struct made;
            made.id = definition.id;
            made.width = definition.width;
            made.height = definition.height;
            // Records that the frame-list offset is real. The import then tries the table at that
            // offset before it writes a new one.
            made.has_frl = true;
            made.frl = definition.frl;
            memcpy(made.unknown, definition.unknown, sizeof made.unknown);
            size_t w = definition.width;
            size_t h = definition.height;
            for (int j = 0; j < definition.frames; j++) {
                style_pack_frame_struct frame;
                frame.has_cells = true;
                frame.cells_width = w;
                // The cell numbers go into the text even though a picture is made too. The picture
                // cannot show which of two identical blocks a cell named, or which absent number
                // it held.
                frame.cells.assign(definition.frame[j], definition.frame[j] + w * h);
                // A definition with zero width or height has no pixels, so its frames stay without
                // a picture; the import refuses a picture for such a size.
                if (w * h > 0) {
                    std::vector<Uint8> pixels(w * 8 * h * 2, 0);
                    std::vector<bool> clear(pixels.size(), true);
                    bool any_clear = false;
                    for (size_t c = 0; c < w * h; c++) {
                        Uint16 v = frame.cells[c];
                        // A number at or past the block count has nothing to draw and is shown as
                        // transparent, just like the empty cell. The number itself survives in
                        // frame.cells.
                        if (v >= parsed.blocks) {
                            any_clear = true;
                            continue;
                        }
                        named[v] = true;
                        for (size_t p = 0; p < 16; p++) {
                            // Cells run row by row, and so do the 16 pixels within a cell. With w
                            // = 3, cell 4 and p = 9 give x = 8 + 1 = 9 and y = 2 + 1 = 3, which is
                            // pixel 3 * 24 + 9 = 81.
                            size_t x = c % w * 8 + p % 8;
                            size_t y = c / w * 2 + p / 8;
                            pixels[y * w * 8 + x] = parsed.block[v][p];
                            clear[y * w * 8 + x] = false;
                        }
                    }
                    frame.picture = picture_name(type, d, definition.id, j);
                    // Chosen once all cells are painted, since a later cell could use an index
                    // that looked free earlier. A result of -1 matters just for frames with empty
                    // cells; a fully drawn frame may use all 256.
                    int transparent = free_index(pixels, clear);
                    if (any_clear && transparent < 0) {
                        *problem = frame.picture +
                                   ": the frame uses all 256 indices and has empty cells, "
                                   "so no index is left to mark them transparent";
                        return -1;
                    }
                    // Gives the unpainted pixels the index marked transparent. Without it they
                    // would keep 0 and show as a drawn colour. In a fully drawn frame no pixel is
                    // clear, so a -1 is never cast here.
                    for (size_t i = 0; i < pixels.size(); i++) {
                        if (clear[i]) {
                            pixels[i] = static_cast<Uint8>(transparent);
                        }
                    }
                    std::vector<Uint8> png;
                    if (style_picture_encode(static_cast<int>(w * 8), static_cast<int>(h * 2),
                                             pixels, colours, any_clear ? transparent : -1,
                                             &png) != 0) {
                        *problem = frame.picture + ": libpng could not encode the picture";
                        return -1;
                    }
                    // Swapped rather than copied, as the encoded bytes are not needed here again.
                    out[frame.picture].swap(png);
                }
                made.frames.push_back(frame);
            }
            t.definitions.push_back(made);
        }
        // Listed for the reader of the text. These blocks stay in the kept block file whether or
        // not a cell names them.
        for (size_t k = 0; k < named.size(); k++) {
            if (!named[k]) {
                t.unused_blocks.push_back(static_cast<Uint16>(k));
            }
        }
    }
    std::string text;
    style_text_write(pack, &text);
    out[style_pack_text_name] = std::vector<Uint8>(text.begin(), text.end());
    folder->swap(out);
    return 0;
}

// Gives the names in the order they are first met and leaves out empty ones, so a picture shared
// by several frames appears once. The description file itself is not among them.
std::vector<std::string> style_pack_names(const style_pack_struct &pack) {
    std::set<std::string> seen;
    std::vector<std::string> names;
    auto add = [&](const std::string &name) {
        if (!name.empty() && seen.insert(name).second) {
            names.push_back(name);
        }
    };
    add(pack.palette_beyond);
    add(pack.animation_index);
    add(pack.animation_stream);
    for (const style_pack_type_struct &t : pack.type) {
        add(t.blocks);
        add(t.frame_lists);
        add(t.objects_beyond);
        for (const style_pack_definition_struct &d : t.definitions) {
            for (const style_pack_frame_struct &f : d.frames) {
                add(f.picture);
            }
        }
    }
    // The set served just to spot repeats; returning the vector keeps the order of the description
    // instead of an alphabetical one.
    return names;
}

// Where a refusal points: the file, the definition and the frame.
static std::string place(const std::string &file, int type, size_t d, Uint16 id, int frame) {
    std::string where = (file.empty() ? std::string(style_pack_text_name) : file) + ": " +
                        type_names[type] + " definition " + std::to_string(d) + " (id " +
                        std::to_string(id) + ")";
    if (frame >= 0) {
        where += " frame " + std::to_string(frame);
    }
    return where;
}

// Gives both the cell and its top left pixel, so the spot can be found in a paint program: cell 4
// at width 3 reads "cell (1, 1) at pixels (8, 2)". The width must not be 0.
static std::string cell_place(size_t c, size_t width) {
    return " cell (" + std::to_string(c % width) + ", " + std::to_string(c / width) +
           ") at pixels (" + std::to_string(c % width * 8) + ", " + std::to_string(c / width * 2) +
           ")";
}

// The index of the style's colour nearest to (r, g, b), by the sum of the
// squared differences; the lowest index of equals.
static Uint8 nearest_index(const SDL_Color colours[256], Uint8 r, Uint8 g, Uint8 b) {
    int best = style_first_index;
    long best_distance = -1;
    for (int k = style_first_index; k <= style_last_index; k++) {
        long dr = colours[k].r - r;
        long dg = colours[k].g - g;
        long db = colours[k].b - b;
        long distance = dr * dr + dg * dg + db * db;
        // The -1 means that nothing has been compared yet. The strict comparison keeps the lower
        // index on a tie; with "<=" the highest would win and the same picture would import
        // differently.
        if (best_distance < 0 || distance < best_distance) {
            best = k;
            best_distance = distance;
        }
    }
    return static_cast<Uint8>(best);
}

// The style's first index with exactly the colour (r, g, b), or -1.
static int exact_index(const SDL_Color colours[256], Uint8 r, Uint8 g, Uint8 b) {
    // The grey ramp outside 32 to 239 is skipped on purpose: a picture's grey that matches just a
    // ramp entry is not a colour of the style.
    for (int k = style_first_index; k <= style_last_index; k++) {
        if (colours[k].r == r && colours[k].g == g && colours[k].b == b) {
            return k;
        }
    }
    return -1;
}

// The blocks of a type while an import makes them: those of the kept block
// file, the new ones after them, and which block each picture of 16 pixels is first.
namespace {
// Blocks below kept come from the file and are never renumbered; those from kept on were made by
// this import. The bytes in beyond are the incomplete record at the end of the block file, fewer
// than 16.
struct block_table_struct {
    std::vector<block_pixels> blocks;
    size_t kept;
    std::vector<Uint8> beyond;
    std::map<block_pixels, Uint16> first;
};
} // namespace

// Finds or adds in one step, so a new picture of 16 pixels used by many cells is stored once.
// *full is set on failure and otherwise left alone, so the caller must clear it first.
static Uint16 block_for(block_table_struct *table, const block_pixels &pixels, bool *full) {
    std::map<block_pixels, Uint16>::const_iterator found = table->first.find(pixels);
    if (found != table->first.end()) {
        return found->second;
    }
    // Block 65535 would have the number 0xFFFF, which cells read as empty; the last usable number
    // is 65534. A block already in the table is still found when the table is full.
    if (table->blocks.size() >= blocks_most) {
        *full = true;
        return style_empty_cell;
    }
    Uint16 number = static_cast<Uint16>(table->blocks.size());
    table->blocks.push_back(pixels);
    table->first[pixels] = number;
    return number;
}

// One definition as the import makes it.
namespace {
// Frames hold their cells row by row, width * height numbers each. The unknown fields are carried
// through unchanged so that they reach the new record as they were.
struct made_definition_struct {
    Uint16 id;
    Uint8 width;
    Uint8 height;
    Uint16 frl;
    Uint16 unknown[4];
    std::vector<std::vector<Uint16>> frames;
};
} // namespace

// What one import carries from cell to cell.
namespace {
// Built afresh for each type, because block numbers count separately in perm and temp. It owns the
// table; the pointers refer to variables of the running import.
struct import_state_struct {
    const style_pack_options_struct *options;
    const SDL_Color *colours;
    block_table_struct table;
    std::string *report;
    std::string *problem;
};
} // namespace

// The cells of frame j of definition d from its picture and its cells in the
// text. Returns false with *problem set.
static bool frame_cells(import_state_struct *state, const style_pack_folder &folder, int type,
                        size_t d, const style_pack_definition_struct &given,
                        made_definition_struct *made, int j) {
    const style_pack_frame_struct &frame = given.frames[j];
    size_t w = made->width;
    size_t h = made->height;
    std::vector<Uint16> &cells = made->frames[j];
    // Checked before the picture is looked at, because the numbers are compared cell by cell
    // further down and must line up with it. A size of zero cells has no row width to compare.
    if (frame.has_cells && (frame.cells.size() != w * h || (w * h > 0 && frame.cells_width != w))) {
        *state->problem = place("", type, d, given.id, j) + ": the cells are not " +
                          std::to_string(h) + " rows of " + std::to_string(w) + ", as the " +
                          std::to_string(w) + " x " + std::to_string(h) + " definition has";
        return false;
    }
    if (frame.picture.empty()) {
        // With zero cells there is nothing to supply, so such a frame may lack both. Otherwise an
        // absent picture needs the cells from the text.
        if (!frame.has_cells && w * h > 0) {
            *state->problem = place("", type, d, given.id, j) + ": neither a picture nor cells";
            return false;
        }
        cells = frame.has_cells ? frame.cells : std::vector<Uint16>(w * h, style_empty_cell);
        return true;
    }
    std::string where = place(frame.picture, type, d, given.id, j);
    // Comes before the decoding and the cell loop, which divides by w.
    if (w * h == 0) {
        *state->problem = where + ": a definition of " + std::to_string(w) + " x " +
                          std::to_string(h) + " cells has no picture";
        return false;
    }
    style_pack_folder::const_iterator file = folder.find(frame.picture);
    if (file == folder.end()) {
        *state->problem = where + ": the picture is missing";
        return false;
    }
    style_picture_struct picture;
    std::string reason;
    if (style_picture_decode(file->second.data(), file->second.size(), &picture, &reason) != 0) {
        *state->problem = where + ": " + reason;
        return false;
    }
    // Needed for frames after the first, and for sizes given in the text, since definition_size
    // looks at no more pictures than it needs. The pixel arithmetic below assumes exactly this
    // size.
    if (static_cast<size_t>(picture.width) != w * 8 ||
        static_cast<size_t>(picture.height) != h * 2) {
        *state->problem = where + ": " + std::to_string(picture.width) + " x " +
                          std::to_string(picture.height) + " pixels, not the " +
                          std::to_string(w * 8) + " x " + std::to_string(h * 2) + " of " +
                          std::to_string(w) + " x " + std::to_string(h) + " cells of 8 x 2";
        return false;
    }
    cells.assign(w * h, style_empty_cell);
    long nearest_pixels = 0;
    const SDL_Color *colours = state->colours;
    block_table_struct &table = state->table;
    // A cell is settled by the first rule that fits: wholly transparent, its own block unchanged,
    // an existing block with the same indices, or a block looked up or added after its colours are
    // mapped.
    for (size_t c = 0; c < w * h; c++) {
        block_pixels index = {};
        bool by_index[16];
        Uint8 rgb[16][3];
        int clear = 0;
        for (size_t p = 0; p < 16; p++) {
            size_t x = c % w * 8 + p % 8;
            size_t y = c / w * 2 + p / 8;
            size_t at = y * w * 8 + x;
            const Uint8 *rgba = &picture.rgba[4 * at];
            // An indexed picture states its colours by number, which tells apart two indices of
            // equal colour. For other pictures the index is a placeholder until the colour has
            // been matched.
            by_index[p] = picture.by_index;
            index[p] = picture.by_index ? picture.index[at] : 0;
            memcpy(rgb[p], rgba, 3);
            // Transparent means an alpha of exactly 0; a half transparent pixel counts as drawn.
            // With a fill index the pixel turns into an indexed one, even in a picture that has no
            // indices, but it still counts as clear.
            if (rgba[3] == 0) {
                clear++;
                if (state->options->fill >= 0) {
                    by_index[p] = true;
                    index[p] = static_cast<Uint8>(state->options->fill);
                }
            }
        }
        Uint16 had = frame.has_cells ? frame.cells[c] : style_empty_cell;
        // Tested before the fill is used, so filling affects partly drawn cells and leaves wholly
        // transparent ones empty. With 100 kept blocks, a cell that held 200 keeps 200, while one
        // that held 5 becomes empty.
        if (clear == 16) {
            // An empty cell, or one naming no block, that stays so; a drawn
            // cell made wholly transparent becomes empty.
            cells[c] = had != style_empty_cell && had >= table.kept ? had : style_empty_cell;
            continue;
        }
        if (clear > 0 && state->options->fill < 0) {
            *state->problem = where + cell_place(c, w) + ": " + std::to_string(clear) +
                              " of its 16 pixels are transparent (a cell is wholly drawn or "
                              "wholly empty; --fill INDEX fills them)";
            return false;
        }
        // The cell's own block still drawn as it was.
        if (had < table.kept) {
            const block_pixels &own = table.blocks[had];
            bool same = true;
            for (size_t p = 0; p < 16 && same; p++) {
                const SDL_Color &k = colours[own[p]];
                // Without indices two pixels count as equal when their display colours are, so a
                // picture saved in true colour still finds its block even if the palette repeats a
                // colour.
                same = by_index[p] ? own[p] == index[p]
                                   : k.r == rgb[p][0] && k.g == rgb[p][1] && k.b == rgb[p][2];
            }
            if (same) {
                cells[c] = had;
                continue;
            }
        }
        // Otherwise the first block with the same 16 indices, whatever they
        // are, or a new block of the style's own colours.
        bool all_by_index = true;
        for (size_t p = 0; p < 16; p++) {
            all_by_index = all_by_index && by_index[p];
        }
        // Lets a cell copied from elsewhere in the style reuse a block with indices outside 32 to
        // 239, which the range test below would refuse.
        if (all_by_index) {
            std::map<block_pixels, Uint16>::const_iterator found = table.first.find(index);
            if (found != table.first.end()) {
                cells[c] = found->second;
                continue;
            }
        }
        for (size_t p = 0; p < 16; p++) {
            if (by_index[p] && index[p] >= style_first_index && index[p] <= style_last_index) {
                continue;
            }
            // An indexed pixel outside the style's range gets no exact match by colour: it takes
            // the nearest colour if that option is on, and is refused otherwise.
            int exact = by_index[p] ? -1 : exact_index(colours, rgb[p][0], rgb[p][1], rgb[p][2]);
            if (exact >= 0) {
                index[p] = static_cast<Uint8>(exact);
            } else if (state->options->nearest) {
                index[p] = nearest_index(colours, rgb[p][0], rgb[p][1], rgb[p][2]);
                nearest_pixels++;
            } else {
                char colour[16];
                snprintf(colour, sizeof colour, "#%02x%02x%02x", rgb[p][0], rgb[p][1], rgb[p][2]);
                *state->problem =
                    where + cell_place(c, w) + ": pixel (" + std::to_string(c % w * 8 + p % 8) +
                    ", " + std::to_string(c / w * 2 + p / 8) + ") has " +
                    (by_index[p] ? "index " + std::to_string(index[p]) + " (" + colour + ")"
                                 : std::string("colour ") + colour) +
                    ", not one of the style's colours (indices 32 to 239; --nearest takes the "
                    "nearest)";
                return false;
            }
        }
        bool full = false;
        // Looks in the table once more, since the mapping may have produced the indices of an
        // existing block. Cells of a true colour picture get their first lookup by indices here.
        cells[c] = block_for(&table, index, &full);
        if (full) {
            *state->problem =
                where + cell_place(c, w) + ": a new block past the 65535 a type holds";
            return false;
        }
    }
    if (nearest_pixels > 0) {
        *state->report += frame.picture + ": " + std::to_string(nearest_pixels) +
                          " pixels took the nearest colour of the style\n";
    }
    return true;
}

// The size of a definition from the text, else from its first picture.
static bool definition_size(const style_pack_folder &folder, int type, size_t d,
                            const style_pack_definition_struct &given, int *width, int *height,
                            std::string *problem) {
    *width = given.width;
    *height = given.height;
    // Stops as soon as both sizes are known, so nothing is decoded when the text gives them. A
    // negative size means not given, and a picture supplies just the missing one.
    for (size_t j = 0; j < given.frames.size() && (*width < 0 || *height < 0); j++) {
        const std::string &name = given.frames[j].picture;
        style_pack_folder::const_iterator file = folder.find(name);
        // Frames without a usable picture are passed over here; a named but absent one is refused
        // later by frame_cells, which knows the exact frame.
        if (name.empty() || file == folder.end()) {
            continue;
        }
        style_picture_struct picture;
        std::string reason;
        if (style_picture_decode(file->second.data(), file->second.size(), &picture, &reason) !=
            0) {
            *problem = place(name, type, d, given.id, static_cast<int>(j)) + ": " + reason;
            return false;
        }
        // Dividing would silently drop the remainder: 26 pixels would become 3 cells and lose two
        // columns. A picture of 24 x 4 gives 3 x 2 cells.
        if (picture.width % 8 != 0 || picture.height % 2 != 0) {
            *problem = place(name, type, d, given.id, static_cast<int>(j)) + ": " +
                       std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                       " pixels do not cut into cells of 8 x 2";
            return false;
        }
        *width = *width < 0 ? picture.width / 8 : *width;
        *height = *height < 0 ? picture.height / 2 : *height;
    }
    if (*width < 0 || *height < 0) {
        *problem = place("", type, d, given.id, -1) +
                   ": width and height are needed when no frame has a picture";
        return false;
    }
    // The record stores both in single bytes, and the import casts them without a further check.
    if (*width > 255 || *height > 255) {
        *problem = place("", type, d, given.id, -1) + ": " + std::to_string(*width) + " x " +
                   std::to_string(*height) + " cells, more than the 255 x 255 a definition holds";
        return false;
    }
    return true;
}

// The definitions made from the kept frame-list bytes at frl, parsed as the
// loader parses them; false when the loader would not.
static bool frames_at(const std::vector<Uint8> &frl_file, const made_definition_struct &made,
                      std::vector<std::vector<Uint16>> *frames) {
    size_t cells = static_cast<size_t>(made.width) * made.height;
    // Keeps an impossible size from reaching the parser; the caller takes false as a reason to
    // write a new table.
    if (cells * made.frames.size() > style_cells_limit) {
        return false;
    }
    // An object file of a single record, laid out as in the import. Using the real parser avoids a
    // second reading of the frame-list format here, but the field order must change in both places
    // together.
    std::vector<Uint8> record;
    binary_put_u16(&record, made.id);
    binary_put_u16(&record, made.unknown[0]);
    binary_put_u16(&record, made.frl);
    binary_put_u16(&record, made.unknown[1]);
    binary_put_u8(&record, made.width);
    binary_put_u8(&record, made.height);
    binary_put_u8(&record, static_cast<Uint8>(made.frames.size()));
    binary_put_u16(&record, made.unknown[2]);
    binary_put_u16(&record, made.unknown[3]);
    parsed_type_struct parsed;
    if (style_parse_objects(record.data(), record.size(), frl_file.data(), frl_file.size(),
                            "the object file", "the frame-list file", &parsed.objects,
                            &parsed.object) != 0) {
        return false;
    }
    frames->clear();
    // Copies the cells out, because parsed releases its arrays on return.
    for (size_t j = 0; j < made.frames.size(); j++) {
        frames->push_back(
            std::vector<Uint16>(parsed.object[0].frame[j], parsed.object[0].frame[j] + cells));
    }
    return true;
}

static void put_block(std::vector<Uint8> *out, const block_pixels &pixels) {
    // Plane p holds columns p and p + 4 of both rows: record byte 4p + m is
    // pixel byte 4m + p.
    for (size_t p = 0; p < 4; p++) {
        // The reverse of the decoding loop in style_pack_import. For p = 1 and m = 2, byte 6 of
        // the record is pixel 9, which is column 1 of the second row.
        for (size_t m = 0; m < 4; m++) {
            out->push_back(pixels[4 * m + p]);
        }
    }
}

// Returns 0, or -1 with *problem set. *files and *report are assigned at the very end, so a
// refused import changes neither.
int style_pack_import(const style_pack_struct &pack, const style_pack_folder &folder,
                      const style_pack_options_struct &options, style_files_struct *files,
                      std::string *report, std::string *problem) {
    style_files_struct made_files;
    for (int i = 0; i < style_pack_files; i++) {
        made_files.present[i] = false;
    }
    std::string lines;
    // An empty name means that the style has no such file and yields no bytes; a name that the
    // folder lacks is an error. Callers therefore need no separate test for optional files.
    auto kept = [&](const std::string &name, std::vector<Uint8> *bytes) {
        bytes->clear();
        if (name.empty()) {
            return true;
        }
        style_pack_folder::const_iterator found = folder.find(name);
        if (found == folder.end()) {
            *problem = name + ": missing";
            return false;
        }
        *bytes = found->second;
        return true;
    };
    // The palette first: the pictures' colours are matched against it.
    if (pack.palette.size() > 208) {
        *problem = std::string(style_pack_text_name) + ": " + std::to_string(pack.palette.size()) +
                   " palette entries, more than 208";
        return -1;
    }
    std::vector<Uint8> &pal = made_files.bytes[style_pack_palette];
    // The entries are joined without separators, so a short one in the middle would shift the
    // components of all that follow. A short last entry is allowed because the export makes one
    // from a truncated palette.
    for (size_t i = 0; i < pack.palette.size(); i++) {
        if (pack.palette[i].empty() || pack.palette[i].size() > 3 ||
            (pack.palette[i].size() < 3 && i + 1 < pack.palette.size())) {
            *problem = std::string(style_pack_text_name) + ": palette entry " + std::to_string(i) +
                       " has " + std::to_string(pack.palette[i].size()) +
                       " components; only the last entry of a short palette file has fewer "
                       "than 3";
            return -1;
        }
        pal.insert(pal.end(), pack.palette[i].begin(), pack.palette[i].end());
    }
    std::vector<Uint8> beyond;
    if (!kept(pack.palette_beyond, &beyond)) {
        return -1;
    }
    // Behind a shorter palette these bytes would be read as further entries and give colours the
    // text does not list.
    if (!beyond.empty() && pal.size() < palette_bytes) {
        *problem = pack.palette_beyond + ": bytes after a palette of fewer than 208 entries";
        return -1;
    }
    pal.insert(pal.end(), beyond.begin(), beyond.end());
    made_files.present[style_pack_palette] = true;
    // True when exactly one of the two names is empty.
    if (pack.animation_index.empty() != pack.animation_stream.empty()) {
        *problem = std::string(style_pack_text_name) +
                   ": the animation set needs both its index and its stream file";
        return -1;
    }
    if (!pack.animation_index.empty()) {
        if (!kept(pack.animation_index, &made_files.bytes[style_pack_animation_index]) ||
            !kept(pack.animation_stream, &made_files.bytes[style_pack_animation_stream])) {
            return -1;
        }
        if (made_files.bytes[style_pack_animation_index].size() > cmp_index_file_limit ||
            made_files.bytes[style_pack_animation_stream].size() > cmp_stream_file_limit) {
            *problem = "the animation set is longer than the " +
                       std::to_string(cmp_index_file_limit) + " bytes of index and " +
                       std::to_string(cmp_stream_file_limit) + " of stream a style loads";
            return -1;
        }
        made_files.present[style_pack_animation_index] = true;
        made_files.present[style_pack_animation_stream] = true;
    }
    // Made from the listed entries, after their number and lengths have been checked.
    SDL_Color colours[256];
    style_pack_colours(pack.palette, colours);

    for (int type = 0; type < 2; type++) {
        const style_pack_type_struct &given = pack.type[type];
        import_state_struct state;
        state.options = &options;
        state.colours = colours;
        state.report = &lines;
        state.problem = problem;
        std::vector<Uint8> blk;
        std::vector<Uint8> frl_base;
        std::vector<Uint8> obj_beyond;
        if (!kept(given.blocks, &blk) || !kept(given.frame_lists, &frl_base) ||
            !kept(given.objects_beyond, &obj_beyond)) {
            return -1;
        }
        if (blk.size() > style_file_limit || frl_base.size() > style_file_limit) {
            *problem = (blk.size() > style_file_limit ? given.blocks : given.frame_lists) +
                       ": longer than the " + std::to_string(style_file_limit) +
                       " bytes a style file may hold";
            return -1;
        }
        // With 15 bytes or more the loader would see one more definition than the text describes.
        if (obj_beyond.size() >= object_record_size) {
            *problem = given.objects_beyond + ": " + std::to_string(obj_beyond.size()) +
                       " bytes, a whole record or more (at most 14 follow the last one)";
            return -1;
        }
        size_t whole = blk.size() / block_record_size;
        // One block more would take the number that marks an empty cell. The check also makes the
        // cast to 16 bits below exact.
        if (whole > blocks_most) {
            *problem = given.blocks + ": more than the 65535 blocks a type holds";
            return -1;
        }
        // Undoes the plane order of the file so that blocks compare pixel by pixel with the
        // pictures; record byte 4p + m becomes pixel 4m + p.
        for (size_t k = 0; k < whole; k++) {
            style_block decoded;
            for (size_t p = 0; p < 4; p++) {
                for (size_t m = 0; m < 4; m++) {
                    decoded[4 * m + p] = blk[k * block_record_size + 4 * p + m];
                }
            }
            block_pixels pixels;
            memcpy(pixels.data(), decoded, 16);
            state.table.blocks.push_back(pixels);
            // insert leaves an existing key alone, so of several equal blocks the lowest number
            // stays in the map.
            state.table.first.insert(std::make_pair(pixels, static_cast<Uint16>(k)));
        }
        state.table.kept = whole;
        state.table.beyond.assign(blk.begin() + whole * block_record_size, blk.end());

        // Sized once and not grown afterwards, which keeps the references into it valid. The frame
        // lists are written in a later pass, after all cells have their block numbers.
        std::vector<made_definition_struct> made(given.definitions.size());
        size_t total_cells = 0;
        size_t total_frames = 0;
        for (size_t d = 0; d < given.definitions.size(); d++) {
            const style_pack_definition_struct &g = given.definitions[d];
            int width = 0;
            int height = 0;
            if (!definition_size(folder, type, d, g, &width, &height, problem)) {
                return -1;
            }
            if (g.frames.size() > 255) {
                *problem = place("", type, d, g.id, -1) + ": " + std::to_string(g.frames.size()) +
                           " frames, more than the 255 a definition holds";
                return -1;
            }
            made_definition_struct &m = made[d];
            m.id = g.id;
            m.width = static_cast<Uint8>(width);
            m.height = static_cast<Uint8>(height);
            m.frl = g.frl;
            memcpy(m.unknown, g.unknown, sizeof m.unknown);
            m.frames.resize(g.frames.size());
            total_frames += g.frames.size();
            total_cells += static_cast<size_t>(width) * height * g.frames.size();
            // Running totals over the type, tested before this definition's cells are built, so an
            // oversized description is refused early. The text can ask for many cells with very
            // few characters.
            if (total_cells > style_cells_limit || total_frames > style_frames_limit) {
                *problem = place("", type, d, g.id, -1) + ": the " + type_names[type] +
                           " definitions up to here ask for " + std::to_string(total_cells) +
                           " cells in " + std::to_string(total_frames) +
                           " frames, more than a style loads (" +
                           std::to_string(style_cells_limit) + " cells, " +
                           std::to_string(style_frames_limit) + " frames)";
                return -1;
            }
            // Definitions, frames and cells are visited in order, so new block numbers depend on
            // the folder's content alone and importing twice gives the same files.
            for (size_t j = 0; j < g.frames.size(); j++) {
                if (!frame_cells(&state, folder, type, d, g, &m, static_cast<int>(j))) {
                    return -1;
                }
            }
        }
        size_t added = state.table.blocks.size() - state.table.kept;
        if (added > 0) {
            lines += std::string(type_names[type]) + ": " + std::to_string(added) +
                     " new blocks after the " + std::to_string(state.table.kept) + " kept\n";
        }

        // The frame-list file: the kept one, and a new frame table with dense
        // entries at its end for each definition whose frames it does not hold.
        std::vector<Uint8> frl = frl_base;
        // Looks for frames in frl_base and appends to frl. Definitions whose frames are unchanged
        // keep their offset, so an import without edits leaves the frame-list bytes as they were.
        for (size_t d = 0; d < made.size(); d++) {
            made_definition_struct &m = made[d];
            size_t cells = static_cast<size_t>(m.width) * m.height;
            if (m.frames.empty() || cells == 0) {
                // The loader reads no frame table for it.
                m.frl = given.definitions[d].has_frl ? m.frl : 0;
                continue;
            }
            std::vector<std::vector<Uint16>> there;
            // An offset from the text is believed only if the table there yields exactly the
            // wanted cells. The comparison comes last because it needs what frames_at filled in.
            if (given.definitions[d].has_frl && frames_at(frl_base, m, &there) &&
                there == m.frames) {
                continue;
            }
            // The table holds a 16-bit offset per frame and the entries follow it. With 1000 bytes
            // present and 2 frames of 6 cells, the table is at 1000, the entries start at 1004,
            // each takes 3 + 12 = 15 bytes, and the last starts at 1019.
            size_t table = frl.size();
            size_t entry = table + 2 * m.frames.size();
            size_t entry_size = 3 + 2 * cells;
            size_t last = entry + entry_size * (m.frames.size() - 1);
            // The start of the last entry is the largest offset written, so this one test covers
            // the table's own offset and the rest. The entry's contents may run past 65535.
            if (last > 0xFFFF) {
                *problem = place("", type, d, m.id, -1) + ": its frames need a frame entry at " +
                           "byte " + std::to_string(last) + " of the " + type_names[type] +
                           " frame-list file, past the 65535 its offsets reach";
                return -1;
            }
            m.frl = static_cast<Uint16>(table);
            // Offsets count from the start of the file, not from the table, and all of them
            // precede the first entry, as the sizes above assume.
            for (size_t j = 0; j < m.frames.size(); j++) {
                binary_put_u16(&frl, static_cast<Uint16>(entry + entry_size * j));
            }
            for (size_t j = 0; j < m.frames.size(); j++) {
                binary_put_u8(&frl, 1);
                // Fits in 16 bits, since the largest definition has 255 * 255 = 65025 cells.
                binary_put_u16(&frl, static_cast<Uint16>(cells));
                for (Uint16 v : m.frames[j]) {
                    binary_put_u16(&frl, v);
                }
            }
        }
        std::vector<Uint8> obj;
        // Written after the frame lists because the offsets in m.frl are not final before that.
        for (const made_definition_struct &m : made) {
            binary_put_u16(&obj, m.id);
            binary_put_u16(&obj, m.unknown[0]);
            binary_put_u16(&obj, m.frl);
            binary_put_u16(&obj, m.unknown[1]);
            binary_put_u8(&obj, m.width);
            binary_put_u8(&obj, m.height);
            binary_put_u8(&obj, static_cast<Uint8>(m.frames.size()));
            binary_put_u16(&obj, m.unknown[2]);
            binary_put_u16(&obj, m.unknown[3]);
        }
        obj.insert(obj.end(), obj_beyond.begin(), obj_beyond.end());
        // Kept blocks are copied as bytes rather than encoded again; just the added ones go
        // through put_block.
        std::vector<Uint8> blocks_out(blk.begin(), blk.begin() + whole * block_record_size);
        for (size_t k = state.table.kept; k < state.table.blocks.size(); k++) {
            put_block(&blocks_out, state.table.blocks[k]);
        }
        // The incomplete record must stay last. With 3 kept blocks, 5 spare bytes and 2 new blocks
        // the file is 48 + 32 + 5 = 85 bytes; with the spare bytes in the middle, the new blocks
        // would no longer start at multiples of 16.
        blocks_out.insert(blocks_out.end(), state.table.beyond.begin(), state.table.beyond.end());
        // Names the first of the three that is too long. The kept files were within the limit, but
        // the added tables and blocks can push them past it.
        const char *limited = obj.size() > style_file_limit          ? "object"
                              : frl.size() > style_file_limit        ? "frame-list"
                              : blocks_out.size() > style_file_limit ? "block"
                                                                     : nullptr;
        if (limited != nullptr) {
            *problem = std::string("the ") + type_names[type] + " " + limited +
                       " file would be longer than the " + std::to_string(style_file_limit) +
                       " bytes a style file may hold";
            return -1;
        }
        // What the loader makes of the new files must be what was meant.
        parsed_type_struct back;
        // The object count is compared too, as the loop below indexes back.object by the
        // definitions of made.
        if (style_parse_objects(obj.data(), obj.size(), frl.data(), frl.size(), "the object file",
                                "the frame-list file", &back.objects, &back.object) != 0 ||
            back.objects != static_cast<int>(made.size())) {
            *problem = std::string("the new ") + type_names[type] + " files would not load";
            return -1;
        }
        // Kept tables were tried against the kept file alone, while here they are read from the
        // longer file together with the new ones. A difference in any cell refuses the import
        // instead of producing altered frames.
        for (size_t d = 0; d < made.size(); d++) {
            size_t cells = static_cast<size_t>(made[d].width) * made[d].height;
            for (size_t j = 0; j < made[d].frames.size(); j++) {
                if (std::vector<Uint16>(back.object[d].frame[j], back.object[d].frame[j] + cells) !=
                    made[d].frames[j]) {
                    *problem = place("", type, d, made[d].id, static_cast<int>(j)) +
                               ": the kept frame-list file does not load back as made";
                    return -1;
                }
            }
        }
        // The three vectors are locals of this pass, so their contents can be moved out without
        // copying.
        made_files.bytes[style_pack_file_of(style_objects_file, type)].swap(obj);
        made_files.bytes[style_pack_file_of(style_frames_file, type)].swap(frl);
        made_files.bytes[style_pack_file_of(style_blocks_file, type)].swap(blocks_out);
        for (int kind : {style_objects_file, style_frames_file, style_blocks_file}) {
            made_files.present[style_pack_file_of(kind, type)] = true;
        }
    }
    *report = lines;
    *files = made_files;
    return 0;
}
