// The running editor's lines: printed, and kept with the frame that first
// saw them for the window title.
#include "message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

// Lines printed since the last message_current, not yet dated.
static std::vector<std::string> pending;
// The message shown, and the frame's clock when it was dated.
static std::string shown;
static Uint32 shown_at = 0;

// A title has room for only so much; the terminal keeps the whole line.
static const size_t message_length_max = 200;
static const size_t pending_max = 8;

// The line without its "src/module.cpp:LINE" and the blank or tab after it.
static std::string without_place(const std::string &line) {
    if (line.compare(0, 4, "src/") != 0) {
        return line;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return line;
    }
    size_t end = colon + 1;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') {
        end++;
    }
    if (end == colon + 1) {
        return line;
    }
    if (end < line.size() && (line[end] == ' ' || line[end] == '\t')) {
        end++;
    }
    return line.substr(end);
}

void message_print(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        line.resize(static_cast<size_t>(length) + 1);
        vsnprintf(&line[0], line.size(), format, arguments);
        line.resize(static_cast<size_t>(length));
    }
    va_end(arguments);
    printf("%s\n", line.c_str());
    // Only the lines of one frame are shown; a flood between two frames
    // keeps its latest.
    if (pending.size() == pending_max) {
        pending.erase(pending.begin());
    }
    pending.push_back(line);
}

std::string message_current(Uint32 now) {
    if (!pending.empty()) {
        shown.clear();
        for (const std::string &line : pending) {
            std::string part = without_place(line);
            // A window title is one line: a stranger's path may hold any byte.
            for (char &c : part) {
                if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
                    c = ' ';
                }
            }
            if (part.empty()) {
                continue;
            }
            shown += (shown.empty() ? "" : ": ") + part;
        }
        if (shown.size() > message_length_max) {
            shown = shown.substr(0, message_length_max - 3) + "...";
        }
        shown_at = now;
        pending.clear();
    }
    // Unsigned, so that the clock wrapping after 49 days changes nothing.
    if (shown.empty() || now - shown_at >= message_shown_ms) {
        return "";
    }
    return shown;
}

Uint32 message_due(Uint32 now) {
    Uint32 passed = now - shown_at;
    // Gone by now: the title at now showed it no more.
    if (shown.empty() || passed >= message_shown_ms) {
        return message_never;
    }
    return message_shown_ms - passed;
}

void message_reset(void) {
    pending.clear();
    shown.clear();
    shown_at = 0;
}
