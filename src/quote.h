// Names made harmless for a line on a terminal: a file name, a link's
// target or a journal's entry is shown as it is when it is plain, otherwise
// quoted as git quotes paths, and a long one is cut.
#pragma once

#include <cstddef>
#include <string>

// The most bytes of a name a line shows; the rest is cut, "..." saying so.
const size_t quote_name_max = 256;

// name as it is when every byte of it is printable (text of valid UTF-8
// without control characters, no '"' or '\\') and it is at most
// quote_name_max bytes; otherwise in double quotes, with \a \b \t \n \v \f
// \r \" \\ for those bytes and \ooo (three octal digits) for every other
// control byte, every byte of a C1 control character and every byte that is
// not valid UTF-8, its first quote_name_max bytes only, then "..." after
// the closing quote.
std::string quote_name(const std::string &name);

// text with every control byte but the tab (and every byte that is not
// valid UTF-8 or is part of a C1 control character) as \ooo: a line made of
// the program's own words and names that is safe on a terminal as a whole.
std::string quote_text(const std::string &text);
