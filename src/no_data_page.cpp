// The page of a folder without game data: what it lacks, how to get some.
#include "no_data_page.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "builtin_font.h"
#include "graphics.h"
#include "keys.h"
#include "level.h"
#include "level_folder.h"
#include "platform.h"
#include "quorvedit_version.h"
#include "screen.h"

namespace {

// What the page shows, kept from opening to closing. no_data_page_open fills all three fields and
// no_data_page_draw reads only the folder and the list from here, so a folder changed while the
// page is up shows its new state only after the next opening. colours holds what
// no_data_page_close needs to give the earlier colours back.
struct no_data_page_struct {
    std::string folder;
    std::vector<std::string> missing;
    text_page_saved_struct colours;
};

no_data_page_struct page;

const int page_x = 32;

// stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
// examined counts as absent, and st is read only after stat has succeeded.
bool is_directory(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool no_data_page_needed(void) {
    std::vector<int> numbers;
    level_folder_numbers("", &numbers);
    return numbers.empty();
}

// Each of the three folders adds at most one entry, for itself or for what it lacks inside, so the
// list never has more than three. Paths are relative, so the answer depends on the working
// directory at the time of the call.
std::vector<std::string> no_data_page_missing(void) {
    std::vector<std::string> missing;
    if (!is_directory("LEVELS")) {
        missing.push_back("LEVELS/ (the folder of the level files)");
    } else if (no_data_page_needed()) {
        char first[level_name_size];
        level_file_name(first, 0);
        missing.push_back(std::string("a level file in LEVELS/ (") + first + " and on)");
    }
    if (!is_directory("STYLES")) {
        missing.push_back("STYLES/ (the styles that draw the objects)");
    }
    if (!is_directory("GRAPHICS")) {
        missing.push_back("GRAPHICS/ (the tribes and the font)");
    } else {
        const std::string font = graphics_font_name;
        // The font needs both files; when either is absent the one entry names the pair.
        if (!is_file(font + graphics_size_extension) || !is_file(font + graphics_frame_extension)) {
            missing.push_back(font + graphics_size_extension + " and " + font +
                              graphics_frame_extension + " (the font)");
        }
    }
    return missing;
}

std::vector<std::string> no_data_page_lines(const std::string &folder,
                                            const std::vector<std::string> &missing) {
    std::vector<std::string> lines;
    lines.push_back("This folder holds no game data to edit:");
    // The end of a long path tells folders apart best.
    const size_t room = 90;
    // A cut folder is exactly room characters long with its dots: for 100 characters substr starts
    // at 13 and keeps 87, and "..." makes 90. The two leading blanks also tell no_data_page_draw
    // that this is not a heading.
    lines.push_back(
        "  " + (folder.size() <= room ? folder : "..." + folder.substr(folder.size() - room + 3)));
    lines.push_back("");
    lines.push_back("It lacks:");
    for (const std::string &part : missing) {
        lines.push_back("  " + part);
    }
    lines.push_back("");
    lines.push_back("The editor works in a game's data folder, the one that holds LEVELS/,");
    lines.push_back(platform_text("STYLES/ and GRAPHICS/: start it there, or name it with",
                                  "STYLES/ and GRAPHICS/: load yours into the page with"));
    lines.push_back(
        platform_text("  quorvedit --data DIR N          (level N of the folder DIR)",
                      "  Open folder (above the picture), or drop the folder on the picture"));
    lines.push_back("");
    lines.push_back("To try it on sample data of its own (made by the editor, not the game's):");
    lines.push_back(platform_text(
        "  quorvedit --start, then S       (writes the sample and opens it)",
        "  S on the start screen           (the page without ?open= in its address)"));
    lines.push_back(
        platform_text("  quorvedit-sample DIR            (writes it into DIR)",
                      "  S, then Download changes        (the sample's files as a zip)"));
    return lines;
}

void no_data_page_open(void) {
    std::vector<char> cwd(PATH_MAX + 1);
    // When getcwd fails the page still opens, with words in place of the path. The string copies
    // the buffer, which ends with this function.
    page.folder = getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : "this folder";
    page.missing = no_data_page_missing();
    text_page_use_colours(&page.colours);
}

void no_data_page_close(void) {
    text_page_restore(&page.colours);
}

bool no_data_page_scrolls(void) {
    return false;
}

int no_data_page_event(const SDL_Event *ev) {
    if (ev->type != SDL_KEYDOWN) {
        return mode_stay;
    }
    // Set before the key is looked up, so a key without a command redraws too.
    mode_redraw[editor_mode_no_data] = true;
    const int command = keys_lookup(editor_mode_no_data, ev->key.keysym.sym, ev->key.keysym.mod);
    switch (command) {
    case keys_command_no_data_view:
        return mode_leave;
    case keys_command_no_data_help:
        return editor_mode_help;
    case keys_command_no_data_quit:
        // Only raises the flag; the mode itself stays as it is.
        editor.quit = true;
        break;
    default:
        return keys_unhandled(command);
    }
    return mode_stay;
}

void no_data_page_draw(const frame_state_struct *frame, damage_struct *damage) {
    (void)frame;
    SDL_Surface *dest = display_surface;
    // Without a surface the redraw flag is left set, so the page is still drawn once there is one.
    if (dest == nullptr || !mode_redraw[editor_mode_no_data]) {
        return;
    }
    mode_redraw[editor_mode_no_data] = false;
    damage_whole(damage);
    text_page_fill(dest, 0, 0, dest->w, dest->h, text_page_background);
    builtin_font_blit_scaled(dest, page_x, 24, text_page_accent, 3, "quorvedit");
    const std::string version = std::string("version ") + QUORVEDIT_VERSION + ", level editor";
    // Starts 12 pixels right of the title: its 9 characters at scale 3 take 27 advances.
    builtin_font_blit(dest, page_x + 9 * builtin_font_advance * 3 + 12, 40, text_page_dim,
                      version.c_str());
    const std::vector<std::string> lines = no_data_page_lines(page.folder, page.missing);
    int y = 84;
    for (const std::string &line : lines) {
        // The empty test must come first, as a blank line has no first character to look at; blank
        // lines still move y down.
        const bool heading = !line.empty() && line[0] != ' ';
        builtin_font_blit(dest, page_x, y, heading ? text_page_text : text_page_mark, line.c_str());
        // With three missing parts there are 15 lines, the last starting 14 steps below 84.
        // Nothing here stops them at the key line at 440, so added lines or a taller step must
        // leave room for it.
        y += builtin_font_line_height + 3;
    }
    builtin_font_blit(dest, page_x, 440, text_page_text,
                      keys_foot_line(editor_mode_no_data, 0).c_str());
}
