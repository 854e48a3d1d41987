// Writers of the game's file formats for the sample generator: palettes,
// object and frame-list files, block files, compressed animations, frame
// sets and levels, all written field by field through binary_put_*.
#include "sample_encode.h"

#include <cassert>
#include <map>

#include "binary.h"
#include "style.h"

void encode_palette(const Uint8 (*palette)[3], int entries, std::vector<Uint8> *out) {
    for (int i = 0; i < entries; ++i) {
        binary_put_u8(out, palette[i][0]);
        binary_put_u8(out, palette[i][1]);
        binary_put_u8(out, palette[i][2]);
    }
}

// ---- Object and frame-list files --------------------------------------------

static const Uint8 frl_sparse = 0;
static const Uint8 frl_dense = 1;

// Sizes of a frame's two encodings: sparse records for the filled cells, or
// dense values up to the last filled cell (the loader leaves the rest empty).
static size_t filled_cells(const std::vector<Uint16> &cells) {
    size_t filled = 0;
    for (Uint16 cell : cells) {
        filled += cell != style_empty_cell ? 1 : 0;
    }
    return filled;
}

static size_t dense_count(const std::vector<Uint16> &cells) {
    size_t count = cells.size();
    while (count > 0 && cells[count - 1] == style_empty_cell) {
        --count;
    }
    return count;
}

static bool prefers_dense(const std::vector<Uint16> &cells) {
    return 3 + 2 * dense_count(cells) <= 5 + 4 * filled_cells(cells);
}

static size_t entry_size(const std::vector<Uint16> &cells) {
    return prefers_dense(cells) ? 3 + 2 * dense_count(cells) : 5 + 4 * filled_cells(cells);
}

// A frame entry at offset: type, cell count, then the dense values or the
// data offset and the sparse records (column, row, value), which follow it.
static void put_entry(const std::vector<Uint16> &cells, int width, size_t offset,
                      std::vector<Uint8> *frl) {
    if (prefers_dense(cells)) {
        size_t count = dense_count(cells);
        binary_put_u8(frl, frl_dense);
        binary_put_u16(frl, static_cast<Uint16>(count));
        for (size_t k = 0; k < count; ++k) {
            binary_put_u16(frl, cells[k]);
        }
        return;
    }
    binary_put_u8(frl, frl_sparse);
    binary_put_u16(frl, static_cast<Uint16>(filled_cells(cells)));
    binary_put_u16(frl, static_cast<Uint16>(offset + 5));
    for (size_t k = 0; k < cells.size(); ++k) {
        if (cells[k] != style_empty_cell) {
            binary_put_u8(frl, static_cast<Uint8>(k % static_cast<size_t>(width)));
            binary_put_u8(frl, static_cast<Uint8>(k / static_cast<size_t>(width)));
            binary_put_u16(frl, cells[k]);
        }
    }
}

// The frame-list file lays out every frame offset table first, in definition
// order, then every distinct frame entry once: definitions that share a table
// point at the same offset, and equal frames of different definitions share
// one entry.
int encode_objects(const std::vector<sample_definition_struct> &definitions,
                   std::vector<Uint8> *obj, std::vector<Uint8> *frl) {
    const size_t reach = 65536;
    std::vector<size_t> table(definitions.size());
    size_t end = 0;
    for (size_t i = 0; i < definitions.size(); ++i) {
        const sample_definition_struct &d = definitions[i];
        if (d.shares >= 0) {
            table[i] = table[static_cast<size_t>(d.shares)];
            continue;
        }
        table[i] = end;
        end += 2 * d.frames.size();
    }
    // An entry is identified by the definition's width and its cells.
    typedef std::pair<int, std::vector<Uint16>> entry_key;
    std::map<entry_key, size_t> entry_offset;
    std::vector<const sample_definition_struct *> entry_owner;
    std::vector<const std::vector<Uint16> *> entry_cells;
    for (const sample_definition_struct &d : definitions) {
        if (d.shares >= 0) {
            continue;
        }
        for (const std::vector<Uint16> &cells : d.frames) {
            entry_key key(d.width, cells);
            if (entry_offset.count(key) != 0) {
                continue;
            }
            entry_offset[key] = end;
            entry_owner.push_back(&d);
            entry_cells.push_back(&cells);
            end += entry_size(cells);
        }
    }
    // The sparse data area begins 5 bytes into its entry.
    for (size_t k = 0; k < entry_cells.size(); ++k) {
        size_t offset = entry_offset[entry_key(entry_owner[k]->width, *entry_cells[k])];
        if (offset + (prefers_dense(*entry_cells[k]) ? 0 : 5) >= reach) {
            return -1;
        }
    }

    for (const sample_definition_struct &d : definitions) {
        if (d.shares >= 0) {
            continue;
        }
        for (const std::vector<Uint16> &cells : d.frames) {
            binary_put_u16(frl, static_cast<Uint16>(entry_offset[entry_key(d.width, cells)]));
        }
    }
    for (size_t k = 0; k < entry_cells.size(); ++k) {
        assert(frl->size() == entry_offset[entry_key(entry_owner[k]->width, *entry_cells[k])]);
        put_entry(*entry_cells[k], entry_owner[k]->width, frl->size(), frl);
    }

    for (size_t i = 0; i < definitions.size(); ++i) {
        const sample_definition_struct &d = definitions[i];
        binary_put_u16(obj, d.id);
        binary_put_u16(obj, d.unknown[0]);
        binary_put_u16(obj, static_cast<Uint16>(table[i]));
        binary_put_u16(obj, d.unknown[1]);
        binary_put_u8(obj, d.width);
        binary_put_u8(obj, d.height);
        binary_put_u8(obj, static_cast<Uint8>(d.frames.size()));
        binary_put_u16(obj, d.unknown[2]);
        binary_put_u16(obj, d.unknown[3]);
    }
    return 0;
}

// Plane p of a record holds columns p and p + 4 of both rows: record byte
// 4 * p + m is block byte 4 * m + p.
void encode_blocks(const std::vector<sample_block> &blocks, std::vector<Uint8> *out) {
    for (const sample_block &block : blocks) {
        for (int p = 0; p < 4; ++p) {
            for (int m = 0; m < 4; ++m) {
                binary_put_u8(out, block[static_cast<size_t>(4 * m + p)]);
            }
        }
    }
}

// ---- Compressed animations --------------------------------------------------

static const int nibble_row_end = 0;
static const int nibble_longest_run = 8;
static const int nibble_skip = 8;
static const int nibble_longest_skip = 6;
static const Uint8 end_of_plane = 0xFF;

// One code of a plane: a nibble and, for a literal run, its pixel bytes.
struct code_struct {
    int nibble;
    std::vector<Uint8> pixels;
};

static void plane_codes(const sample_image_struct &image, int p, std::vector<code_struct> *codes) {
    int columns = image.width > p ? (image.width - p + 3) / 4 : 0;
    // Rows after the last drawn one need no codes: the plane ends there.
    int last_row = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int sx = 0; sx < columns; ++sx) {
            if (image.pixels[static_cast<size_t>(y * image.width + 4 * sx + p)] != sample_clear) {
                last_row = y;
            }
        }
    }
    for (int y = 0; y <= last_row; ++y) {
        int sx = 0;
        int skipped = 0;
        while (sx < columns) {
            int pixel = image.pixels[static_cast<size_t>(y * image.width + 4 * sx + p)];
            if (pixel == sample_clear) {
                ++skipped;
                ++sx;
                continue;
            }
            while (skipped > 0) {
                int skip = skipped < nibble_longest_skip ? skipped : nibble_longest_skip;
                code_struct code;
                code.nibble = nibble_skip + skip;
                codes->push_back(code);
                skipped -= skip;
            }
            code_struct run;
            run.nibble = 0;
            while (sx < columns && run.nibble < nibble_longest_run) {
                int value = image.pixels[static_cast<size_t>(y * image.width + 4 * sx + p)];
                if (value == sample_clear) {
                    break;
                }
                run.pixels.push_back(static_cast<Uint8>(value));
                ++run.nibble;
                ++sx;
            }
            codes->push_back(run);
        }
        // Every drawn row ends with a row end, the last too, so that the next
        // plane starts at plane column 0.
        code_struct row_end;
        row_end.nibble = nibble_row_end;
        codes->push_back(row_end);
    }
}

// Packs the codes two to a command byte, high nibble first; the pixels of
// the high nibble's run come first. The byte 0x00 is one row end, not two,
// so two row ends in a row take a byte each.
static void pack_codes(const std::vector<code_struct> &codes, std::vector<Uint8> *out) {
    size_t i = 0;
    while (i < codes.size()) {
        const code_struct &high = codes[i];
        bool pair = i + 1 < codes.size() &&
                    !(high.nibble == nibble_row_end && codes[i + 1].nibble == nibble_row_end);
        if (!pair) {
            // A lone code is always a row end here: every plane ends with one.
            assert(high.nibble == nibble_row_end);
            binary_put_u8(out, static_cast<Uint8>(high.nibble << 4));
            for (Uint8 pixel : high.pixels) {
                binary_put_u8(out, pixel);
            }
            ++i;
            continue;
        }
        const code_struct &low = codes[i + 1];
        binary_put_u8(out, static_cast<Uint8>(high.nibble << 4 | low.nibble));
        for (Uint8 pixel : high.pixels) {
            binary_put_u8(out, pixel);
        }
        for (Uint8 pixel : low.pixels) {
            binary_put_u8(out, pixel);
        }
        i += 2;
    }
}

void encode_cmp_frame(const sample_image_struct &image, std::vector<Uint8> *out) {
    for (int p = 0; p < 4; ++p) {
        std::vector<code_struct> codes;
        plane_codes(image, p, &codes);
        pack_codes(codes, out);
        binary_put_u8(out, end_of_plane);
    }
}

void encode_animations(const std::vector<sample_animation_struct> &animations,
                       std::vector<Uint8> *ind, std::vector<Uint8> *cmp) {
    for (const sample_animation_struct &animation : animations) {
        binary_put_u16(ind, animation.width);
        binary_put_u16(ind, animation.height);
        binary_put_u16(ind, static_cast<Uint16>(animation.frames.size()));
        for (const sample_image_struct &frame : animation.frames) {
            encode_cmp_frame(frame, cmp);
        }
    }
}

// ---- Frame sets and levels --------------------------------------------------

void encode_frame_set(const std::vector<sample_image_struct> &frames, std::vector<Uint8> *din,
                      std::vector<Uint8> *del) {
    for (const sample_image_struct &frame : frames) {
        binary_put_u16(din, static_cast<Uint16>(frame.width * frame.height));
        for (int row = frame.height - 1; row >= 0; --row) {
            for (int column = 0; column < frame.width; ++column) {
                int pixel = frame.pixels[static_cast<size_t>(row * frame.width + column)];
                binary_put_u8(del, static_cast<Uint8>(pixel == sample_clear ? 0 : pixel));
            }
        }
    }
}

static void put_objects(const std::vector<level_object_struct> &objects, std::vector<Uint8> *out) {
    for (const level_object_struct &object : objects) {
        binary_put_u16(out, object.id);
        binary_put_s16(out, object.x);
        binary_put_s16(out, object.y);
    }
}

void encode_level(const sample_level_struct &level, std::vector<Uint8> *dat,
                  std::vector<Uint8> *temp, std::vector<Uint8> *perm) {
    const level_struct &h = level.header;
    binary_put_u16(dat, h.tribe);
    binary_put_u16(dat, h.cave_map);
    binary_put_u16(dat, h.cave_raw);
    binary_put_u16(dat, h.temp);
    binary_put_u16(dat, h.perm);
    binary_put_u16(dat, h.style);
    binary_put_u16(dat, h.width);
    binary_put_u16(dat, h.height);
    binary_put_u16(dat, h.x);
    binary_put_u16(dat, h.y);
    binary_put_u16(dat, h.time);
    binary_put_u8(dat, h.extra_quorvels);
    binary_put_u8(dat, h.unknown);
    binary_put_u16(dat, h.release_rate);
    binary_put_u16(dat, h.release_delay);
    binary_put_u16(dat, h.enemies);
    put_objects(level.objects[1], temp);
    put_objects(level.objects[0], perm);
}
