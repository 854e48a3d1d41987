// The sample data directory as a whole: gathering the content of every
// module and writing each file of it under the chosen directory.
#include "sample.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "binary.h"
#include "sample_encode.h"
#include "sample_font.h"
#include "sample_level.h"
#include "sample_style.h"
#include "sample_tribe.h"

void sample_build(sample_content_struct *content) {
    sample_style_build(&content->styles);
    sample_tribe_build(&content->tribes);
    sample_font_build(&content->font);
    sample_level_build(&content->levels);
}

// Creates path unless it is a directory already. Returns 0 or -1 (reported).
static int make_directory(const std::string &path) {
    if (mkdir(path.c_str(), 0777) == 0) {
        return 0;
    }
    struct stat status;
    if (errno == EEXIST && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return 0;
    }
    printf("%s:%d\t%s\n", __FILE__, __LINE__, path.c_str());
    return -1;
}

// Writes one file named by format and n under directory. Returns 0 or -1 (reported).
static int write_file(const std::string &directory, const char *format, int n,
                      const std::vector<Uint8> &contents) {
    char name[32];
    snprintf(name, sizeof name, format, n);
    std::string path = directory + "/" + name;
    if (binary_save_file(path.c_str(), contents) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, path.c_str());
        return -1;
    }
    return 0;
}

static int write_style(const std::string &directory, const sample_style_struct &style) {
    int n = style.number;
    std::vector<Uint8> palette;
    encode_palette(style.palette, 208, &palette);
    if (write_file(directory, "STYLES/DATA%03d.PAL", n, palette) != 0) {
        return -1;
    }
    static const char *const obj_formats[2] = {"STYLES/PERM%03d.OBJ", "STYLES/TEMP%03d.OBJ"};
    static const char *const frl_formats[2] = {"STYLES/PERM%03d.FRL", "STYLES/TEMP%03d.FRL"};
    static const char *const blk_formats[2] = {"STYLES/PERM%03d.BLK", "STYLES/TEMP%03d.BLK"};
    for (int type = 0; type < 2; ++type) {
        std::vector<Uint8> obj;
        std::vector<Uint8> frl;
        std::vector<Uint8> blk;
        if (encode_objects(style.definitions[type], &obj, &frl) != 0) {
            char name[32];
            snprintf(name, sizeof name, frl_formats[type], n);
            printf("%s:%d\t%s\n", __FILE__, __LINE__, name);
            return -1;
        }
        encode_blocks(style.blocks[type], &blk);
        if (write_file(directory, obj_formats[type], n, obj) != 0 ||
            write_file(directory, frl_formats[type], n, frl) != 0 ||
            write_file(directory, blk_formats[type], n, blk) != 0) {
            return -1;
        }
    }
    std::vector<Uint8> ind;
    std::vector<Uint8> cmp;
    encode_animations(style.animations, &ind, &cmp);
    if (write_file(directory, "STYLES/OBJEC%03d.IND", n, ind) != 0 ||
        write_file(directory, "STYLES/OBJEC%03d.CMP", n, cmp) != 0) {
        return -1;
    }
    return 0;
}

static int write_tribe(const std::string &directory, const sample_tribe_struct &tribe) {
    int n = tribe.number;
    std::vector<Uint8> palette;
    encode_palette(tribe.palette, 32, &palette);
    std::vector<Uint8> ind;
    std::vector<Uint8> cmp;
    encode_animations(tribe.animations, &ind, &cmp);
    std::vector<Uint8> din;
    std::vector<Uint8> del;
    encode_frame_set(tribe.panel, &din, &del);
    if (write_file(directory, "GRAPHICS/TRIBE%03d.PAL", n, palette) != 0 ||
        write_file(directory, "GRAPHICS/TRIBE%03d.IND", n, ind) != 0 ||
        write_file(directory, "GRAPHICS/TRIBE%03d.CMP", n, cmp) != 0 ||
        write_file(directory, "GRAPHICS/TPANL%03d.DIN", n, din) != 0 ||
        write_file(directory, "GRAPHICS/TPANL%03d.DEL", n, del) != 0) {
        return -1;
    }
    return 0;
}

static int write_level(const std::string &directory, const sample_level_struct &level) {
    std::vector<Uint8> dat;
    std::vector<Uint8> temp;
    std::vector<Uint8> perm;
    encode_level(level, &dat, &temp, &perm);
    if (write_file(directory, "LEVELS/LEVEL%03d.DAT", level.number, dat) != 0 ||
        write_file(directory, "LEVELS/TEMP%03d.OBS", level.header.temp, temp) != 0 ||
        write_file(directory, "LEVELS/PERM%03d.OBS", level.header.perm, perm) != 0) {
        return -1;
    }
    return 0;
}

int sample_write(const char *directory) {
    sample_content_struct content;
    sample_build(&content);
    std::string root = directory;
    if (make_directory(root) != 0 || make_directory(root + "/LEVELS") != 0 ||
        make_directory(root + "/STYLES") != 0 || make_directory(root + "/GRAPHICS") != 0) {
        return -1;
    }
    for (const sample_style_struct &style : content.styles) {
        if (write_style(root, style) != 0) {
            return -1;
        }
    }
    for (const sample_tribe_struct &tribe : content.tribes) {
        if (write_tribe(root, tribe) != 0) {
            return -1;
        }
    }
    std::vector<Uint8> din;
    std::vector<Uint8> del;
    encode_frame_set(content.font, &din, &del);
    if (write_file(root, "GRAPHICS/FONT.DIN", 0, din) != 0 ||
        write_file(root, "GRAPHICS/FONT.DEL", 0, del) != 0) {
        return -1;
    }
    for (const sample_level_struct &level : content.levels) {
        if (write_level(root, level) != 0) {
            return -1;
        }
    }
    return 0;
}
