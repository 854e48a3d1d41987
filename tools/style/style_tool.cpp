// The command line of quorvedit-style: reading a style's files and a style
// folder, writing them (the style through the journalled commit), the check
// and the text form.
#include "style_tool.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "binary.h"
#include "cmp.h"
#include "commit.h"
#include "level.h"
#include "level_folder.h"
#include "style.h"
#include "style_text.h"
#include "tool_arguments.h"
#include "tool_output.h"

// Carries out the four commands export, import, check and show on one numbered style or a single
// style file. style_tool_main parses the arguments and hands over to one function per command,
// whose return value becomes the exit status. A style's files travel as a style_files_struct, an
// array of byte vectors with a present flag for each slot, and style_paths gives the path for the
// same slot. style_tool_read fills that struct under the lock of the styles directory for export,
// check and show, while import builds a new one in memory from the folder and takes the lock just
// for the commit. The pack functions convert between these files and a folder held in memory, so a
// refused conversion leaves the disk as it was.
static const char *const usage_line =
    "usage: quorvedit-style [-C DIR] export N DIR | import DIR N [--nearest] [--fill INDEX] | "
    "check N | show N | show FILE\n";

// The exit statuses at the end are a promise to scripts: the command functions return 0 or 1 to
// match them, so a new failure path has to keep to the same meaning.
static const char *const help_text =
    "Works on style N (a decimal number) of the game data in the current\n"
    "directory, as the editor does: STYLES/DATAnnn.PAL, the object, frame-list\n"
    "and block files PERMnnn and TEMPnnn .OBJ, .FRL, .BLK, and OBJECnnn.IND/.CMP.\n"
    "\n"
    "  export N DIR        every frame of every definition as an indexed PNG\n"
    "                      (perm/ and temp/, empty cells transparent) and\n"
    "                      DIR/style.json: the palette, each definition's id,\n"
    "                      size, frames and cells; the block and frame-list\n"
    "                      files, the animation set and stray bytes kept in base/\n"
    "  import DIR N        writes style N's files from DIR as one safe save with\n"
    "                      .bak backups; an unchanged export gives the same bytes;\n"
    "                      a changed cell takes an equal block or a new one; a\n"
    "                      definition in style.json with only an id and pictures\n"
    "                      is new; a refusal names the file, frame and cell, and\n"
    "                      nothing is written\n"
    "    --nearest         a colour not the style's takes its nearest colour\n"
    "    --fill INDEX      the transparent pixels of a partly transparent cell\n"
    "                      take palette index INDEX (0 to 255)\n"
    "  check N             what import would refuse, cells naming no block and\n"
    "                      definitions sharing an id (exit 1); notes of unused\n"
    "                      blocks, definitions no level places, palette\n"
    "                      components beyond 63\n"
    "  show N              the style as text: palette, definitions, cells\n"
    "  show FILE           one style file as text lines (for git diff)\n"
    "  -C DIR, --data DIR  work in DIR, as if started there (every other path\n"
    "                      then relative to it)\n"
    "  --help, --version   this text, the version and the license\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read or written, a\n"
    "folder is refused or check found something; 2 for wrong arguments.\n";

// Indexed by the type number, 0 or 1, which is also the index into the objects, object, blocks and
// block arrays of style_struct.
static const char *const type_names[2] = {"perm", "temp"};

static const tool_arguments_struct tool = {"quorvedit-style", usage_line, help_text};

// The paths of style n's files, in style_pack_file order.
static void style_paths(int n, std::string paths[style_pack_files]) {
    // One buffer serves all the names: every call of style_file_name overwrites it, so the result
    // is copied into its std::string before the next call.
    char name[style_name_size];
    style_file_name(name, style_palette_file, 0, n);
    paths[style_pack_palette] = name;
    for (int type = 0; type < 2; type++) {
        for (int kind : {style_objects_file, style_frames_file, style_blocks_file}) {
            style_file_name(name, static_cast<style_file>(kind), type, n);
            // The slot comes from style_pack_file_of rather than from a running counter, so the
            // order of the kinds in the loop above does not matter.
            paths[style_pack_file_of(kind, type)] = name;
        }
    }
    style_file_name(name, style_animations_file, 0, n);
    // The animation set has one base name and two files, which is why style_file_name is called
    // once here and the two extensions are added by hand.
    paths[style_pack_animation_index] = std::string(name) + cmp_index_extension;
    paths[style_pack_animation_stream] = std::string(name) + cmp_stream_extension;
}

// Describes to commit_files where an import may write: the styles directory below the current
// directory, with paths leading outside it not followed. The paths from style_paths are relative
// in the same way.
static commit_area_struct styles_area() {
    commit_area_struct area;
    area.directory = style_directory;
    area.data_folder = ".";
    area.follow_outside = false;
    return area;
}

// Prints why a commit failed, either as "path: reason" on one line or with the reason on a line of
// its own, as the failure itself asks.
static void report_failure(const commit_failure_struct &failure) {
    if (failure.one_line) {
        printf("%s: %s\n", failure.path.c_str(), failure.reason.c_str());
    } else {
        printf("%s\n%s\n", failure.path.c_str(), failure.reason.c_str());
    }
}

// Takes the lock of STYLES/ and finishes or undoes an interrupted import.
// Returns the lock, or -1 after the lines saying why.
static int lock_styles() {
    // The lock comes before the recovery, since the leftovers of an interrupted import may be
    // touched only while no other holder of the lock is in the middle of its own commit.
    int lock = commit_lock(style_directory);
    if (lock < 0) {
        printf("%s\ncannot lock the directory: %s\n", style_directory, strerror(errno));
        return -1;
    }
    if (style_recover() != 0) {
        // The caller gets -1 and so has no lock to release, which means it must be released here.
        // On success the lock passes to the caller, who ends it with commit_unlock.
        commit_unlock(lock);
        return -1;
    }
    return lock;
}

// Loads style n's files into files and returns 0, or -1 when a file that exists cannot be loaded.
// A missing file is no error: its present flag is false and the caller decides whether that
// matters. The lock is held over the whole loop, so another run that takes the same lock cannot
// commit between two reads and leave a mixture of old and new files. After -1 the struct is only
// partly filled and is not to be used.
int style_tool_read(int n, style_files_struct *files) {
    std::string paths[style_pack_files];
    style_paths(n, paths);
    int lock = lock_styles();
    if (lock < 0) {
        return -1;
    }
    int result = 0;
    for (int i = 0; i < style_pack_files; i++) {
        size_t limit = i == style_pack_animation_index    ? cmp_index_file_limit
                       : i == style_pack_animation_stream ? cmp_stream_file_limit
                                                          : style_file_limit;
        struct stat status;
        files->present[i] = false;
        // Just ENOENT counts as missing. lstat also succeeds on a link whose target is gone, so
        // such a link, like a path failing with another error, goes on to the loader and is
        // reported there instead of passing for an absent file.
        if (lstat(paths[i].c_str(), &status) != 0 && errno == ENOENT) {
            continue;
        }
        if (binary_load_reported(&files->bytes[i], limit, __FILE__, __LINE__, paths[i].c_str()) !=
            0) {
            result = -1;
            // Leaves the loop rather than the function, so that the lock is still released below.
            break;
        }
        files->present[i] = true;
    }
    commit_unlock(lock);
    return result;
}

// Creates directory (and no more) unless it is one already; a link is refused.
static int make_directory(const std::string &path) {
    struct stat status;
    // lstat looks at the link and not at its target, so a link to a directory fails the S_ISDIR
    // test and is refused.
    if (lstat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            return 0;
        }
        printf("%s:%d\t%s\nnot a directory\n", __FILE__, __LINE__, path.c_str());
        return -1;
    }
    if (mkdir(path.c_str(), 0777) != 0) {
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path.c_str(), strerror(errno));
        return -1;
    }
    return 0;
}

// Writes style n as a folder and returns the exit status. The whole folder is built in memory
// first, so a style that cannot be exported creates nothing on disk. The files are then saved one
// after another without a journal: a failure halfway leaves the ones already written in place, and
// files in the folder that this export does not name are not removed.
static int export_style(int n, const char *directory) {
    style_files_struct files;
    if (style_tool_read(n, &files) != 0) {
        return 1;
    }
    style_pack_folder folder;
    std::string problem;
    if (style_pack_export(files, &folder, &problem) != 0) {
        printf("style %d: %s\n", n, problem.c_str());
        return 1;
    }
    std::string root = directory;
    // A folder of files of someone else's is never written into: only a new
    // or empty one, or one an earlier export made (its style.json there).
    struct stat status;
    std::string earlier = root + "/" + style_pack_text_name;
    // The listing is needed just for an existing directory without a style.json. A path that does
    // not exist skips it and is created below, and one that is not a directory is refused by
    // make_directory.
    if (lstat(root.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
        lstat(earlier.c_str(), &status) != 0) {
        DIR *listing = opendir(root.c_str());
        // A directory that cannot be opened counts as not empty, so an unreadable folder is
        // refused and not written into.
        bool empty = listing != nullptr;
        for (struct dirent *entry = listing != nullptr ? readdir(listing) : nullptr;
             entry != nullptr && empty; entry = readdir(listing)) {
            // The first entry other than "." and ".." makes this false, which also ends the loop.
            empty = strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0;
        }
        if (listing != nullptr) {
            closedir(listing);
        }
        if (!empty) {
            printf("%s holds files but no %s: export into a new or empty folder, or into one "
                   "of an earlier export\n",
                   directory, style_pack_text_name);
            return 1;
        }
    }
    if (make_directory(root) != 0) {
        return 1;
    }
    for (const auto &file : folder) {
        // Subfolders first, each checked to be a real one.
        for (size_t slash = file.first.find('/'); slash != std::string::npos;
             slash = file.first.find('/', slash + 1)) {
            if (make_directory(root + "/" + file.first.substr(0, slash)) != 0) {
                return 1;
            }
        }
        std::string path = root + "/" + file.first;
        if (binary_save_file(path.c_str(), file.second) != 0) {
            printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path.c_str(), strerror(errno));
            return 1;
        }
    }
    printf("style %d: %zu files written in %s\n", n, folder.size(), directory);
    return 0;
}

// Reads name (a name style_text_read let through) of the folder at root:
// every part but the last a real directory, the last a regular file, no
// link anywhere. Returns 0, or -1 after the lines saying why.
static int read_in_folder(const std::string &root, const std::string &name, size_t limit,
                          std::vector<Uint8> *bytes) {
    for (size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
        // The test is repeated at every level because refusing a link at the end of a path says
        // nothing about the directories before it: a linked directory in the middle would lead the
        // read out of the folder.
        std::string part = root + "/" + name.substr(0, slash);
        struct stat status;
        if (lstat(part.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            printf("%s:%d\t%s\nnot a directory of the folder (a link is not followed)\n", __FILE__,
                   __LINE__, part.c_str());
            return -1;
        }
    }
    std::string path = root + "/" + name;
    struct stat status;
    int result = binary_load_file(path.c_str(), bytes, limit, &status, binary_no_links);
    if (result != 0) {
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path.c_str(),
               binary_load_reason(result, status, limit).c_str());
        return -1;
    }
    return 0;
}

// Builds style n's files from the folder and commits them, returning the exit status. The steps
// run from reading to writing: style.json, the files it names, the conversion in memory, then lock
// and commit. Everything that can be wrong with the folder is thus found before the styles
// directory is locked or changed.
static int import_style(const char *directory, int n, const style_pack_options_struct &options) {
    std::string root = directory;
    std::vector<Uint8> text;
    if (read_in_folder(root, style_pack_text_name, style_text_limit, &text) != 0) {
        return 1;
    }
    style_pack_struct pack;
    std::string problem;
    if (style_text_read(reinterpret_cast<const char *>(text.data()), text.size(), &pack,
                        &problem) != 0) {
        printf("%s/%s: %s\n", directory, style_pack_text_name, problem.c_str());
        return 1;
    }
    style_pack_folder folder;
    for (const std::string &name : style_pack_names(pack)) {
        // The size limit follows the ending of the name, in either case of letters: pictures get
        // the picture limit and kept files the limit of the animation stream. The test for more
        // than 4 characters keeps the subtraction in range and asks for at least one character
        // before ".png".
        size_t limit = name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0
                           ? style_picture_file_limit
                           : cmp_stream_file_limit;
        // Indexing with a new name creates its entry, so the file is read straight into the folder
        // that style_pack_import gets.
        if (read_in_folder(root, name, limit, &folder[name]) != 0) {
            return 1;
        }
    }
    style_files_struct files;
    std::string report;
    if (style_pack_import(pack, folder, options, &files, &report, &problem) != 0) {
        printf("%s/%s\n", directory, problem.c_str());
        return 1;
    }
    // Printed before the commit, so these lines appear even when the commit then fails; the line
    // that confirms the writing comes last.
    fputs(report.c_str(), stdout);
    std::string paths[style_pack_files];
    style_paths(n, paths);
    std::vector<commit_file_struct> commit;
    for (int i = 0; i < style_pack_files; i++) {
        if (files.present[i]) {
            commit_file_struct file;
            file.path = paths[i];
            // The commit list holds pointers into files.bytes, so files must stay alive and
            // unchanged until commit_files has returned.
            file.contents = &files.bytes[i];
            commit.push_back(file);
        }
    }
    // Locking also finishes or undoes an earlier interrupted import, so the new commit starts from
    // a settled directory.
    int lock = lock_styles();
    if (lock < 0) {
        return 1;
    }
    commit_failure_struct failure;
    int committed = commit_files(styles_area(), commit, commit_keep_backups, &failure);
    commit_unlock(lock);
    if (committed != 0) {
        report_failure(failure);
        return 1;
    }
    printf("style %d: %zu files written from %s\n", n, commit.size(), directory);
    return 0;
}

// The definitions and blocks of both types, released when it goes.
namespace {
// Ties style_free to the scope, so each early return in the functions below releases what was
// parsed. The zeroed start matters: parse_files may stop at the first bad file, and the destructor
// then meets members that were never filled. Do not copy it, since both copies would release the
// same memory.
struct loaded_struct {
    style_struct style = {};
    ~loaded_struct() {
        style_free(&style);
    }
};
} // namespace

// Parses the object, frame-list and block bytes of both types into loaded and stops at the first
// failure with false. The fixed descriptions stand where a path would, because the bytes are
// already in memory. Whatever was parsed before a failure stays in loaded and goes with it.
static bool parse_files(const style_files_struct &files, loaded_struct *loaded) {
    for (int type = 0; type < 2; type++) {
        const std::vector<Uint8> &obj = files.bytes[style_pack_file_of(style_objects_file, type)];
        const std::vector<Uint8> &frl = files.bytes[style_pack_file_of(style_frames_file, type)];
        const std::vector<Uint8> &blk = files.bytes[style_pack_file_of(style_blocks_file, type)];
        if (style_parse_objects(obj.data(), obj.size(), frl.data(), frl.size(), "the object file",
                                "the frame-list file", &loaded->style.objects[type],
                                &loaded->style.object[type]) != 0 ||
            style_parse_blocks(blk.data(), blk.size(), "the block file",
                               &loaded->style.blocks[type], &loaded->style.block[type]) != 0) {
            return false;
        }
    }
    return true;
}

// Checks style n in three steps: all the needed files exist, an export read back in gives the same
// bytes, and the parsed definitions and blocks agree with each other. Findings are counted in
// found and make the exit status 1; lines starting with "note:" are not counted. The first step
// returns early because the later ones need the files, while a failed round trip is counted and
// the check goes on.
static int check_style(int n) {
    style_files_struct files;
    if (style_tool_read(n, &files) != 0) {
        return 1;
    }
    int found = 0;
    std::string paths[style_pack_files];
    style_paths(n, paths);
    // Stops before the two animation slots, so a style without an animation set passes. All
    // missing files are listed before the function returns.
    for (int i = 0; i < style_pack_animation_index; i++) {
        if (!files.present[i]) {
            printf("%s: missing\n", paths[i].c_str());
            found++;
        }
    }
    if (found > 0) {
        return 1;
    }
    style_pack_folder folder;
    style_pack_struct pack;
    std::string problem;
    if (style_pack_export(files, &folder, &problem) != 0) {
        printf("export: %s\n", problem.c_str());
        return 1;
    }
    const std::vector<Uint8> &text = folder[style_pack_text_name];
    style_files_struct back;
    std::string report;
    // The strictest import: no nearest colours, and -1 for no fill index. An export should need
    // neither.
    style_pack_options_struct options = {false, -1};
    if (style_text_read(reinterpret_cast<const char *>(text.data()), text.size(), &pack,
                        &problem) != 0 ||
        style_pack_import(pack, folder, options, &back, &report, &problem) != 0) {
        printf("import of its export: %s\n", problem.c_str());
        found++;
    } else {
        for (int i = 0; i < style_pack_files; i++) {
            // Compares the presence too, as a missing file and an empty one both have no bytes.
            if (back.present[i] != files.present[i] || back.bytes[i] != files.bytes[i]) {
                printf("%s: the import of its export would not give the same bytes\n",
                       paths[i].c_str());
                found++;
            }
        }
    }
    loaded_struct loaded;
    if (!parse_files(files, &loaded)) {
        return 1;
    }
    const style_struct &s = loaded.style;
    // Which ids the levels of this style place.
    std::set<Uint16> placed[2];
    int levels_of_style = 0;
    std::vector<int> levels;
    level_folder_numbers("", &levels);
    for (int m : levels) {
        level_struct level = {};
        // A level that does not load is passed over here without being counted. level starts
        // zeroed and is freed in either case.
        if (level_load(&level, m) == 0 && level.style == n) {
            levels_of_style++;
            for (int type = 0; type < 2; type++) {
                for (int i = 0; i < level.objects[type]; i++) {
                    placed[type].insert(level.object[type][i].id);
                }
            }
        }
        level_free(&level);
    }
    for (int type = 0; type < 2; type++) {
        // Maps an id to the first definition that has it. For ids 5, 9, 5 the third definition is
        // reported against definition 0, and the map keeps 0, so a fourth with id 5 is also
        // compared with definition 0.
        std::map<Uint16, int> first_with;
        std::vector<bool> named(static_cast<size_t>(s.blocks[type]), false);
        for (int d = 0; d < s.objects[type]; d++) {
            const style_object_struct &def = s.object[type][d];
            std::map<Uint16, int>::iterator earlier = first_with.find(def.id);
            if (earlier != first_with.end()) {
                printf("%s definitions %d and %d have the same id %u; levels get only the first\n",
                       type_names[type], earlier->second, d, static_cast<unsigned>(def.id));
                found++;
            } else {
                first_with[def.id] = d;
            }
            // Without a level of this style every definition would be noted as unplaced, so the
            // note is then left out. A repeated id gets no second note, as its first definition
            // has already had one. earlier can still be compared with end() after the insertion
            // above, because inserting into a std::map leaves iterators valid.
            if (levels_of_style > 0 && placed[type].count(def.id) == 0 &&
                earlier == first_with.end()) {
                printf("note: %s definition %d (id %u): no level of LEVELS/ places it\n",
                       type_names[type], d, static_cast<unsigned>(def.id));
            }
            size_t cells = static_cast<size_t>(def.width) * def.height;
            for (int j = 0; j < def.frames; j++) {
                for (size_t c = 0; c < cells; c++) {
                    Uint16 v = def.frame[j][c];
                    // The empty marker is sorted out before the range test, so an empty cell is
                    // neither reported as past the blocks nor used as an index into named.
                    if (v == style_empty_cell) {
                        continue;
                    }
                    if (v >= s.blocks[type]) {
                        // Cells are stored row by row, so the place is printed as column, then
                        // row: with width 3, cell 7 is (1, 2). The width cannot be 0 in this
                        // division, since a zero width gives no cells to loop over.
                        printf("%s definition %d (id %u) frame %d cell (%zu, %zu): block %u, past "
                               "the %d blocks of the type; it draws nothing\n",
                               type_names[type], d, static_cast<unsigned>(def.id), j, c % def.width,
                               c / def.width, static_cast<unsigned>(v), s.blocks[type]);
                        found++;
                    } else {
                        named[v] = true;
                    }
                }
            }
        }
        std::string unused;
        int unused_count = 0;
        for (size_t k = 0; k < named.size(); k++) {
            if (!named[k]) {
                // The counter doubles as the test for the separator: a space before the first
                // number and a comma before the later ones, giving for example " 3, 7".
                unused += (unused_count++ == 0 ? " " : ", ") + std::to_string(k);
            }
        }
        if (unused_count > 0) {
            printf("note: %s: %d blocks no frame names:%s\n", type_names[type], unused_count,
                   unused.c_str());
        }
    }
    const std::vector<Uint8> &pal = files.bytes[style_pack_palette];
    for (size_t i = 0; i < pal.size() && i < 624; i++) {
        // Component i belongs to entry i / 3, so byte 7 is in entry 2. The entry counts from 0
        // within the file; show_palette prints the same number after "colour", and the index 32
        // higher.
        if (pal[i] > 63) {
            printf("note: palette entry %zu: component %u is beyond 63\n", i / 3,
                   static_cast<unsigned>(pal[i]));
        }
    }
    return found > 0 ? 1 : 0;
}

static std::string hex_row(const Uint8 *data, size_t size) {
    std::string out;
    // Room for a space, two digits and the terminating zero. The first byte goes without the
    // space, so a row neither starts nor ends with one.
    char two[4];
    for (size_t i = 0; i < size; i++) {
        snprintf(two, sizeof two, "%s%02x", i == 0 ? "" : " ", data[i]);
        out += two;
    }
    return out;
}

// Appends one line for each group of three bytes among the first 624, that is up to 208 colours
// with the indexes 32 to 239. Bytes after them follow in hex, so that a difference there shows in
// a diff as well.
static void show_palette(const std::vector<Uint8> &pal, std::string *text) {
    char line[64];
    for (size_t i = 0; i < pal.size() && i < 624; i += 3) {
        snprintf(line, sizeof line, "colour %zu (index %zu):", i / 3, 32 + i / 3);
        *text += line;
        // The second bound is for a file whose length is not a multiple of 3: its last colour is
        // printed with the one or two components it has.
        for (size_t k = i; k < i + 3 && k < pal.size(); k++) {
            *text += " " + std::to_string(pal[k]);
        }
        *text += "\n";
    }
    if (pal.size() > 624) {
        *text += "beyond the palette: " + hex_row(pal.data() + 624, pal.size() - 624) + "\n";
    }
}

// Appends the line of one definition. Both show N and show FILE use it, so a record reads the same
// either way; show FILE passes an empty type, because an object file's bytes do not say which type
// they are.
static void show_definition_record(const style_object_struct &def, int d, const char *type,
                                   std::string *text) {
    char line[160];
    snprintf(line, sizeof line,
             "%s definition %d: id %u width %u height %u frames %u frl %u unknown %u %u %u %u\n",
             type, d, static_cast<unsigned>(def.id), static_cast<unsigned>(def.width),
             static_cast<unsigned>(def.height), static_cast<unsigned>(def.frames),
             static_cast<unsigned>(def.frl), static_cast<unsigned>(def.unknown[0]),
             static_cast<unsigned>(def.unknown[1]), static_cast<unsigned>(def.unknown[2]),
             static_cast<unsigned>(def.unknown[3]));
    *text += line;
}

// Replaces text with the style in readable form. The palette comes first and needs no parsing, so
// it is shown even when the other files do not load; that case ends the text with a line saying so
// and is not reported as a failure.
void style_tool_show_text(const style_files_struct &files, std::string *text) {
    text->clear();
    show_palette(files.bytes[style_pack_palette], text);
    loaded_struct loaded;
    if (!parse_files(files, &loaded)) {
        *text += "the object, frame-list or block files do not load\n";
        return;
    }
    for (int type = 0; type < 2; type++) {
        const style_struct &s = loaded.style;
        *text += std::string(type_names[type]) + ": " + std::to_string(s.objects[type]) +
                 " definitions, " + std::to_string(s.blocks[type]) + " blocks\n";
        for (int d = 0; d < s.objects[type]; d++) {
            const style_object_struct &def = s.object[type][d];
            show_definition_record(def, d, type_names[type], text);
            for (int j = 0; j < def.frames; j++) {
                *text += "  frame " + std::to_string(j) + "\n";
                for (int r = 0; r < def.height; r++) {
                    *text += "   ";
                    for (int c = 0; c < def.width; c++) {
                        // The frame is one array in row order: with width 4, row 2 and column 1 is
                        // cell 9. An empty cell prints as a dot to stand apart from block 0.
                        Uint16 v = def.frame[j][r * def.width + c];
                        *text += v == style_empty_cell ? " ." : " " + std::to_string(v);
                    }
                    *text += "\n";
                }
            }
        }
    }
}

static int show_style(int n) {
    style_files_struct files;
    if (style_tool_read(n, &files) != 0) {
        return 1;
    }
    std::string text;
    style_tool_show_text(files, &text);
    return tool_output_write(text);
}

// One style file as text lines, by the end of its name (as git's temporary
// copies keep it): a palette's colours, an object file's records, a block
// file's blocks as pixel rows, anything else 16 bytes a line in hex.
static int show_file(const char *path) {
    std::vector<Uint8> bytes;
    // The kind of file is not yet known, so one limit serves for all of them.
    if (binary_load_reported(&bytes, cmp_stream_file_limit, __FILE__, __LINE__, path) != 0) {
        return 1;
    }
    size_t length = strlen(path);
    // A path shorter than 4 characters gets an empty extension, which matches none of the kinds
    // and ends in the plain hex form.
    const char *extension = length >= 4 ? path + length - 4 : "";
    // The path is not shown: git's temporary copy of the old file has another.
    const char *kind = strcasecmp(extension, ".PAL") == 0   ? "palette file"
                       : strcasecmp(extension, ".OBJ") == 0 ? "object file"
                       : strcasecmp(extension, ".BLK") == 0 ? "block file"
                       : strcasecmp(extension, ".FRL") == 0 ? "frame-list file"
                                                            : "file";
    std::string text = std::string(kind) + ", " + std::to_string(bytes.size()) + " bytes\n";
    if (strcasecmp(extension, ".PAL") == 0) {
        show_palette(bytes, &text);
    } else if (strcasecmp(extension, ".OBJ") == 0) {
        // A record is 15 bytes: four 16-bit values, three single bytes for width, height and
        // frames, and two more 16-bit values. The division rounds down, so a file of 32 bytes
        // shows 2 records and the 2 bytes left over in hex.
        size_t records = bytes.size() / 15;
        for (size_t d = 0; d < records; d++) {
            // Only the record: the frames are in the frame-list file.
            std::vector<Uint8> one(bytes.begin() + d * 15, bytes.begin() + d * 15 + 15);
            style_object_struct def = {};
            binary_reader_struct reader = binary_reader(one);
            // The reader moves forward with each call, so these calls must stay in the order of
            // the fields in the file. The four unknown values are not adjacent there, although
            // they are printed side by side.
            binary_read_u16(&reader, &def.id);
            binary_read_u16(&reader, &def.unknown[0]);
            binary_read_u16(&reader, &def.frl);
            binary_read_u16(&reader, &def.unknown[1]);
            binary_read_u8(&reader, &def.width);
            binary_read_u8(&reader, &def.height);
            binary_read_u8(&reader, &def.frames);
            binary_read_u16(&reader, &def.unknown[2]);
            binary_read_u16(&reader, &def.unknown[3]);
            show_definition_record(def, static_cast<int>(d), "", &text);
        }
        if (records * 15 < bytes.size()) {
            text += "beyond the last record: " +
                    hex_row(bytes.data() + records * 15, bytes.size() - records * 15) + "\n";
        }
    } else if (strcasecmp(extension, ".BLK") == 0) {
        size_t records = bytes.size() / 16;
        for (size_t k = 0; k < records; k++) {
            style_block block;
            for (size_t p = 0; p < 4; p++) {
                for (size_t m = 0; m < 4; m++) {
                    // The file holds a block as four runs of 4 bytes, and run p has the pixels p,
                    // p + 4, p + 8 and p + 12. Byte 1 of a block (p 0, m 1) is thus pixel 4, and
                    // byte 4 (p 1, m 0) is pixel 1. Afterwards the block is in reading order and
                    // prints as two rows of 8 pixels.
                    block[4 * m + p] = bytes[k * 16 + 4 * p + m];
                }
            }
            text += "block " + std::to_string(k) + ": " + hex_row(block, 8) + " / " +
                    hex_row(block + 8, 8) + "\n";
        }
        if (records * 16 < bytes.size()) {
            text += "beyond the last record: " +
                    hex_row(bytes.data() + records * 16, bytes.size() - records * 16) + "\n";
        }
    } else {
        for (size_t i = 0; i < bytes.size(); i += 16) {
            char offset[24];
            snprintf(offset, sizeof offset, "%06zx:", i);
            // The last line takes what is left: for 20 bytes the second line starts at offset
            // 000010 and has 4 bytes.
            text += std::string(offset) + " " +
                    hex_row(bytes.data() + i, bytes.size() - i < 16 ? bytes.size() - i : 16) + "\n";
        }
    }
    return tool_output_write(text);
}

// Returns the exit status of the program. Options and operands are gathered in one pass, so they
// may be mixed in any order; how many operands there must be and which one is the number depends
// on the command and is tested afterwards.
int style_tool_main(int argc, char **argv) {
    int exit_status = 0;
    const char *command = tool_arguments_command(&tool, &argc, argv, &exit_status);
    if (command == nullptr) {
        return exit_status;
    }
    style_pack_options_struct options = {false, -1};
    std::vector<const char *> operands;
    for (int i = 2; i < argc; i++) {
        // The two options are recognised for import alone. With another command they fall through
        // to tool_arguments_operand like any other argument.
        if (strcmp(command, "import") == 0 && strcmp(argv[i], "--nearest") == 0) {
            options.nearest = true;
        } else if (strcmp(command, "import") == 0 && strcmp(argv[i], "--fill") == 0) {
            // A fill that is no longer -1 means the option was given before, and a second one is
            // refused even with the same value. The test for a following argument has to come
            // before argv[i + 1] is read.
            if (options.fill >= 0 || i + 1 >= argc ||
                !tool_arguments_number(argv[i + 1], 255, &options.fill)) {
                return tool_arguments_refuse(
                    &tool, "--fill takes one palette index from 0 to 255, once", "");
            }
            // Steps over the index, which would otherwise be taken for an operand.
            i++;
        } else if (!tool_arguments_operand(&tool, argv[i], &operands, &exit_status)) {
            return exit_status;
        }
    }
    int n = 0;
    if (strcmp(command, "export") == 0 || strcmp(command, "import") == 0) {
        // The second letter is enough to tell the two apart, as the command is known to be
        // "export" or "import" here.
        bool exporting = command[1] == 'x';
        if (operands.size() != 2) {
            return tool_arguments_refuse(
                &tool, exporting ? "export takes N and DIR" : "import takes DIR and N", "");
        }
        const char *number = operands[exporting ? 0 : 1];
        if (!tool_arguments_number(number, INT_MAX, &n)) {
            return tool_arguments_refuse(&tool, "N is a decimal number, not ", number);
        }
        return exporting ? export_style(n, operands[1]) : import_style(operands[0], n, options);
    }
    if (strcmp(command, "check") == 0 || strcmp(command, "show") == 0) {
        if (operands.size() != 1) {
            return tool_arguments_refuse(&tool, command, " takes one N");
        }
        // Not a number is no error yet: for show it means a file name, while check refuses it. A
        // file whose name is a plain number can be shown by writing it with a directory, such as
        // "./12".
        bool numbered = tool_arguments_number(operands[0], INT_MAX, &n);
        if (strcmp(command, "check") == 0) {
            return numbered
                       ? check_style(n)
                       : tool_arguments_refuse(&tool, "N is a decimal number, not ", operands[0]);
        }
        // The text on standard output, every line about the files on standard error.
        tool_output_begin();
        int status = numbered ? show_style(n) : show_file(operands[0]);
        // Comes after the command has finished and before the return, so that every
        // tool_output_begin has its end whether the command succeeded or failed.
        tool_output_end();
        return status;
    }
    return tool_arguments_refuse(&tool, "unknown command ", command);
}
