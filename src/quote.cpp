// Quoting of names and lines for the terminal, in the manner of git's paths.
#include "quote.h"

#include <cstdio>

// The length of the valid UTF-8 character at text[at] that is no control
// character, or 0.
static size_t printable_at(const std::string &text, size_t at) {
    // The cast keeps bytes from 0x80 up positive where char is signed, so the range tests below
    // hold.
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7f) {
        return 1;
    }
    size_t length = c >= 0xc2 && c <= 0xdf   ? 2
                    : c >= 0xe0 && c <= 0xef ? 3
                    : c >= 0xf0 && c <= 0xf4 ? 4
                                             : 0;
    // Testing the length before any continuation byte is read keeps a character cut off by the end
    // of the text from being read past it.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    // The mask keeps the lead byte's own bits: for e2 82 ac the length is 3, 0x7f >> 3 is 0x0f and
    // code starts at 2, then grows to 0x82 and 0x20ac.
    unsigned long code = c & (0x7f >> length);
    for (size_t i = 1; i < length; i++) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        code = code << 6 | (next & 0x3f);
    }
    // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
    const unsigned long least[5] = {0, 0, 0x80, 0x800, 0x10000};
    // least is indexed by length, so e0 80 80, which decodes to 0, falls below 0x800 and is
    // refused as overlong.
    if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff ||
        code <= 0x9f) {
        return 0;
    }
    return length;
}

static void put_octal(std::string *out, unsigned char c) {
    // A byte is at most 377 in octal, so the backslash, three digits and the terminator take 5 of
    // the 8 bytes.
    char escaped[8];
    snprintf(escaped, sizeof escaped, "\\%03o", c);
    *out += escaped;
}

std::string quote_name(const std::string &name) {
    bool plain = name.size() <= quote_name_max;
    // A length of 0 would leave at where it is, but it also clears plain, which ends the loop.
    for (size_t at = 0; plain && at < name.size();) {
        size_t length = printable_at(name, at);
        plain = length > 0 && name[at] != '"' && name[at] != '\\';
        at += length;
    }
    if (plain) {
        return name;
    }
    std::string out = "\"";
    size_t at = 0;
    // The limit counts bytes taken from name, not bytes written: an escape may add four characters
    // for one byte.
    while (at < name.size() && at < quote_name_max) {
        size_t length = printable_at(name, at);
        unsigned char c = static_cast<unsigned char>(name[at]);
        const char *named = c == '\a'   ? "\\a"
                            : c == '\b' ? "\\b"
                            : c == '\t' ? "\\t"
                            : c == '\n' ? "\\n"
                            : c == '\v' ? "\\v"
                            : c == '\f' ? "\\f"
                            : c == '\r' ? "\\r"
                            : c == '"'  ? "\\\""
                            : c == '\\' ? "\\\\"
                                        : nullptr;
        if (named != nullptr) {
            out += named;
            at++;
        } else if (length > 0 && at + length <= quote_name_max) {
            out.append(name, at, length);
            at += length;
        } else if (length > 0) {
            // A character that would straddle the limit is left out whole: a two-byte one at
            // offset 255 stops the copy there, and "..." follows.
            break;
        } else {
            // Only one byte is consumed, and the next is judged afresh: c2 85 comes out as
            // \302\205.
            put_octal(&out, c);
            at++;
        }
    }
    out += "\"";
    return at < name.size() ? out + "..." : out;
}

std::string quote_text(const std::string &text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        // Quotes and backslashes pass unchanged here, unlike in quote_name, so a backslash in the
        // text looks the same as one that starts an escape.
        size_t length = text[at] == '\t' ? 1 : printable_at(text, at);
        if (length == 0) {
            put_octal(&out, static_cast<unsigned char>(text[at]));
            at++;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}
