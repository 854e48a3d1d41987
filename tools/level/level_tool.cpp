// The command line of quorvedit-level: its arguments, reading the level's
// files and the documents, and where each command's result goes.
#include "level_tool.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "binary.h"
#include "level.h"
#include "level_check.h"
#include "level_folder.h"
#include "level_text.h"
#include "names.h"
#include "tool_arguments.h"
#include "tool_output.h"

// Turns one command line into one operation on a level's three files and returns the exit status.
// level_tool_main collects options and operands, then hands them to one function per command. The
// files travel between these functions as three byte vectors in a fixed order: the level file with
// its header, the temporary objects, the permanent objects. Functions that name the object files
// take type 1 for the temporary and 0 for the permanent ones. import and new gather and test
// everything in memory first and reach the disk through level_commit, while show, and export
// without -o, send their text through tool_output_write, between tool_output_begin and
// tool_output_end.
static const char *const usage_line = "usage: quorvedit-level [-C DIR] export LEVEL [-o FILE] | "
                                      "import FILE LEVEL | show FILE [--style N] | "
                                      "check LEVEL | new LEVEL [--like M]\n";

static const char *const help_text =
    "Works on level LEVEL (a decimal number) of the game data in the current\n"
    "directory (or in DIR with -C DIR or --data DIR, every FILE then relative\n"
    "to DIR, as with git -C), as the editor does: LEVELS/LEVELnnn.DAT and the object files\n"
    "LEVELS/TEMPnnn.OBS and LEVELS/PERMnnn.OBS that its header names.\n"
    "\n"
    "  export LEVEL [-o FILE]  the level's three files as JSON, to FILE or standard\n"
    "                          output: the header fields by name, both object lists\n"
    "                          one object per line, and any other bytes in hex\n"
    "  import FILE LEVEL       writes the three files that the JSON document FILE\n"
    "                          describes, byte for byte, as one safe save with .bak\n"
    "                          backups; a faulty document is refused with one line\n"
    "                          naming the place, and nothing is written; a level\n"
    "                          file that is a symbolic link to anything but a\n"
    "                          level file of LEVELS/ is written through only with\n"
    "                          --follow-outside-links; a header that names another\n"
    "                          level's object files is refused unless\n"
    "                          --share-objects\n"
    "  show FILE [--style N]   one level or object file as text (for git diff); an\n"
    "                          object file's ids get the names of style N's names\n"
    "                          file (STYLES/quorvedit-names-NNN.txt), or of the style\n"
    "                          of the level in LEVELS/ that names the file\n"
    "  show LEVEL [--style N]  the level's three files so, each after its name,\n"
    "                          read as export reads them; ids get the names of\n"
    "                          the level's style, or of style N\n"
    "  check LEVEL             lists undefined ids, objects outside the level,\n"
    "                          duplicate objects, counters that disagree with the\n"
    "                          permanent objects and object files shared with\n"
    "                          another level; ids with their names\n"
    "  new LEVEL [--like M]    writes a new level LEVEL (refused when its level\n"
    "                          file exists) with the header of level M (of the\n"
    "                          folder's first level without --like), empty object\n"
    "                          lists and object file numbers no level names\n"
    "  -C DIR, --data DIR      work in DIR, as if started there\n"
    "  --help, --version       this text, the version and the license\n"
    "\n"
    "export -o, import and new say in one line what they wrote.\n"
    "Exit status: 0 on success; 1 when a file cannot be read or written, a\n"
    "document is refused or check found something; 2 for wrong arguments and\n"
    "when check cannot read the level or its style.\n";

// The name and both texts go together to the shared argument functions, so a refusal anywhere
// below needs only this one address.
static const tool_arguments_struct tool = {"quorvedit-level", usage_line, help_text};

// Ends in ", not " because the refused operand is printed right after it: for the operand abc the
// line closes with "not abc".
static const std::string level_number_rule =
    "LEVEL is a whole number from 0 to " + std::to_string(level_number_max) + ", not ";

// A level number: one whose level file has a name (level_number_max).
static bool parse_level_number(const char *text, int *n) {
    // show also uses the answer to tell a level from a file name, so a false here is not a mistake
    // in every command.
    return tool_arguments_number(text, level_number_max, n);
}

// Only a regular file is read; a FIFO or a device is refused without a wait.
static int read_file(const char *path, size_t limit, std::vector<Uint8> *contents) {
    // Any nonzero result becomes -1. The callers print nothing of their own after it, so the load
    // gets this file and line for its report.
    return binary_load_reported(contents, limit, __FILE__, __LINE__, path) == 0 ? 0 : -1;
}

// Builds the whole JSON document in memory before any of it goes out, so a level that cannot be
// read leaves the output and FILE untouched. A null out_path means standard output.
static int export_level(int n, const char *out_path) {
    // Read as every tool reads a level: under its lock, after the recovery
    // of an interrupted save, never a mix of old and new files.
    std::vector<Uint8> files[3];
    if (level_read_files("", n, files) != 0) {
        return 1;
    }
    std::string json;
    level_text_export(files, &json);
    // No "exported" line follows on this way, since it would end up in the same stream as the JSON
    // and spoil the document.
    if (out_path == nullptr) {
        return tool_output_write(json);
    }
    if (binary_save_file(out_path, std::vector<Uint8>(json.begin(), json.end())) != 0) {
        // Kept before the first printf, which may change errno itself; strerror would then explain
        // the wrong failure.
        int saved = errno;
        printf("%s:%d\t%s\n", __FILE__, __LINE__, out_path);
        printf("%s\n", strerror(saved));
        return 1;
    }
    printf("level %d exported to %s\n", n, out_path);
    return 0;
}

// Whether another level of the folder than n has a header that names the
// object file temp or perm: an import would rewrite that level's objects.
// Says so in a line naming the document (path) and that level.
static bool names_objects_of_another_level(const char *path, int n, Uint16 temp, Uint16 perm) {
    // The object files' numbers are free of the level's own number, so every other level of the
    // folder has to be looked at.
    std::vector<int> numbers;
    level_folder_numbers("", &numbers);
    for (int m : numbers) {
        char level_m[level_name_size];
        level_file_name(level_m, m);
        std::vector<Uint8> bytes;
        // Level n is passed over because naming its own object files again is the normal case. A
        // level file that cannot be loaded is passed over too and does not stop the import.
        if (m == n || binary_load_file(level_m, &bytes, level_file_limit) != 0) {
            continue;
        }
        // Zeroed anew for each level: a short header leaves fields as they were, and values of the
        // level before must not be compared here.
        level_struct other = {};
        level_parse_header(bytes.data(), bytes.size(), &other);
        // Each number is compared only with its own kind, as TEMP005 and PERM005 are different
        // files. With temp 5 and perm 9 to import, a level with temp 9 and perm 5 shares nothing,
        // while one with temp 7 and perm 9 shares PERM009.
        if (other.temp != temp && other.perm != perm) {
            continue;
        }
        // When both numbers match, the line names the temporary file only; one shared file is
        // enough to refuse. The search also ends at the first such level.
        char shared[level_name_size];
        level_objects_file_name(shared, other.temp == temp ? 1 : 0,
                                other.temp == temp ? temp : perm);
        printf("%s: its header names %s, an object file of level %d; nothing was written "
               "(--share-objects writes it)\n",
               path, shared, m);
        return true;
    }
    return false;
}

// Every step that can refuse the document comes before level_commit: reading it, parsing it and
// the test for shared object files. A return of 1 from any of those leaves the level's files as
// they were.
static int import_level(const char *path, int n, bool share_objects) {
    std::vector<Uint8> document;
    if (read_file(path, level_text_limit, &document) != 0) {
        return 1;
    }
    std::vector<Uint8> files[3];
    std::string problem;
    // The size goes along with the pointer because the loaded bytes have no terminating zero. On a
    // refusal problem holds the text that is printed after the document's path.
    if (level_text_import(reinterpret_cast<const char *>(document.data()), document.size(), files,
                          &problem) != 0) {
        printf("%s: %s\n", path, problem.c_str());
        return 1;
    }
    // The object files are chosen by the header inside the document, not by n: importing into
    // level 12 a document whose header names 3 and 4 writes TEMP003 and PERM004.
    Uint16 temp = level_text_objects_number(files[0], 1);
    Uint16 perm = level_text_objects_number(files[0], 0);
    // With --share-objects the test is skipped altogether, so the folder's other levels are not
    // read.
    if (!share_objects && names_objects_of_another_level(path, n, temp, perm)) {
        return 1;
    }
    if (level_commit("", n, temp, perm, files, level_commit_backups) != 0) {
        return 1;
    }
    // Same order as files, so each name stands for the bytes at its index. The object names are
    // worked out from the header, which shows the user files whose numbers may differ from the
    // level's.
    char names[3][level_name_size];
    level_file_name(names[0], n);
    level_objects_file_name(names[1], 1, level_text_objects_number(files[0], 1));
    level_objects_file_name(names[2], 0, level_text_objects_number(files[0], 0));
    printf("%s, %s and %s written from %s\n", names[0], names[1], names[2], path);
    return 0;
}

// The type and number of an object file by the end of its name
// ("PERM021.OBS", in either case, as git's temporary copies keep it); false
// for another name.
static bool objects_file_of(const char *path, int *type, long *number) {
    size_t length = strlen(path);
    // The length is tested first, since path + length - 4 would point before the text for a name
    // shorter than the ending.
    if (length < 4 || strcasecmp(path + length - 4, ".OBS") != 0) {
        return false;
    }
    // Walks back from the dot over the digits. For "x/PERM021.OBS" the length is 13, so digits
    // starts at 9 and stops at 6; the word is then read at 2 and the number is 21.
    size_t digits = length - 4;
    while (digits > 0 && path[digits - 1] >= '0' && path[digits - 1] <= '9') {
        digits--;
    }
    // Four characters must stand before the digits for the word, and there must be one to five
    // digits. "PERM.OBS" fails for want of a digit, "PERM000021.OBS" for having six. Five digits
    // also keep strtol far from overflow.
    if (digits < 4 || length - 4 - digits == 0 || length - 4 - digits > 5) {
        return false;
    }
    const char *word = path + digits - 4;
    *type = strncasecmp(word, "PERM", 4) == 0 ? 0 : strncasecmp(word, "TEMP", 4) == 0 ? 1 : -1;
    *number = strtol(path + digits, nullptr, 10);
    // Five digits can still exceed the header's 16-bit field: 70000 is refused, since no header
    // can name such a file.
    return *type >= 0 && *number <= 65535;
}

// The style whose names an object file's ids get: style (when not -1), or
// that of the first level of LEVELS/ that names the file; -1 for none.
static int names_style_for(int type, long number, int style) {
    // A style given by the user wins without a look at the folder, so it also works for a file
    // that no level names.
    if (style >= 0) {
        return style;
    }
    std::vector<int> levels;
    level_folder_numbers("", &levels);
    for (int m : levels) {
        level_struct other = {};
        level_load(&other, m);
        // The load's success is read from the file name it recorded, and is noted before
        // level_free gives up what the level holds.
        bool read = other.seen.file[0].name[0] != '\0';
        level_free(&other);
        // Type 0 is compared with perm and type 1 with temp. The first match decides, so a file
        // shared by two levels gets the style of the one that comes first in the list.
        if (read && (type == 0 ? other.perm : other.temp) == number) {
            return other.style;
        }
    }
    return -1;
}

// Level n's three files, each as show_file shows one, after a line with its
// name, read through the one load as export reads them; ids get the names of
// style (when not -1) or of the level's own style.
static int show_level(int n, int style) {
    std::vector<Uint8> files[3];
    if (level_read_files("", n, files) != 0) {
        return 1;
    }
    level_struct header = {};
    // The bytes are already in memory, so the header is parsed from them rather than loaded again;
    // it gives the style and both object file numbers.
    level_parse_header(files[0].data(), files[0].size(), &header);
    names_struct named;
    // Names are an extra: when the names file does not load, a null pointer is passed on below and
    // the level is still shown.
    bool with_names = names_load(style >= 0 ? style : header.style, &named) == 0;
    char names[3][level_name_size];
    level_file_name(names[0], n);
    level_objects_file_name(names[1], 1, header.temp);
    level_objects_file_name(names[2], 0, header.perm);
    std::string text;
    // Index 1 is the temporary list, hence type 1 for it alone. The text is gathered in full and
    // written once, after all three parts are made.
    for (int i = 0; i < 3; i++) {
        std::string one;
        level_text_show(i == 0 ? level_text_level_file : level_text_objects_file, files[i], &one,
                        with_names ? &named : nullptr, i == 1 ? 1 : 0);
        text += names[i] + std::string("\n") + one;
    }
    return tool_output_write(text);
}

// Shows a single file chosen by path, which need not lie in LEVELS/, such as a temporary copy made
// by git. Only an object file whose name gives its type and number gets names for its ids.
static int show_file(const char *path, int style) {
    std::vector<Uint8> bytes;
    // What kind of file it is comes out only after loading, from the path and the size, so the
    // larger of both limits has to apply here.
    size_t limit = std::max(level_file_limit, level_objects_file_limit);
    if (read_file(path, limit, &bytes) != 0) {
        return 1;
    }
    std::string text;
    int kind = level_text_kind(path, bytes.size());
    int type = 0;
    long number = 0;
    names_struct named;
    bool with_names = false;
    if (kind == level_text_objects_file && objects_file_of(path, &type, &number)) {
        // A result of -1 means that no style was given and no level names the file; names_load is
        // then not called and the ids stay without names.
        int names_style = names_style_for(type, number, style);
        with_names = names_style >= 0 && names_load(names_style, &named) == 0;
    }
    level_text_show(kind, bytes, &text, with_names ? &named : nullptr, type);
    return tool_output_write(text);
}

// Writes level n, new: the header of level like (or of the folder's first
// level when like is -1), empty lists, free object file numbers.
static int new_level(int n, int like) {
    char level_n[level_name_size];
    level_file_name(level_n, n);
    // Tested before anything is prepared, so that new cannot replace a level that is already
    // there.
    if (level_folder_holds("", level_n)) {
        printf("%s exists already; a new level needs a number of its own\n", level_n);
        return 1;
    }
    // -1 stands for a missing --like. The chosen number is stored back in like, because the
    // closing line names the level the header came from.
    if (like < 0) {
        std::vector<int> levels;
        level_folder_numbers("", &levels);
        if (levels.empty()) {
            printf("LEVELS/ holds no level to take a header from\n");
            return 1;
        }
        like = levels[0];
    }
    level_struct made = {};
    if (level_folder_new("", like, nullptr, &made) != 0) {
        return 1;
    }
    std::vector<Uint8> contents[3];
    level_encode(&made, contents);
    // The first step that writes: until here the new level exists only in made and contents, and a
    // failure above leaves the folder unchanged.
    if (level_commit("", n, made.temp, made.perm, contents, level_commit_backups) != 0) {
        return 1;
    }
    char names_n[3][level_name_size];
    level_objects_file_name(names_n[1], 1, made.temp);
    level_objects_file_name(names_n[2], 0, made.perm);
    printf("%s written with the header of level %d, %s and %s empty\n", level_n, like, names_n[1],
           names_n[2]);
    return 0;
}

// Parses in two passes: the loop reads options and gathers operands, then the command's own block
// tests how many operands there are and what they hold. No level is touched until both are done.
int level_tool_main(int argc, char **argv) {
    int exit_status = 0;
    // A null command means the run is already over, and exit_status holds the result to return.
    const char *command = tool_arguments_command(&tool, &argc, argv, &exit_status);
    if (command == nullptr) {
        return exit_status;
    }
    // Every run starts without it, even one after another in one process.
    level_follow_outside_links(false);
    bool share_objects = false;
    const char *out_path = nullptr;
    int like = -1;
    int style = -1;
    std::vector<const char *> operands;
    // Starts at 2, past the program's name and the command. An option counts only with its own
    // command; --like after show, for example, falls through to tool_arguments_operand.
    for (int i = 2; i < argc; i++) {
        if (strcmp(command, "import") == 0 && strcmp(argv[i], "--share-objects") == 0) {
            share_objects = true;
        } else if (strcmp(command, "import") == 0 &&
                   strcmp(argv[i], "--follow-outside-links") == 0) {
            // Takes effect at once as a setting outside this function, unlike share_objects, which
            // is passed to import_level as an argument.
            level_follow_outside_links(true);
        } else if (strcmp(command, "export") == 0 && strcmp(argv[i], "-o") == 0) {
            // A second -o is refused rather than letting the last one win, and so is an -o with
            // nothing after it.
            if (out_path != nullptr || i + 1 >= argc) {
                return tool_arguments_refuse(&tool, "-o takes one FILE, once", "");
            }
            out_path = argv[++i];
        } else if ((strcmp(command, "new") == 0 && strcmp(argv[i], "--like") == 0) ||
                   (strcmp(command, "show") == 0 && strcmp(argv[i], "--style") == 0)) {
            // Only new and show get here, so the first letter tells them apart: n fills like, s
            // fills style.
            int *target = command[0] == 'n' ? &like : &style;
            // A style number is a header's 16-bit field.
            long max = command[0] == 'n' ? level_number_max : 65535;
            // -1 marks an option not given yet, so the test against 0 finds a repeated one even
            // when its first number was 0. The bound on i is tested before argv[i + 1] is read.
            if (*target >= 0 || i + 1 >= argc || !tool_arguments_number(argv[i + 1], max, target)) {
                return tool_arguments_refuse(&tool, argv[i], " takes one decimal number, once");
            }
            i++;
        } else if (!tool_arguments_operand(&tool, argv[i], &operands, &exit_status)) {
            return exit_status;
        }
    }
    int n = 0;
    const bool export_command = strcmp(command, "export") == 0;
    const bool check_command = strcmp(command, "check") == 0;
    if (export_command || check_command) {
        if (operands.size() != 1) {
            return tool_arguments_refuse(&tool, command, " takes one LEVEL");
        }
        if (!parse_level_number(operands[0], &n)) {
            return tool_arguments_refuse(&tool, level_number_rule.c_str(), operands[0]);
        }
        // Both commands share the operand rule above; check goes its own way here and returns its
        // own status.
        if (!export_command) {
            return level_check(n);
        }
        if (out_path != nullptr) {
            return export_level(n, out_path);
        }
        tool_output_begin();
        // The status is kept in a variable so that tool_output_end runs after a failed export as
        // well.
        int status = export_level(n, nullptr);
        tool_output_end();
        return status;
    }
    if (strcmp(command, "import") == 0) {
        if (operands.size() != 2) {
            return tool_arguments_refuse(&tool, "import takes FILE and LEVEL", "");
        }
        // FILE comes first and LEVEL second, so the number is at index 1; swapped operands are
        // refused here unless the second one happens to be a level number.
        if (!parse_level_number(operands[1], &n)) {
            return tool_arguments_refuse(&tool, level_number_rule.c_str(), operands[1]);
        }
        return import_level(operands[0], n, share_objects);
    }
    if (strcmp(command, "show") == 0) {
        if (operands.size() != 1) {
            return tool_arguments_refuse(&tool, "show takes one FILE", "");
        }
        // A whole decimal number is a level, any other operand a file (./12
        // names a file called 12).
        if (tool_arguments_number(operands[0], INT_MAX, &n) && n > level_number_max) {
            // A number above the limit is refused as a level instead of being looked for as a file
            // of that name.
            return tool_arguments_refuse(&tool, level_number_rule.c_str(), operands[0]);
        }
        tool_output_begin();
        int status = parse_level_number(operands[0], &n) ? show_level(n, style)
                                                         : show_file(operands[0], style);
        tool_output_end();
        return status;
    }
    if (strcmp(command, "new") == 0) {
        if (operands.size() != 1) {
            return tool_arguments_refuse(&tool, "new takes one LEVEL", "");
        }
        if (!parse_level_number(operands[0], &n)) {
            return tool_arguments_refuse(&tool, level_number_rule.c_str(), operands[0]);
        }
        return new_level(n, like);
    }
    // Reached when no block above knew the command; its options and operands have been through the
    // loop by then, so a mistake in those is reported first.
    return tool_arguments_refuse(&tool, "unknown command ", command);
}
