// The sample data directory as a whole: gathering the content of every
// module and writing each file of it under the chosen directory.
#include "sample.h"

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "binary.h"
#include "cmp.h"
#include "graphics.h"
#include "sample_encode.h"
#include "sample_font.h"
#include "sample_level.h"
#include "sample_style.h"
#include "sample_tribe.h"
#include "style.h"
#include "tribe.h"

void sample_build(sample_content_struct *content) {
    sample_style_build(&content->styles);
    sample_tribe_build(&content->tribes);
    sample_font_build(&content->font);
    sample_level_build(&content->levels);
}

// Creates path unless it is a directory already. Returns 0 or -1 (reported).
static int make_directory(const std::string &path) {
    // Creating first and asking questions afterwards leaves no gap between a check and the
    // creation. mkdir makes only the last part of a path, so for "a/b" the directory a must exist
    // already.
    if (mkdir(path.c_str(), 0777) == 0) {
        return 0;
    }
    // Kept at once, since the stat below may overwrite errno.
    int saved = errno;
    struct stat status;
    // An existing directory counts as success, which is what lets a forced run go over an earlier
    // sample. stat follows symbolic links, so a link to a directory is accepted too.
    if (saved == EEXIST && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return 0;
    }
    printf("%s:%d\t%s\n", __FILE__, __LINE__, path.c_str());
    printf("%s\n",
           saved == EEXIST ? "a file that is not a directory has its name" : strerror(saved));
    return -1;
}

// Writes one file named name under directory. Returns 0 or -1 (reported).
static int write_file(const std::string &directory, const std::string &name,
                      const std::vector<Uint8> &contents) {
    std::string path = directory + "/" + name;
    if (binary_save_file(path.c_str(), contents) != 0) {
        int saved = errno;
        printf("%s:%d\t%s\n", __FILE__, __LINE__, path.c_str());
        printf("%s\n", strerror(saved));
        return -1;
    }
    return 0;
}

// Writes contents[k] under directory as name followed by extensions[k], for
// k 0 and 1: the two files of a set. Returns 0 or -1 (reported).
static int write_set(const std::string &directory, const std::string &name,
                     const char *const extensions[2], const std::vector<Uint8> contents[2]) {
    for (int k = 0; k < 2; ++k) {
        // The first failure ends the set: when file 0 fails, file 1 is not tried, and when file 1
        // fails, file 0 stays on disk.
        if (write_file(directory, name + extensions[k], contents[k]) != 0) {
            return -1;
        }
    }
    return 0;
}

static int write_animations(const std::string &directory, const std::string &name,
                            const std::vector<sample_animation_struct> &animations) {
    // The order must match the encoder's outputs: contents[0] is written with the index extension
    // and contents[1] with the stream extension. The name arrives without an extension, as
    // write_set appends it.
    static const char *const extensions[2] = {cmp_index_extension, cmp_stream_extension};
    std::vector<Uint8> contents[2];
    encode_animations(animations, &contents[0], &contents[1]);
    return write_set(directory, name, extensions, contents);
}

static int write_frame_set(const std::string &directory, const std::string &name,
                           const std::vector<sample_image_struct> &frames) {
    static const char *const extensions[2] = {graphics_size_extension, graphics_frame_extension};
    std::vector<Uint8> contents[2];
    encode_frame_set(frames, &contents[0], &contents[1]);
    return write_set(directory, name, extensions, contents);
}

// Writes the palette, then three files for each of the two object types, then the animation pair:
// 1 + 2 * 3 + 2 = 9 files. The one name buffer is refilled for each file, so a name must be used
// before the next style_file_name call.
static int write_style(const std::string &directory, const sample_style_struct &style) {
    int n = style.number;
    char name[style_name_size];
    std::vector<Uint8> palette;
    // The 208 entries are display entries 32 to 239; the tribe's palette supplies the 32 below
    // them.
    encode_palette(style.palette, 208, &palette);
    style_file_name(name, style_palette_file, 0, n);
    if (write_file(directory, name, palette) != 0) {
        return -1;
    }
    for (int type = 0; type < 2; ++type) {
        std::vector<Uint8> obj;
        std::vector<Uint8> frl;
        std::vector<Uint8> blk;
        // Objects and frames are encoded together before either is written, so a failure leaves no
        // file of this type from this run. The palette, and for type 1 the files of type 0, are
        // already on disk by then. The name is made here only for the message.
        if (encode_objects(style.definitions[type], &obj, &frl) != 0) {
            style_file_name(name, style_frames_file, type, n);
            printf("%s:%d\t%s\n", __FILE__, __LINE__, name);
            printf("its frames lie beyond what the file's 16-bit offsets reach\n");
            return -1;
        }
        encode_blocks(style.blocks[type], &blk);
        // files and contents run in parallel: entry k of one names the file that takes entry k of
        // the other, so a change to one order needs the same change to the other.
        const style_file files[3] = {style_objects_file, style_frames_file, style_blocks_file};
        const std::vector<Uint8> *contents[3] = {&obj, &frl, &blk};
        for (int k = 0; k < 3; ++k) {
            style_file_name(name, files[k], type, n);
            if (write_file(directory, name, *contents[k]) != 0) {
                return -1;
            }
        }
    }
    style_file_name(name, style_animations_file, 0, n);
    return write_animations(directory, name, style.animations);
}

// Writes five files: the palette, the animation pair and the panel's frame set pair. It stops at
// the first that fails.
static int write_tribe(const std::string &directory, const sample_tribe_struct &tribe) {
    int n = tribe.number;
    char name[tribe_name_size];
    std::vector<Uint8> palette;
    encode_palette(tribe.palette, 32, &palette);
    tribe_file_name(name, tribe_palette_file, n);
    if (write_file(directory, name, palette) != 0) {
        return -1;
    }
    tribe_file_name(name, tribe_animations_file, n);
    if (write_animations(directory, name, tribe.animations) != 0) {
        return -1;
    }
    tribe_file_name(name, tribe_panel_file, n);
    return write_frame_set(directory, name, tribe.panel);
}

static int write_level(const std::string &directory, const sample_level_struct &level) {
    std::vector<Uint8> contents[3];
    encode_level(level, &contents[0], &contents[1], &contents[2]);
    char names[3][level_name_size];
    level_file_name(names[0], level.number);
    // The object files are numbered by the header's temp and perm fields, not by the level's own
    // number, so levels with an equal field write to the same file and the last one stays. The
    // temporary list (type 1) comes before the permanent one (type 0), matching the order of the
    // encoder's outputs.
    level_objects_file_name(names[1], 1, level.header.temp);
    level_objects_file_name(names[2], 0, level.header.perm);
    for (int k = 0; k < 3; ++k) {
        if (write_file(directory, names[k], contents[k]) != 0) {
            return -1;
        }
    }
    return 0;
}

bool sample_holds_files(const char *directory) {
    DIR *dir = opendir(directory);
    // A missing path or one that is a plain file also ends here as "no files"; make_directory then
    // creates it or reports it.
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    for (const dirent *entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
        // readdir lists these two even for an empty directory. Any other entry counts, be it a
        // hidden file or an empty subdirectory, and one is enough to stop.
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Builds the whole content in memory before touching the disk, then makes the directories and
// writes styles, tribes, font and levels in turn. A failure returns at once and removes nothing,
// so what was created stays, and the next run into that directory needs --force.
int sample_write(const char *directory) {
    sample_content_struct content;
    sample_build(&content);
    std::string root = directory;
    // The root comes first because mkdir needs an existing parent; the || chain stops at the first
    // directory that fails. Files are later written relative to root, so their names must bring
    // the subdirectory with them.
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
    if (write_frame_set(root, graphics_font_name, content.font) != 0) {
        return -1;
    }
    for (const sample_level_struct &level : content.levels) {
        if (write_level(root, level) != 0) {
            return -1;
        }
    }
    return 0;
}
