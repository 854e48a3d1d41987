// The style record: its palette, object definitions with their frames and
// blocks from STYLES/, its animation set, and the drawing of one object frame.
#include "style.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "binary.h"
#include "blit.h"
#include "commit.h"
#include "memory.h"

style_struct style;

static const int palette_entries = 208;
static const size_t object_record_size = 15;
static const size_t block_record_size = 16;
// Frames are emptied a byte at a time.
static_assert(style_empty_cell == 0xFFFF, "the empty cell is all 0xFF bytes");

Uint8 style_scale_component(Uint8 v) {
    // The factor is the single-precision 4.047619f, slightly below 255 / 63,
    // so 63 gives 254; in double the product is exact.
    const double k = 4.047619f;
    return static_cast<Uint8>(static_cast<unsigned>(v * k) & 0xFF);
}

void style_read_palette(const Uint8 *data, size_t size, SDL_Color *palette, int entries) {
    // Components past the end of a short file are 0.
    binary_reader_struct reader = binary_reader(data, size);
    for (int i = 0; i < entries; i++) {
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        binary_read_u8(&reader, &r);
        binary_read_u8(&reader, &g);
        binary_read_u8(&reader, &b);
        palette[i].r = style_scale_component(r);
        palette[i].g = style_scale_component(g);
        palette[i].b = style_scale_component(b);
    }
}

void style_file_name(char name[style_name_size], style_file file, int type, int n) {
    const char *list = type == 0 ? "PERM" : "TEMP";
    switch (file) {
    case style_palette_file:
        snprintf(name, style_name_size, "STYLES/DATA%03d.PAL", n);
        return;
    case style_objects_file:
        snprintf(name, style_name_size, "STYLES/%s%03d.OBJ", list, n);
        return;
    case style_frames_file:
        snprintf(name, style_name_size, "STYLES/%s%03d.FRL", list, n);
        return;
    case style_blocks_file:
        snprintf(name, style_name_size, "STYLES/%s%03d.BLK", list, n);
        return;
    case style_animations_file:
        snprintf(name, style_name_size, "STYLES/OBJEC%03d", n);
        return;
    }
}

static void report_too_long(const char *path) {
    printf("%s:%d\t%s: longer than %zu bytes\n", __FILE__, __LINE__, path, style_file_limit);
}

// Reads the style file at path whole into *contents. Returns 0, or -1 after
// the lines naming the path and saying why it cannot be read, or that it is
// beyond style_file_limit (refused before its bytes are held).
static int read_style_file(const char *path, std::vector<Uint8> *contents) {
    return binary_load_reported(contents, style_file_limit, __FILE__, __LINE__, path) == 0 ? 0 : -1;
}

const char *const style_directory = "STYLES";

bool style_file_named(const std::string &name, long *n) {
    static const struct {
        const char *word;
        const char *extensions[3];
    } families[] = {{"DATA", {".PAL", nullptr, nullptr}},
                    {"PERM", {".OBJ", ".FRL", ".BLK"}},
                    {"TEMP", {".OBJ", ".FRL", ".BLK"}},
                    {"OBJEC", {".IND", ".CMP", nullptr}}};
    for (const auto &family : families) {
        size_t word = strlen(family.word);
        if (name.compare(0, word, family.word) != 0) {
            continue;
        }
        size_t digits = name.find_first_not_of("0123456789", word);
        if (digits == std::string::npos || digits - word < 3 || digits - word > 9) {
            continue;
        }
        for (const char *extension : family.extensions) {
            if (extension != nullptr && name.compare(digits, std::string::npos, extension) == 0) {
                *n = strtol(name.c_str() + word, nullptr, 10);
                return true;
            }
        }
    }
    return false;
}

static void report_failure(const commit_failure_struct &failure) {
    if (failure.one_line) {
        printf("%s:%d\t%s: %s\n", __FILE__, __LINE__, failure.path.c_str(), failure.reason.c_str());
    } else {
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, failure.path.c_str(), failure.reason.c_str());
    }
}

int style_recover(void) {
    commit_area_struct area;
    area.directory = style_directory;
    area.data_folder = ".";
    area.follow_outside = false;
    std::vector<commit_failure_struct> problems;
    commit_journal_struct journal;
    std::string reason;
    commit_failure_struct failure;
    bool recovered = true;
    // A journal of this directory names the files of one style a record;
    // anything else (a names file, another style's file, a stranger) is no
    // import of ours and is never acted on.
    if (commit_journal_read(area, &journal, &reason, &failure) > 0) {
        for (const commit_journal_record_struct &record : journal.records) {
            long first = -1;
            for (const commit_journal_entry_struct &entry : record.entries) {
                long n = -1;
                if (!style_file_named(entry.name, &n)) {
                    reason = "it names " + entry.name + ", which is no style's file";
                } else if (first >= 0 && n != first) {
                    reason = "it names files of two styles in one import";
                } else {
                    first = n;
                    continue;
                }
                recovered = false;
                break;
            }
            if (!recovered) {
                break;
            }
        }
        if (!recovered) {
            recovered = commit_journal_set_aside(area, reason, &problems) == 0;
        }
    }
    recovered = recovered && commit_recover(area, &problems) == 0;
    for (const commit_failure_struct &problem : problems) {
        report_failure(problem);
    }
    return recovered ? 0 : -1;
}

static int load_style_files(style_struct *style, int n);

int style_load(style_struct *style, int n) {
    // Without the directory there is nothing to lock or recover; the load
    // reports the files it cannot open.
    int lock = commit_lock(style_directory);
    if (lock >= 0) {
        style_recover();
    }
    int result = load_style_files(style, n);
    if (lock >= 0) {
        commit_unlock(lock);
    }
    return result;
}

static int load_style_files(style_struct *style, int n) {
    char pal_n[style_name_size];
    char obj_n[style_name_size];
    char frl_n[style_name_size];
    char blk_n[style_name_size];
    char skill_n[style_name_size];

    style_file_name(pal_n, style_palette_file, 0, n);
    std::vector<Uint8> contents;
    if (read_style_file(pal_n, &contents) != 0) {
        return -1;
    }
    style_read_palette(contents.data(), contents.size(), style->palette, palette_entries);

    for (int type : {1, 0}) {
        style_file_name(obj_n, style_objects_file, type, n);
        style_file_name(frl_n, style_frames_file, type, n);
        style_file_name(blk_n, style_blocks_file, type, n);
        if (style_load_objects(&style->objects[type], &style->object[type], obj_n, frl_n) != 0) {
            return -1;
        }
        if (style_load_blocks(&style->blocks[type], &style->block[type], blk_n) != 0) {
            return -1;
        }
    }

    style_file_name(skill_n, style_animations_file, 0, n);
    if (cmp_load(&style->skill, skill_n) != 0) {
        return -1;
    }
    return 0;
}

// The fields of one object-file record, in the file's order; the frames are
// not yet allocated.
static void read_object_record(binary_reader_struct *reader, style_object_struct *definition) {
    memset(definition, 0, sizeof *definition);
    binary_read_u16(reader, &definition->id);
    binary_read_u16(reader, &definition->unknown[0]);
    binary_read_u16(reader, &definition->frl);
    binary_read_u16(reader, &definition->unknown[1]);
    binary_read_u8(reader, &definition->width);
    binary_read_u8(reader, &definition->height);
    binary_read_u8(reader, &definition->frames);
    binary_read_u16(reader, &definition->unknown[2]);
    binary_read_u16(reader, &definition->unknown[3]);
}

// A frame entry of the frame-list file: its type, its cell count, where its
// cell values begin, and how many of them the file really holds (and, for a
// dense entry, that fit in the frame).
struct frame_entry_struct {
    Uint8 type;
    Uint16 count;
    size_t data;
    size_t values;
};

// Finds the entry of frame j of a definition through the definition's frame
// offset table. Returns false when the table or the entry's header lies past
// the end of the file or its type is unknown: the frame then stays empty.
static bool find_frame_entry(binary_reader_struct *frl, const style_object_struct *definition,
                             int j, frame_entry_struct *entry) {
    Uint16 offset = 0;
    binary_seek(frl, definition->frl + 2 * static_cast<size_t>(j));
    if (!binary_read_u16(frl, &offset)) {
        return false;
    }
    binary_seek(frl, offset);
    if (!binary_read_u8(frl, &entry->type) || !binary_read_u16(frl, &entry->count)) {
        return false;
    }
    size_t cells = static_cast<size_t>(definition->width) * definition->height;
    size_t available;
    if (entry->type == 0) {
        Uint16 data = 0;
        if (!binary_read_u16(frl, &data)) {
            return false;
        }
        entry->data = data;
        available = entry->data < frl->size ? (frl->size - entry->data) / 4 : 0;
        entry->values = entry->count < available ? entry->count : available;
        return true;
    }
    if (entry->type == 1) {
        entry->data = frl->position;
        available = binary_remaining(frl) / 2;
        entry->values = entry->count < available ? entry->count : available;
        entry->values = entry->values < cells ? entry->values : cells;
        return true;
    }
    return false;
}

// Fills the cells of frame j from its entry; later sparse records for a cell
// replace earlier ones.
static void read_frame(binary_reader_struct *frl, const style_object_struct *definition, int j,
                       Uint16 *cells) {
    frame_entry_struct entry;
    if (!find_frame_entry(frl, definition, j, &entry)) {
        return;
    }
    binary_seek(frl, entry.data);
    if (entry.type == 1) {
        for (size_t k = 0; k < entry.values; k++) {
            Uint16 value = 0;
            if (!binary_read_u16(frl, &value)) {
                return;
            }
            cells[k] = value;
        }
        return;
    }
    for (size_t k = 0; k < entry.values; k++) {
        Uint8 column = 0;
        Uint8 row = 0;
        Uint16 value = 0;
        if (!binary_read_u8(frl, &column) || !binary_read_u8(frl, &row) ||
            !binary_read_u16(frl, &value)) {
            return;
        }
        if (column < definition->width && row < definition->height) {
            cells[row * definition->width + column] = value;
        }
    }
}

// Checks what the definitions would make the loader allocate and read before
// anything is allocated. Returns false after one line naming the object file.
static bool within_limits(const char *obj_n, const style_object_struct *definitions, size_t count,
                          binary_reader_struct *frl) {
    size_t cells = 0;
    size_t frames = 0;
    for (size_t i = 0; i < count; i++) {
        frames += definitions[i].frames;
        cells += static_cast<size_t>(definitions[i].width) * definitions[i].height *
                 definitions[i].frames;
    }
    if (cells > style_cells_limit) {
        printf("%s:%d\t%s: the frames ask for %zu cells, more than %zu\n", __FILE__, __LINE__,
               obj_n, cells, style_cells_limit);
        return false;
    }
    if (frames > style_frames_limit) {
        printf("%s:%d\t%s: the definitions ask for %zu frames, more than %zu\n", __FILE__, __LINE__,
               obj_n, frames, style_frames_limit);
        return false;
    }
    // Within the frame limit the entries are cheap to look up; a frame
    // without cells reads nothing.
    size_t values = 0;
    for (size_t i = 0; i < count; i++) {
        if (definitions[i].width == 0 || definitions[i].height == 0) {
            continue;
        }
        for (int j = 0; j < definitions[i].frames; j++) {
            frame_entry_struct entry;
            if (find_frame_entry(frl, &definitions[i], j, &entry)) {
                values += entry.values;
            }
        }
    }
    if (values > style_values_limit) {
        printf("%s:%d\t%s: the frames ask for %zu cell values, more than %zu\n", __FILE__, __LINE__,
               obj_n, values, style_values_limit);
        return false;
    }
    return true;
}

int style_parse_objects(const Uint8 *obj, size_t obj_size, const Uint8 *frl, size_t frl_size,
                        const char *obj_n, const char *frl_n, int *objects,
                        style_object_struct **object) {
    if (obj_size > style_file_limit || frl_size > style_file_limit) {
        report_too_long(obj_size > style_file_limit ? obj_n : frl_n);
        return -1;
    }
    // Trailing bytes after the last whole record are not a definition.
    size_t count = obj_size / object_record_size;
    style_object_struct *definitions =
        static_cast<style_object_struct *>(memory_alloc(count, sizeof(style_object_struct)));
    binary_reader_struct obj_reader = binary_reader(obj, obj_size);
    for (size_t i = 0; i < count; i++) {
        read_object_record(&obj_reader, &definitions[i]);
    }
    binary_reader_struct frl_reader = binary_reader(frl, frl_size);
    if (!within_limits(obj_n, definitions, count, &frl_reader)) {
        memory_free(definitions);
        return -1;
    }

    for (size_t i = 0; i < count; i++) {
        style_object_struct *definition = &definitions[i];
        size_t cells = static_cast<size_t>(definition->width) * definition->height;
        definition->frame =
            static_cast<Uint16 **>(memory_alloc(definition->frames, sizeof(Uint16 *)));
        for (int j = 0; j < definition->frames; j++) {
            Uint16 *frame = static_cast<Uint16 *>(memory_alloc(cells, sizeof(Uint16)));
            definition->frame[j] = frame;
            // A frame without cells has nothing for the file to set. Both
            // bytes of the empty cell are 0xFF, so one fill empties them all.
            if (cells > 0) {
                memset(frame, 0xFF, cells * sizeof(Uint16));
                read_frame(&frl_reader, definition, j, frame);
            }
        }
    }
    *objects = static_cast<int>(count);
    *object = definitions;
    return 0;
}

int style_load_objects(int *objects, style_object_struct **object, const char *obj_n,
                       const char *frl_n) {
    std::vector<Uint8> obj;
    std::vector<Uint8> frl;
    if (read_style_file(obj_n, &obj) != 0 || read_style_file(frl_n, &frl) != 0) {
        return -1;
    }
    return style_parse_objects(obj.data(), obj.size(), frl.data(), frl.size(), obj_n, frl_n,
                               objects, object);
}

int style_parse_blocks(const Uint8 *data, size_t size, const char *blk_n, int *blocks,
                       style_block **block) {
    if (size > style_file_limit) {
        report_too_long(blk_n);
        return -1;
    }
    // Each record holds its 16 pixels as four planes of four bytes; every
    // counted record lies wholly inside the bytes.
    size_t count = size / block_record_size;
    style_block *array = static_cast<style_block *>(memory_alloc(count, sizeof(style_block)));
    for (size_t i = 0; i < count; i++) {
        decode_blk(array[i], data + i * block_record_size, static_cast<int>(block_record_size));
    }
    *blocks = static_cast<int>(count);
    *block = array;
    return 0;
}

int style_load_blocks(int *blocks, style_block **block, const char *blk_n) {
    std::vector<Uint8> contents;
    if (read_style_file(blk_n, &contents) != 0) {
        return -1;
    }
    return style_parse_blocks(contents.data(), contents.size(), blk_n, blocks, block);
}

void style_free(style_struct *style) {
    for (int t = 0; t < 2; t++) {
        for (int i = 0; style->object[t] != nullptr && i < style->objects[t]; i++) {
            style_object_struct *definition = &style->object[t][i];
            for (int j = 0; definition->frame != nullptr && j < definition->frames; j++) {
                memory_free(definition->frame[j]);
            }
            memory_free(definition->frame);
            definition->frame = nullptr;
        }
        memory_free(style->object[t]);
        style->object[t] = nullptr;
        style->objects[t] = 0;
        memory_free(style->block[t]);
        style->block[t] = nullptr;
        style->blocks[t] = 0;
    }
    cmp_free(&style->skill);
}

// Copies rows by0 to by1 - 1 of block b to the surface at byte offset
// at (the block's top-left pixel), columns bx0 to bx1 - 1 of each row.
static inline void copy_block_part(Uint8 *pixels, ptrdiff_t at, ptrdiff_t pitch, const Uint8 *b,
                                   int by0, int by1, int bx0, int bx1) {
    for (int by = by0; by < by1; by++) {
        memcpy(pixels + (at + by * pitch + bx0), b + 8 * by + bx0, static_cast<size_t>(bx1 - bx0));
    }
}

// A box wholly on the surface, at to: every cell that names a block (below
// limit) is copied whole. The cells are visited in one run, the row changing
// without a branch, and an empty cell copies its own pixels back: objects of
// every size mix empty and full cells, and a branch at the end of every row
// or at every empty cell would be guessed wrong too often.
static void draw_whole_box(Uint8 *to, ptrdiff_t pitch, const Uint16 *cells, int width, int height,
                           const style_block *blocks, unsigned limit) {
    if (limit == 0 || width <= 0) {
        return;
    }
    const int count = width * height;
    const ptrdiff_t next_row = 2 * pitch - 8 * static_cast<ptrdiff_t>(width);
    int sx = 0;
    for (int i = 0; i < count; i++) {
        const unsigned v = cells[i];
        const bool named = v < limit;
        const Uint8 *block = blocks[named ? v : 0];
        const Uint8 *upper = named ? block : to;
        const Uint8 *lower = named ? block + 8 : to + pitch;
        Uint64 first;
        Uint64 second;
        memcpy(&first, upper, 8);
        memcpy(&second, lower, 8);
        memcpy(to, &first, 8);
        memcpy(to + pitch, &second, 8);
        sx++;
        const bool row_ends = sx == width;
        to += 8 + (row_ends ? next_row : 0);
        sx = row_ends ? 0 : sx;
    }
}

void style_blit_object(SDL_Surface *dest, int x, int y, const style_struct *style, int type,
                       int object, int frame) {
    if (type < 0 || type > 1 || style->object[type] == nullptr || object < 0 ||
        object >= style->objects[type]) {
        return;
    }
    const style_object_struct *definition = &style->object[type][object];
    // A definition without columns or rows has no cells to read.
    if (definition->width == 0 || definition->height == 0) {
        return;
    }
    const int w = dest->w;
    const int h = dest->h;
    // The definition's box against the surface, once: a box wholly outside
    // is left before any of its cells is read. In 64 bits so that no
    // position near the ends of int overflows.
    const long long left = x;
    const long long top = y;
    const int box_w = static_cast<int>(style_box_width(definition));
    const int box_h = static_cast<int>(style_box_height(definition));
    if (left >= w || top >= h || left + box_w <= 0 || top + box_h <= 0 || w <= 0 || h <= 0) {
        return;
    }
    if (frame < 0 || frame >= definition->frames || definition->frame == nullptr ||
        dest->pixels == nullptr) {
        return;
    }
    const Uint16 *cells = definition->frame[frame];
    const style_block *blocks = style->block[type];
    if (cells == nullptr || blocks == nullptr) {
        return;
    }
    // A cell names a block when it is below limit; the empty cell never is.
    const long long block_count = style->blocks[type];
    const unsigned limit =
        block_count < style_empty_cell ? static_cast<unsigned>(block_count) : style_empty_cell;

    // The visible pixels of the box, in box coordinates: columns px0 to
    // px1 - 1, rows py0 to py1 - 1.
    const int px0 = left < 0 ? static_cast<int>(-left) : 0;
    const int px1 = left + box_w > w ? static_cast<int>(w - left) : box_w;
    const int py0 = top < 0 ? static_cast<int>(-top) : 0;
    const int py1 = top + box_h > h ? static_cast<int>(h - top) : box_h;
    // The cell columns that reach the surface, and among them those whose
    // eight pixels all do; likewise the cell rows and their two block rows.
    const int cx0 = px0 / 8;
    const int cx1 = (px1 + 7) / 8;
    const int fx0 = (px0 + 7) / 8;
    const int fx1 = px1 / 8 > fx0 ? px1 / 8 : fx0;
    const int cy0 = py0 / 2;
    const int cy1 = (py1 + 1) / 2;
    const int width = definition->width;
    const ptrdiff_t pitch = dest->pitch;
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);
    if (px0 == 0 && py0 == 0 && px1 == box_w && py1 == box_h) {
        draw_whole_box(pixels + (top * pitch + left), pitch, cells, width, definition->height,
                       blocks, limit);
        return;
    }
    // The cells cut by the left or right edge: the first and the last column
    // that reach the surface, when not whole (and the last only when it is
    // not the first). A box wholly inside across has none.
    const int last = cx1 - 1;
    const bool left_cut = !(cx0 >= fx0 && cx0 < fx1);
    const bool right_cut = last != cx0 && !(last >= fx0 && last < fx1);

    for (int sy = cy0; sy < cy1; sy++) {
        const Uint16 *row_cells = cells + static_cast<ptrdiff_t>(sy) * width;
        // Byte offset of the box's column 0 in the cell row's first block
        // row; only offsets of visible pixels are ever formed from it.
        const ptrdiff_t row_at = (top + 2 * sy) * pitch + left;
        const int by0 = 2 * sy < py0 ? 1 : 0;
        const int by1 = 2 * sy + 2 > py1 ? 1 : 2;
        if (by0 == 0 && by1 == 2) {
            for (int sx = fx0; sx < fx1; sx++) {
                const unsigned v = row_cells[sx];
                if (v >= limit) {
                    continue;
                }
                const Uint8 *b = blocks[v];
                Uint8 *to = pixels + (row_at + 8 * sx);
                memcpy(to, b, 8);
                memcpy(to + pitch, b + 8, 8);
            }
        } else {
            for (int sx = fx0; sx < fx1; sx++) {
                const unsigned v = row_cells[sx];
                if (v < limit) {
                    copy_block_part(pixels, row_at + 8 * sx, pitch, blocks[v], by0, by1, 0, 8);
                }
            }
        }
        if (!left_cut && !right_cut) {
            continue;
        }
        const int edges[2] = {left_cut ? cx0 : -1, right_cut ? last : -1};
        for (int sx : edges) {
            if (sx < 0) {
                continue;
            }
            const unsigned v = row_cells[sx];
            if (v >= limit) {
                continue;
            }
            const int bx0 = px0 > 8 * sx ? px0 - 8 * sx : 0;
            const int bx1 = px1 < 8 * sx + 8 ? px1 - 8 * sx : 8;
            copy_block_part(pixels, row_at + 8 * sx, pitch, blocks[v], by0, by1, bx0, bx1);
        }
    }
}

// The source positions of a scaled drawing: pixel i of a box of box pixels
// shows source pixel ((2 i + 1) * source) / (2 * box), the one under the
// centre of box pixel i. Stepping i by one adds a fixed amount to
// the numerator, so a quotient and a remainder carried along replace the
// division per pixel.
struct scale_step_struct {
    long long quotient;
    long long remainder;
    long long step_quotient;
    long long step_remainder;
    long long denominator;
};

static void scale_step_start(scale_step_struct *s, long long first, long long source,
                             long long box) {
    s->denominator = 2 * box;
    long long numerator = (2 * first + 1) * source;
    s->quotient = numerator / s->denominator;
    s->remainder = numerator % s->denominator;
    s->step_quotient = 2 * source / s->denominator;
    s->step_remainder = 2 * source % s->denominator;
}

static inline void scale_step_next(scale_step_struct *s) {
    s->quotient += s->step_quotient;
    s->remainder += s->step_remainder;
    if (s->remainder >= s->denominator) {
        s->remainder -= s->denominator;
        s->quotient += 1;
    }
}

void style_blit_object_scaled(SDL_Surface *dest, int x, int y, int width, int height,
                              const style_struct *style, int type, int object, int frame) {
    if (type < 0 || type > 1 || style->object[type] == nullptr || object < 0 ||
        object >= style->objects[type] || dest->pixels == nullptr) {
        return;
    }
    const style_object_struct *definition = &style->object[type][object];
    if (frame < 0 || frame >= definition->frames || definition->frame == nullptr) {
        return;
    }
    const Uint16 *cells = definition->frame[frame];
    const style_block *blocks = style->block[type];
    const long long source_w = style_box_width(definition);
    const long long source_h = style_box_height(definition);
    blit_clip_struct clip;
    if (cells == nullptr || blocks == nullptr || source_w == 0 || source_h == 0 ||
        !blit_clip(dest, x, y, width, height, &clip)) {
        return;
    }
    const long long block_count = style->blocks[type];
    const unsigned limit =
        block_count < style_empty_cell ? static_cast<unsigned>(block_count) : style_empty_cell;
    const long long pitch = dest->pitch;
    Uint8 *pixels = static_cast<Uint8 *>(dest->pixels);

    scale_step_struct row;
    scale_step_start(&row, clip.first_y, source_h, height);
    for (long long j = clip.first_y; j < clip.last_y; j++, scale_step_next(&row)) {
        // row.quotient < source_h, since j < height.
        const Uint16 *row_cells = cells + (row.quotient / 2) * definition->width;
        const long long block_row = (row.quotient % 2) * 8;
        // Byte offset of the box's column 0 in this row; only offsets of
        // visible pixels are ever formed from it.
        const long long row_at = (y + j) * pitch + x;
        scale_step_struct column;
        scale_step_start(&column, clip.first_x, source_w, width);
        for (long long i = clip.first_x; i < clip.last_x; i++, scale_step_next(&column)) {
            const unsigned v = row_cells[column.quotient / 8];
            if (v < limit) {
                pixels[row_at + i] = blocks[v][block_row + column.quotient % 8];
            }
        }
    }
}
