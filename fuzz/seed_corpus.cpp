// Writes the seed inputs of every fuzz target from a freshly generated sample
// data directory, in the framing the targets read: length, then bytes, per file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "binary.h"
#include "clipboard.h"
#include "commit.h"
#include "keys.h"
#include "launch.h"
#include "level.h"
#include "level_text.h"
#include "names.h"
#include "preferences.h"
#include "sample.h"
#include "sample_style.h"
#include "style_pack.h"
#include "style_tool.h"

// Adds one frame to the end of input, so successive calls build up the sequence that
// fuzz_next_file takes apart again, in the order of the calls. A file that cannot be read is no
// error here: it becomes the marker for an absent file and the caller is not told.
static void frame_file(std::vector<Uint8> *input, const std::string &path) {
    std::vector<Uint8> contents;
    if (binary_load_file(path.c_str(), &contents) != 0) {
        // An absent file is part of the framing too.
        for (int i = 0; i < 4; i++) {
            // Four bytes of 0xFF make the length 0xFFFFFFFF, which stands for absent. An empty
            // file differs: its length is four zero bytes and it counts as present.
            input->push_back(0xFF);
        }
        return;
    }
    Uint32 length = static_cast<Uint32>(contents.size());
    // The low byte goes first, and the cast keeps just the low eight bits of each shift: a length
    // of 300 (0x12C) is written as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        input->push_back(static_cast<Uint8>(length >> shift));
    }
    input->insert(input->end(), contents.begin(), contents.end());
}

// Frames the files one after another into a single input and saves it under the target's
// directory. The order of files must be the order in which the target takes them, since a frame
// carries no name. Returns -1 only when the seed itself cannot be written; a source file that
// cannot be read still gives a seed, with that file absent.
static int write_seed(const std::string &corpus, const std::string &target, const std::string &name,
                      const std::vector<std::string> &files) {
    std::vector<Uint8> input;
    for (const std::string &file : files) {
        frame_file(&input, file);
    }
    std::string directory = corpus + "/" + target;
    // The result is ignored because the directory often exists from an earlier seed of the same
    // target; if it could not be made, the save below fails and reports it. Only the last part of
    // the path is created, so the corpus directory must exist beforehand.
    mkdir(directory.c_str(), 0777);
    std::string path = directory + "/sample-" + name;
    if (binary_save_file(path.c_str(), input) != 0) {
        printf("cannot write %s\n", path.c_str());
        return -1;
    }
    return 0;
}

// A seed of the JSON form: the document as it stands, without framing.
static int write_document_seed(const std::string &corpus, const std::string &name,
                               const std::vector<Uint8> files[3]) {
    std::string text;
    level_text_export(files, &text);
    std::string directory = corpus + "/level_json";
    mkdir(directory.c_str(), 0777);
    std::string path = directory + "/sample-" + name;
    if (binary_save_file(path.c_str(), std::vector<Uint8>(text.begin(), text.end())) != 0) {
        printf("cannot write %s\n", path.c_str());
        return -1;
    }
    return 0;
}

// A seed of the clipboard: the objects of level n of the working directory
// that pick chooses (type, index), copied with the first of them primary.
template <typename chooser>
static int write_clipboard_seed(const std::string &corpus, const std::string &name, int n,
                                chooser pick) {
    level_struct loaded = {};
    if (level_load(&loaded, n) != 0) {
        printf("cannot load level %d\n", n);
        return -1;
    }
    // clipboard_copy is handed a selection and no level, so the loaded level is put into the
    // global one for the copy. The assignment copies the struct but not its object arrays, which
    // level and loaded then share. Nothing between here and the restore may return early.
    level_struct kept = level;
    level = loaded;
    // A selected_id of -1 means that nothing is picked yet; the first match below replaces it, and
    // later matches only join the members.
    selection_struct selection = {0, -1, {}};
    // Perm objects (type 0) are walked before temp objects (type 1), so a picked perm object
    // becomes the primary one ahead of any temp object. The member indices of each type come out
    // in ascending order.
    for (int t = 0; t < 2; t++) {
        for (int i = 0; i < level.objects[t]; i++) {
            if (pick(t, level.object[t][i])) {
                selection.members[t].push_back(i);
                if (selection.selected_id < 0) {
                    selection.selected_type = t;
                    selection.selected_id = i;
                }
            }
        }
    }
    // Stays -1 when pick matches nothing, so a sample level that lacks the wanted objects makes
    // the whole run fail instead of silently leaving out a seed.
    int result = -1;
    if (selection.selected_id >= 0) {
        clipboard_struct clipboard;
        clipboard_copy(&selection, &clipboard);
        std::vector<Uint8> bytes;
        clipboard_encode(&clipboard, &bytes);
        std::string directory = corpus + "/clipboard";
        mkdir(directory.c_str(), 0777);
        std::string path = directory + "/sample-" + name;
        result = binary_save_file(path.c_str(), bytes);
        if (result != 0) {
            printf("cannot write %s\n", path.c_str());
        }
    } else {
        printf("level %d has none of the objects of seed %s\n", n, name.c_str());
    }
    // The global level must be restored before the free, or it would be left pointing at freed
    // object arrays.
    level = kept;
    level_free(&loaded);
    return result;
}

// A seed of the journal: the records a save of the files would write, the
// journal's own encoding over their real sizes and CRCs; prepared first when
// one of them is a link's, and cut short after cut bytes when cut is not 0.
static int write_journal_seed(const std::string &corpus, const std::string &name,
                              const std::vector<std::string> &files, bool prepared, size_t cut) {
    commit_journal_record_struct record;
    record.state = commit_state_committed;
    for (size_t i = 0; i < files.size(); i++) {
        std::vector<Uint8> contents;
        binary_load_file(files[i].c_str(), &contents);
        commit_journal_entry_struct entry;
        // Index 2 is the perm file in the list main passes. In a prepared journal that entry is
        // the one written in place, while the level and temp files keep the rename kind.
        entry.kind = prepared && i == 2 ? commit_kind_in_place : commit_kind_rename;
        // Keeps what follows the last slash: LEVELS/LEVEL001.DAT becomes LEVEL001.DAT. Without a
        // slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
        entry.name = files[i].substr(files[i].rfind('/') + 1);
        // Only the index varies, which keeps the temporary names distinct within a record and the
        // same from run to run; entry 1 ends in 4242-1-000012345.
        entry.temporary =
            std::string(commit_temporary_prefix) + "4242-" + std::to_string(i) + "-000012345";
        entry.size = static_cast<Uint32>(contents.size());
        entry.crc =
            static_cast<Uint32>(crc32(0L, contents.data(), static_cast<uInt>(contents.size())));
        record.entries.push_back(entry);
    }
    std::vector<Uint8> bytes;
    // The same entries are encoded twice into one buffer, first as a prepared record and then as
    // the committed one, so the state has to be set back before the second call.
    if (prepared) {
        record.state = commit_state_prepared;
        commit_journal_encode(record, &bytes);
        record.state = commit_state_committed;
    }
    commit_journal_encode(record, &bytes);
    // The cut is taken off the end: with 17, the last 17 bytes go. A cut as long as the journal or
    // longer changes nothing, which also keeps the unsigned subtraction from wrapping.
    if (cut != 0 && cut < bytes.size()) {
        bytes.resize(bytes.size() - cut);
    }
    std::string directory = corpus + "/journal";
    mkdir(directory.c_str(), 0777);
    std::string path = directory + "/sample-" + name;
    if (binary_save_file(path.c_str(), bytes) != 0) {
        printf("cannot write %s\n", path.c_str());
        return -1;
    }
    return 0;
}

// A seed of the names file: the names the sample generator gives the
// definitions of its styles, as names_encode writes them, framed.
static int write_names_seeds(const std::string &corpus) {
    std::vector<sample_style_struct> styles;
    sample_style_build(&styles);
    std::string directory = corpus + "/names";
    mkdir(directory.c_str(), 0777);
    // One style that cannot be written marks the whole result as failed, but the seeds of the
    // remaining styles are still written.
    int failed = 0;
    for (const sample_style_struct &sample : styles) {
        names_struct named;
        for (int type = 0; type < 2; type++) {
            for (const sample_definition_struct &definition : sample.definitions[type]) {
                names_set(&named, type, definition.id, definition.name);
            }
        }
        std::vector<Uint8> bytes;
        names_encode(&named, &bytes);
        std::vector<Uint8> input;
        // The same framing as frame_file makes, done by hand because these bytes exist only in
        // memory. The names target reads its input through fuzz_next_file, so it needs the length
        // in front.
        Uint32 length = static_cast<Uint32>(bytes.size());
        for (int shift = 0; shift < 32; shift += 8) {
            input.push_back(static_cast<Uint8>(length >> shift));
        }
        input.insert(input.end(), bytes.begin(), bytes.end());
        std::string path = directory + "/sample-" + sample.name;
        if (binary_save_file(path.c_str(), input) != 0) {
            printf("cannot write %s\n", path.c_str());
            failed = -1;
        }
    }
    return failed;
}

// A seed of the preferences file: what --preferences prints after the
// file text was put in force.
static int write_preferences_seed(const std::string &corpus, const std::string &name,
                                  const std::string &text) {
    preferences_struct in_force;
    preferences_parse(reinterpret_cast<const Uint8 *>(text.data()), text.size(), "seed", &in_force);
    // Applying changes key bindings and commands that live outside in_force, so the text is taken
    // while they are in force and both are reset right after. Without the reset, the settings of
    // one seed would carry over into the next call.
    preferences_apply(&in_force);
    std::string printed = preferences_text(&in_force);
    keys_reset_bindings();
    launch_set_commands({});
    std::string directory = corpus + "/preferences";
    mkdir(directory.c_str(), 0777);
    std::string path = directory + "/printed-" + name;
    // Saved without a length in front, as the preferences target parses its whole input as the
    // file.
    if (binary_save_file(path.c_str(), std::vector<Uint8>(printed.begin(), printed.end())) != 0) {
        printf("cannot write %s\n", path.c_str());
        return -1;
    }
    return 0;
}

// A seed of style.json: the text of style n's export.
static int write_style_text_seed(const std::string &corpus, int n, const std::string &name) {
    style_files_struct files;
    style_pack_folder folder;
    std::string problem;
    // The export runs only if the style could be read; either failure gives the same message.
    if (style_tool_read(n, &files) != 0 || style_pack_export(files, &folder, &problem) != 0) {
        printf("cannot export style %d\n", n);
        return -1;
    }
    std::string directory = corpus + "/style_json";
    mkdir(directory.c_str(), 0777);
    std::string path = directory + "/sample-" + name;
    // Only the text of the exported folder is kept. Its other entries are dropped, as the target
    // reads the text alone and imports it with an empty folder.
    if (binary_save_file(path.c_str(), folder[style_pack_text_name]) != 0) {
        printf("cannot write %s\n", path.c_str());
        return -1;
    }
    return 0;
}

// Fills in a format that must hold exactly one int conversion: LEVELS/LEVEL%03d.DAT with 1 gives
// LEVELS/LEVEL001.DAT. A result over 31 characters would be cut; the longest path built here, such
// as GRAPHICS/TRIBE000.IND, has 21.
static std::string number(const char *format, int n) {
    char text[32];
    snprintf(text, sizeof text, format, n);
    return text;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        printf("usage: seed_corpus CORPUS_DIRECTORY\n");
        return 2;
    }
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        return 1;
    }
    // A relative corpus path is made absolute now, because the chdir below would otherwise make it
    // point into the sample directory. Started in /work, the argument corpus becomes /work/corpus.
    std::string corpus = argv[1][0] == '/' ? argv[1] : std::string(cwd) + "/" + argv[1];
    // mkdtemp replaces the X characters in place, so this must be a writable array. Afterwards it
    // holds the real directory name, which the sample is written to and which becomes the working
    // directory; the relative paths below depend on that order.
    char pattern[] = "/tmp/quorvedit-seeds-XXXXXX";
    if (mkdtemp(pattern) == nullptr || sample_write(pattern) != 0 || chdir(pattern) != 0) {
        printf("cannot generate the sample data\n");
        return 1;
    }
    // Collects results by OR: a failed seed returns a nonzero value that later successes cannot
    // clear, and the remaining seeds are still written.
    int failed = 0;
    for (int n = 0; n < 3; n++) {
        std::vector<Uint8> header;
        std::string level_n = number("LEVELS/LEVEL%03d.DAT", n);
        binary_load_file(level_n.c_str(), &header);
        binary_reader_struct reader = binary_reader(header);
        Uint16 temp = 0;
        Uint16 perm = 0;
        // The level names its object files itself: the two 16-bit numbers from offset 6 are those
        // of the temp and then the perm file. With 4 and 2 there, the level goes with TEMP004.OBS
        // and PERM002.OBS, whatever its own number is.
        binary_seek(&reader, 6);
        binary_read_u16(&reader, &temp);
        binary_read_u16(&reader, &perm);
        failed |= write_seed(
            corpus, "level", number("level%03d", n),
            {level_n, number("LEVELS/TEMP%03d.OBS", temp), number("LEVELS/PERM%03d.OBS", perm)});
        // Level, temp, perm: the same order as the framed seed and as the list of names given to
        // the journal seed.
        std::vector<Uint8> files[3] = {header, {}, {}};
        binary_load_file(number("LEVELS/TEMP%03d.OBS", temp).c_str(), &files[1]);
        binary_load_file(number("LEVELS/PERM%03d.OBS", perm).c_str(), &files[2]);
        failed |= write_document_seed(corpus, number("level%03d", n), files);
        std::vector<std::string> names = {level_n, number("LEVELS/TEMP%03d.OBS", temp),
                                          number("LEVELS/PERM%03d.OBS", perm)};
        failed |= write_journal_seed(corpus, number("level%03d", n), names, false, 0);
        if (n == 1) {
            // A level file linked elsewhere, its perm file hard-linked; and a
            // commit cut short in its second record.
            failed |= write_journal_seed(corpus, "linked-level001", names, true, 0);
            failed |= write_journal_seed(corpus, "cut-level001", names, true, 17);
        }
        if (n == 1) {
            // The odd shapes: a level file ending inside a field, remainders.
            files[0].resize(13);
            // Rounds down to whole 6-byte records and then sets a remainder of 5: 60 bytes become
            // 65. The fill value is used only for bytes that are added. The perm file gets a
            // remainder of 1 in the same way.
            files[1].resize(files[1].size() / 6 * 6 + 5, 0xA5);
            files[2].resize(files[2].size() / 6 * 6 + 1, 0x5A);
            failed |= write_document_seed(corpus, "short-level001", files);
            // The header is whole again, with five bytes after it. The object files keep their
            // remainders from above, so this seed has those as well.
            files[0] = header;
            files[0].insert(files[0].end(), {1, 2, 3, 4, 5});
            failed |= write_document_seed(corpus, "long-level001", files);
        }
    }
    for (int n = 0; n < 2; n++) {
        std::vector<std::string> files;
        // This is the order in which the style target takes its files: palette, then objects,
        // frame list and blocks for temp and for perm, then the animation pair. Swapping two
        // entries would hand each parser the other's bytes.
        for (const char *format :
             {"STYLES/DATA%03d.PAL", "STYLES/TEMP%03d.OBJ", "STYLES/TEMP%03d.FRL",
              "STYLES/TEMP%03d.BLK", "STYLES/PERM%03d.OBJ", "STYLES/PERM%03d.FRL",
              "STYLES/PERM%03d.BLK", "STYLES/OBJEC%03d.IND", "STYLES/OBJEC%03d.CMP"}) {
            files.push_back(number(format, n));
        }
        failed |= write_seed(corpus, "style", number("style%03d", n), files);
        failed |= write_style_text_seed(corpus, n, number("style%03d", n));
        failed |=
            write_seed(corpus, "cmp", number("objec%03d", n),
                       {number("STYLES/OBJEC%03d.IND", n), number("STYLES/OBJEC%03d.CMP", n)});
        failed |=
            write_seed(corpus, "cmp", number("tribe%03d", n),
                       {number("GRAPHICS/TRIBE%03d.IND", n), number("GRAPHICS/TRIBE%03d.CMP", n)});
        // Palette first, then the animation pair, then the panel pair, as the tribe target takes
        // them; without a palette it reads none of the others.
        failed |=
            write_seed(corpus, "tribe", number("tribe%03d", n),
                       {number("GRAPHICS/TRIBE%03d.PAL", n), number("GRAPHICS/TRIBE%03d.IND", n),
                        number("GRAPHICS/TRIBE%03d.CMP", n), number("GRAPHICS/TPANL%03d.DIN", n),
                        number("GRAPHICS/TPANL%03d.DEL", n)});
        failed |=
            write_seed(corpus, "graphics", number("tpanl%03d", n),
                       {number("GRAPHICS/TPANL%03d.DIN", n), number("GRAPHICS/TPANL%03d.DEL", n)});
        // The sample has no raw images; any planar bytes are one, and blocks are planar.
        failed |= write_seed(corpus, "raw", number("temp%03d-blocks", n),
                             {number("STYLES/TEMP%03d.BLK", n)});
    }
    // The village's house, its body and its roof; one crate; everything of a cavern.
    failed |= write_clipboard_seed(corpus, "house000", 0, [](int t, const level_object_struct &o) {
        // Type 1 is the temp objects, so a perm object with the same id is not picked.
        return t == 1 && (o.id == 19 || o.id == 20);
    });
    failed |= write_clipboard_seed(corpus, "crate000", 0, [](int t, const level_object_struct &o) {
        return t == 1 && o.id == 9 && o.x == 700;
    });
    failed |= write_clipboard_seed(corpus, "all001", 1,
                                   [](int, const level_object_struct &) { return true; });
    failed |= write_seed(corpus, "graphics", "font", {"GRAPHICS/FONT.DIN", "GRAPHICS/FONT.DEL"});
    failed |= write_seed(corpus, "raw", "font-frames", {"GRAPHICS/FONT.DEL"});
    failed |= write_names_seeds(corpus);
    failed |= write_preferences_seed(corpus, "defaults", "");
    // The C++ escapes are undone once before the text is parsed: four backslashes reach it as two,
    // and the last word arrives as it\'s. The commands thus hold double quotes, single quotes and
    // a backslash escape.
    failed |= write_preferences_seed(
        corpus, "changed",
        "[keys]\nsave = Ctrl+S, F2\nmove_left = H\nmove_right = J\npalette_close = none\n"
        "[mouse]\nwheel = scroll\nmiddle = pan\n[commands]\n"
        "F5 = dosbox -c \"mount c {data}\" -c \"c:\\\\game.exe {level}\"\n"
        "Ctrl+F6 = './check it' --level {level3} '{data}/LEVELS' \"a;b\" it\\'s\n");
    return failed == 0 ? 0 : 1;
}
