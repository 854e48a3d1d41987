// What the browser build takes from libraries and system calls it cannot
// have: zlib's CRC-32, inih's stream parser, renameat2, and the spawning of
// programs (which fails), each as the desktop's version behaves there.
#include <cstdio>

#include <zlib.h>

uLong crc32_z(uLong crc, const Bytef *data, size_t size) {
    if (data == Z_NULL) {
        return 0;
    }
    static unsigned long table[256];
    if (table[1] == 0) {
        for (unsigned long n = 0; n < 256; n++) {
            unsigned long c = n;
            for (int k = 0; k < 8; k++) {
                c = (c & 1) != 0 ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
    }
    unsigned long c = (crc & 0xFFFFFFFFUL) ^ 0xFFFFFFFFUL;
    for (size_t i = 0; i < size; i++) {
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFUL;
}

uLong crc32(uLong crc, const Bytef *data, uInt size) {
    return crc32_z(crc, data, size);
}

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <SDL.h>
#include <spawn.h>
#include <sys/stat.h>

#include <ini.h>
#include <web_compat.h>

// SDL 1.2's fill of an 8-bit surface: the rectangle clipped to the
// surface's clip rectangle, each pixel set to the colour's low byte; the
// whole clip rectangle for a null rect. (The browser's header makes rect
// const, so the clipped rectangle is not written back as SDL 1.2 does; the
// editor's callers never read it.)
extern "C" int web_fill_rect(SDL_Surface *dst, const SDL_Rect *rect, Uint32 colour) {
    if (dst == nullptr || dst->pixels == nullptr || dst->format->BytesPerPixel != 1) {
        return -1;
    }
    int left = dst->clip_rect.x > 0 ? dst->clip_rect.x : 0;
    int top = dst->clip_rect.y > 0 ? dst->clip_rect.y : 0;
    int right = std::min(dst->clip_rect.x + dst->clip_rect.w, dst->w);
    int bottom = std::min(dst->clip_rect.y + dst->clip_rect.h, dst->h);
    if (rect != nullptr) {
        left = std::max(left, rect->x);
        top = std::max(top, rect->y);
        right = std::min(right, rect->x + rect->w);
        bottom = std::min(bottom, rect->y + rect->h);
    }
    if (right <= left || bottom <= top) {
        return 0;
    }
    SDL_Rect area = {left, top, right - left, bottom - top};
    Uint8 *row = static_cast<Uint8 *>(dst->pixels) + area.y * dst->pitch + area.x;
    for (int y = 0; y < area.h; y++, row += dst->pitch) {
        memset(row, static_cast<int>(colour & 0xFF), static_cast<size_t>(area.w));
    }
    return 0;
}

// A process in the browser starts with no umask of its own (the C
// library's is 0777, which would leave every new file unreadable); the
// desktop's usual one.
static const int usual_umask = (umask(022), 0);

int renameat2(int, const char *, int, const char *, unsigned int) {
    errno = EINVAL;
    return -1;
}

int posix_spawn_file_actions_addclosefrom_np(void *, int) {
    return ENOSYS;
}

extern "C" int posix_spawnp(pid_t *, const char *, const posix_spawn_file_actions_t *,
                            const posix_spawnattr_t *, char *const[], char *const[]) {
    return ENOSYS;
}

// inih's defaults: a line of at most 200 bytes, comments at the start of a
// line with ';' or '#', inline comments after whitespace with ';',
// continuation lines, and parsing on after an error.
namespace {

const int max_line = 200;

char *skip_space(char *s) {
    while (*s != '\0' &&
           (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n' || *s == '\f' || *s == '\v')) {
        s++;
    }
    return s;
}

char *trim_end(char *s) {
    char *end = s + strlen(s);
    while (end > s && strchr(" \t\r\n\f\v", end[-1]) != nullptr) {
        *--end = '\0';
    }
    return s;
}

// The first of chars in s, or (for ';') an inline comment after whitespace;
// the end of s when there is none.
char *find_chars_or_comment(char *s, const char *chars) {
    bool was_space = false;
    while (*s != '\0' && (chars == nullptr || strchr(chars, *s) == nullptr) &&
           !(was_space && *s == ';')) {
        was_space = strchr(" \t\r\n\f\v", *s) != nullptr;
        s++;
    }
    return s;
}

} // namespace

extern "C" int ini_parse_stream(ini_reader reader, void *stream, ini_handler handler, void *user) {
    char line[max_line];
    char section[50] = "";
    char prev_name[50] = "";
    int lineno = 0;
    int error = 0;
    while (reader(line, max_line, stream) != nullptr) {
        lineno++;
        char *start = line;
        if (lineno == 1 && static_cast<unsigned char>(start[0]) == 0xEF &&
            static_cast<unsigned char>(start[1]) == 0xBB &&
            static_cast<unsigned char>(start[2]) == 0xBF) {
            start += 3;
        }
        bool indented = start[0] == ' ' || start[0] == '\t';
        start = trim_end(skip_space(start));
        if (*start == ';' || *start == '#' || *start == '\0') {
            continue;
        }
        if (prev_name[0] != '\0' && indented) {
            char *end = find_chars_or_comment(start, nullptr);
            *end = '\0';
            trim_end(start);
            if (handler(user, section, prev_name, start) == 0 && error == 0) {
                error = lineno;
            }
        } else if (*start == '[') {
            char *end = find_chars_or_comment(start + 1, "]");
            if (*end == ']') {
                *end = '\0';
                snprintf(section, sizeof section, "%s", start + 1);
                prev_name[0] = '\0';
            } else if (error == 0) {
                error = lineno;
            }
        } else {
            char *end = find_chars_or_comment(start, "=:");
            if (*end == '=' || *end == ':') {
                *end = '\0';
                char *name = trim_end(start);
                char *value = skip_space(end + 1);
                char *comment = find_chars_or_comment(value, nullptr);
                *comment = '\0';
                trim_end(value);
                snprintf(prev_name, sizeof prev_name, "%s", name);
                if (handler(user, section, name, value) == 0 && error == 0) {
                    error = lineno;
                }
            } else if (error == 0) {
                error = lineno;
            }
        }
    }
    return error;
}
