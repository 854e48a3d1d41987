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
#include <vector>

#include "binary.h"
#include "level.h"
#include "level_check.h"
#include "level_text.h"
#include "version.h"

static const char *const usage_line =
    "usage: quorvedit-level export LEVEL [-o FILE] | import FILE LEVEL | show FILE | check "
    "LEVEL\n";

static const char *const help_text =
    "Works on level LEVEL (a decimal number) of the game data in the current\n"
    "directory, as the editor does: LEVELS/LEVELnnn.DAT and the object files\n"
    "LEVELS/TEMPnnn.OBS and LEVELS/PERMnnn.OBS that its header names.\n"
    "\n"
    "  export LEVEL [-o FILE]  the level's three files as JSON, to FILE or standard\n"
    "                          output: the header fields by name, both object lists\n"
    "                          one object per line, and any other bytes in hex\n"
    "  import FILE LEVEL       writes the three files that the JSON document FILE\n"
    "                          describes, byte for byte, as one safe save with .bak\n"
    "                          backups; a faulty document is refused with one line\n"
    "                          naming the place, and nothing is written\n"
    "  show FILE               one level or object file as text (for git diff)\n"
    "  show LEVEL              the level's three files as text, each after its name\n"
    "  check LEVEL             lists undefined ids, objects outside the level,\n"
    "                          duplicate objects, counters that disagree with the\n"
    "                          permanent objects and object files shared with\n"
    "                          another level\n"
    "  --help, --version       this text, the version and the license\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read or written, a\n"
    "document is refused or check found something; 2 for wrong arguments and\n"
    "when check cannot read the level or its style.\n";

static int usage_error(const char *reason, const char *argument) {
    printf("quorvedit-level: %s%s\n", reason, argument);
    fputs(usage_line, stdout);
    return 2;
}

// Whole decimal numbers only: "12abc" or "" is a mistake, not level 12 or 0.
static bool parse_level_number(const char *text, int *n) {
    if (text[0] < '0' || text[0] > '9') {
        return false;
    }
    char *end = nullptr;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > INT_MAX) {
        return false;
    }
    *n = static_cast<int>(value);
    return true;
}

// Only a regular file is read; a FIFO or a device is refused without a wait.
static int read_file(const char *path, size_t limit, std::vector<Uint8> *contents) {
    return binary_load_reported(contents, limit, __FILE__, __LINE__, path) == 0 ? 0 : -1;
}

static int write_standard_output(const std::string &text) {
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
        return 1;
    }
    return 0;
}

static int export_level(int n, const char *out_path) {
    // Read as every tool reads a level: under its lock, after the recovery
    // of an interrupted save, never a mix of old and new files.
    std::vector<Uint8> files[3];
    if (level_read_files("", n, files) != 0) {
        return 1;
    }
    std::string json;
    level_text_export(files, &json);
    if (out_path == nullptr) {
        return write_standard_output(json);
    }
    if (binary_save_file(out_path, std::vector<Uint8>(json.begin(), json.end())) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, out_path);
        return 1;
    }
    return 0;
}

static int import_level(const char *path, int n) {
    std::vector<Uint8> document;
    if (read_file(path, level_text_limit, &document) != 0) {
        return 1;
    }
    std::vector<Uint8> files[3];
    std::string problem;
    if (level_text_import(reinterpret_cast<const char *>(document.data()), document.size(), files,
                          &problem) != 0) {
        printf("%s: %s\n", path, problem.c_str());
        return 1;
    }
    if (level_commit("", n, level_text_objects_number(files[0], 1),
                     level_text_objects_number(files[0], 0), files, level_commit_backups) != 0) {
        return 1;
    }
    return 0;
}

// Level n's three files, each as show_file shows one, after a line with its
// name, read through the one load as export reads them.
static int show_level(int n) {
    std::vector<Uint8> files[3];
    if (level_read_files("", n, files) != 0) {
        return 1;
    }
    char names[3][level_name_size];
    level_file_name(names[0], n);
    level_objects_file_name(names[1], 1, level_text_objects_number(files[0], 1));
    level_objects_file_name(names[2], 0, level_text_objects_number(files[0], 0));
    std::string text;
    for (int i = 0; i < 3; i++) {
        std::string one;
        level_text_show(i == 0 ? level_text_level_file : level_text_objects_file, files[i], &one);
        text += names[i] + std::string("\n") + one;
    }
    return write_standard_output(text);
}

static int show_file(const char *path) {
    std::vector<Uint8> bytes;
    size_t limit = std::max(level_file_limit, level_objects_file_limit);
    if (read_file(path, limit, &bytes) != 0) {
        return 1;
    }
    std::string text;
    level_text_show(level_text_kind(path, bytes.size()), bytes, &text);
    return write_standard_output(text);
}

int level_tool_main(int argc, char **argv) {
    if (version_answer(argc, argv, "quorvedit-level", usage_line, help_text)) {
        return 0;
    }
    if (argc < 2) {
        return usage_error("a command is needed", "");
    }
    const char *command = argv[1];
    const char *out_path = nullptr;
    std::vector<const char *> operands;
    for (int i = 2; i < argc; i++) {
        if (strcmp(command, "export") == 0 && strcmp(argv[i], "-o") == 0) {
            if (out_path != nullptr || i + 1 >= argc) {
                return usage_error("-o takes one FILE, once", "");
            }
            out_path = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usage_error("unknown option ", argv[i]);
        } else {
            operands.push_back(argv[i]);
        }
    }
    int n = 0;
    const bool export_command = strcmp(command, "export") == 0;
    const bool check_command = strcmp(command, "check") == 0;
    if (export_command || check_command) {
        if (operands.size() != 1) {
            return usage_error(command, " takes one LEVEL");
        }
        if (!parse_level_number(operands[0], &n)) {
            return usage_error("LEVEL is a decimal number, not ", operands[0]);
        }
        return export_command ? export_level(n, out_path) : level_check(n);
    }
    if (strcmp(command, "import") == 0) {
        if (operands.size() != 2) {
            return usage_error("import takes FILE and LEVEL", "");
        }
        if (!parse_level_number(operands[1], &n)) {
            return usage_error("LEVEL is a decimal number, not ", operands[1]);
        }
        return import_level(operands[0], n);
    }
    if (strcmp(command, "show") == 0) {
        if (operands.size() != 1) {
            return usage_error("show takes one FILE", "");
        }
        // A whole decimal number is a level, any other operand a file (./12
        // names a file called 12).
        return parse_level_number(operands[0], &n) ? show_level(n) : show_file(operands[0]);
    }
    return usage_error("unknown command ", command);
}
