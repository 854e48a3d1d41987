// The running editor's lines: printed, and kept with the frame that first
// saw them for the window title.
#include "message.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "quote.h"

// Lines printed since the last message_current, not yet dated.
static std::vector<std::string> pending;
// The message shown, and the frame's clock when it was dated.
static std::string shown;
static Uint32 shown_at = 0;

// The run's lines for the messages page, and the end of a line being written.
static std::deque<std::string> kept;
static size_t dropped = 0;
static unsigned long generation = 0;
static std::string unfinished;
// Standard output is the keeping stream: message_print's lines reach the
// page through it.
static bool keeping_output = false;

static void keep_line(const std::string &line) {
    if (kept.size() == message_log_max) {
        kept.pop_front();
        dropped++;
    }
    kept.push_back(line.size() > message_line_max ? line.substr(0, message_line_max) : line);
    generation++;
}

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
    // Names in it come from anyone's files: no byte of them reaches the
    // terminal as a control (the title makes its own of them).
    printf("%s\n", quote_text(line).c_str());
    if (!keeping_output) {
        keep_line(line);
    }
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
    kept.clear();
    dropped = 0;
    generation++;
    unfinished.clear();
}

size_t message_log_count(void) {
    return kept.size();
}

const std::string &message_log_line(size_t index) {
    static const std::string none;
    return index < kept.size() ? kept[index] : none;
}

size_t message_log_dropped(void) {
    return dropped;
}

unsigned long message_log_generation(void) {
    return generation;
}

#if defined(__GLIBC__)
// The descriptor standard output wrote to before it became the keeping stream.
static int through = -1;

static ssize_t write_and_keep(void *cookie, const char *bytes, size_t size) {
    (void)cookie;
    size_t done = 0;
    while (done < size) {
        ssize_t written = write(through, bytes + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A closed output loses what it is sent; the page still keeps it.
            break;
        }
        done += static_cast<size_t>(written);
    }
    // No exception may pass through the C library's stream: a line that
    // cannot be kept (no memory left) is left off the page.
    try {
        for (size_t i = 0; i < size; i++) {
            if (bytes[i] == '\n') {
                keep_line(unfinished);
                unfinished.clear();
            } else if (unfinished.size() < message_line_max) {
                unfinished += bytes[i];
            }
        }
    } catch (...) {
        unfinished.clear();
    }
    return static_cast<ssize_t>(size);
}

int message_keep_standard_output(void) {
    if (keeping_output) {
        return 0;
    }
    fflush(stdout);
    int descriptor = fileno(stdout);
    if (descriptor < 0) {
        return -1;
    }
    cookie_io_functions_t functions = {};
    functions.write = write_and_keep;
    FILE *stream = fopencookie(nullptr, "w", functions);
    if (stream == nullptr) {
        return -1;
    }
    // Each line reaches a file or a pipe as it is printed, even when the
    // editor is stopped by a signal.
    if (setvbuf(stream, nullptr, _IOLBF, BUFSIZ) != 0) {
        fclose(stream);
        return -1;
    }
    through = descriptor;
    // The C library lets a program put a stream of its own in standard
    // output's place; the old one stays open, unused, for its descriptor.
    stdout = stream;
    keeping_output = true;
    return 0;
}
#else
int message_keep_standard_output(void) {
    return -1;
}
#endif
