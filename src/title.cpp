// The window's title, one text made from the editor's state.
#include "title.h"

#include "commit.h"

#include <cstdio>
#include <string>

// Builds the window's title by appending to one string, in a fixed order, a part for each field of
// the state that applies. Text fields count as absent when null or empty, and see_messages is
// reused as the pointer to the reasons behind several parts. The result is copied into the
// caller's buffer only at the end, so in a small buffer the last parts, the message first, are the
// ones cut.
void title_format(const title_state_struct *state, char *text, size_t size) {
    std::string title = "quorvedit: level " + std::to_string(state->level_number);
    if (state->new_level) {
        title += ", new";
    }
    if (state->not_loaded) {
        title += ", did not load (saving is off)";
    }
    if (state->recovered) {
        title += ", opened from its recovery copy";
    }
    if (state->unsaved) {
        title += ", unsaved edits";
    }
    if (state->last_save == title_save_done) {
        char time[32];
        // Two digits each, so 9, 5 and 3 give 09:05:03.
        snprintf(time, sizeof time, "%02d:%02d:%02d", state->saved_hour, state->saved_minute,
                 state->saved_second);
        // With edits made since the save the title reads ", unsaved edits, last saved at
        // 09:05:03"; without them, just ", saved at 09:05:03".
        title += std::string(state->unsaved ? ", last saved at " : ", saved at ") + time;
    } else if (state->last_save == title_save_failed) {
        title += ", save failed";
        // The null test has to come first, as the second test reads the string.
        if (state->see_messages != nullptr && state->see_messages[0] != '\0') {
            title += std::string(": ") + state->see_messages;
        }
    }
    if (state->recovery_waiting) {
        // The command that opens it names the data folder: too long for a
        // title, it is on the messages page.
        title += ", a newer recovery copy exists";
        if (state->see_messages != nullptr && state->see_messages[0] != '\0') {
            title += std::string(" (") + state->see_messages + ")";
        }
    }
    if (state->scale != 1) {
        title += ", scale " + std::to_string(state->scale);
    }
    if (state->zoom > 1) {
        title += ", zoom 1/" + std::to_string(state->zoom);
    }
    if (state->missing != nullptr && state->missing[0] != '\0') {
        title += std::string(", missing ") + state->missing;
    }
    if (state->journal_left) {
        title += std::string(", LEVELS/") + commit_journal_name + " left unread";
    }
    if (state->not_loaded_parts != nullptr && state->not_loaded_parts[0] != '\0') {
        title += std::string(", ") + state->not_loaded_parts + " did not load";
        if (state->see_messages != nullptr && state->see_messages[0] != '\0') {
            title += std::string(": ") + state->see_messages;
        }
    }
    if (state->aids != nullptr && state->aids[0] != '\0') {
        title += std::string(", showing ") + state->aids;
    }
    if (state->object_name != nullptr && state->object_name[0] != '\0') {
        title += std::string(", ") + state->object_name;
    }
    if (state->message != nullptr && state->message[0] != '\0') {
        title += std::string(" - ") + state->message;
    }
    // The title goes through "%s" because a message or name in it may hold a percent sign, which
    // must not be read as a format. At most size - 1 characters are kept, then the ending null.
    snprintf(text, size, "%s", title.c_str());
}
