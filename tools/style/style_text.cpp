// style.json written by hand for line diffs and read through nlohmann's
// parser, every value checked and every problem named by its JSON pointer.
#include "style_text.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <vector>

#include "style.h"

using nlohmann::json;

// Turns a style_pack_struct into JSON text and such text back into the struct. style_text_write
// joins strings directly and checks nothing. style_text_read parses under a callback that stops
// bad input early, then walks the tree through read_type, read_definition and read_frame, passing
// along the JSON pointer of each value. The small checkers throw a runtime_error that begins with
// this pointer, and one catch at the end turns it into *problem. The result is built aside and
// assigned last, so a failed read leaves the caller's pack as it was.
const char *const style_text_format = "quorvedit-style 1";

// The order is that of pack.type: index 0 is "perm" and 1 is "temp", for writing and reading
// alike.
static const char *const type_keys[2] = {"perm", "temp"};

// An empty name stands for no file and becomes null, which file_name turns back into an empty
// string. Going through json adds the quotes and escapes.
static std::string name_or_null(const std::string &name) {
    return name.empty() ? "null" : json(name).dump();
}

// read_frame maps null back to style_empty_cell, so the marker's number does not appear in the
// text.
static std::string cell_text(Uint16 v) {
    return v == style_empty_cell ? "null" : std::to_string(v);
}

// Each palette entry and each frame gets a line of its own, so changing one touches one line.
// Separators are put before an item, not after it, because JSON allows no comma after the last.
void style_text_write(const style_pack_struct &pack, std::string *text) {
    std::string out = "{\n";
    out += "  \"format\": " + json(style_text_format).dump() + ",\n";
    out += "  \"palette\": [";
    for (size_t i = 0; i < pack.palette.size(); i++) {
        out += i == 0 ? "\n    [" : ",\n    [";
        for (size_t k = 0; k < pack.palette[i].size(); k++) {
            out += (k == 0 ? "" : ", ") + std::to_string(pack.palette[i][k]);
        }
        out += "]";
    }
    // An empty palette closes on the line that opened it, as [].
    out += pack.palette.empty() ? "],\n" : "\n  ],\n";
    out += "  \"palette_beyond\": " + name_or_null(pack.palette_beyond) + ",\n";
    out += "  \"animation_index\": " + name_or_null(pack.animation_index) + ",\n";
    out += "  \"animation_stream\": " + name_or_null(pack.animation_stream) + ",\n";
    for (int type = 0; type < 2; type++) {
        const style_pack_type_struct &t = pack.type[type];
        out += "  \"" + std::string(type_keys[type]) + "\": {\n";
        out += "    \"blocks\": " + name_or_null(t.blocks) + ",\n";
        out += "    \"frame_lists\": " + name_or_null(t.frame_lists) + ",\n";
        out += "    \"objects_beyond\": " + name_or_null(t.objects_beyond) + ",\n";
        out += "    \"unused_blocks\": [";
        for (size_t k = 0; k < t.unused_blocks.size(); k++) {
            out += (k == 0 ? "" : ", ") + std::to_string(t.unused_blocks[k]);
        }
        out += "],\n";
        out += "    \"definitions\": [";
        for (size_t d = 0; d < t.definitions.size(); d++) {
            const style_pack_definition_struct &def = t.definitions[d];
            out += d == 0 ? "\n" : ",\n";
            out += "      {\"id\": " + std::to_string(def.id);
            // A negative size means that the text leaves it to the pictures. The member is then
            // omitted, and read_definition restores -1 when it finds none.
            if (def.width >= 0) {
                out += ", \"width\": " + std::to_string(def.width);
            }
            if (def.height >= 0) {
                out += ", \"height\": " + std::to_string(def.height);
            }
            // Absence is the only sign of has_frl being false; 0 is a valid frl and is written
            // like any other.
            if (def.has_frl) {
                out += ", \"frl\": " + std::to_string(def.frl);
            }
            out += ", \"unknown\": [";
            for (int k = 0; k < 4; k++) {
                out += (k == 0 ? "" : ", ") + std::to_string(def.unknown[k]);
            }
            out += "], \"frames\": [";
            for (size_t j = 0; j < def.frames.size(); j++) {
                const style_pack_frame_struct &f = def.frames[j];
                out += j == 0 ? "\n        {\"picture\": " : ",\n        {\"picture\": ";
                out += name_or_null(f.picture);
                // A frame without cells has no member here, while one with has_cells set and an
                // empty list gets []. Reading keeps the two apart.
                if (f.has_cells) {
                    out += ", \"cells\": [";
                    size_t w = f.cells_width;
                    for (size_t c = 0; c < f.cells.size(); c++) {
                        // A new row starts at each multiple of the width. With w = 2 and cells 5,
                        // empty, 7, 8 the text becomes [[5, null], [7, 8]]. Testing w first avoids
                        // a remainder by zero.
                        if (w > 0 && c % w == 0) {
                            out += c == 0 ? "[" : "], [";
                        } else {
                            out += ", ";
                        }
                        out += cell_text(f.cells[c]);
                    }
                    // With no cells no row was opened, so only the outer bracket needs closing.
                    out += f.cells.empty() ? "]" : "]]";
                }
                out += "}";
            }
            out += def.frames.empty() ? "]}" : "\n      ]}";
        }
        out += t.definitions.empty() ? "]\n" : "\n    ]\n";
        out += type == 0 ? "  },\n" : "  }\n";
    }
    out += "}\n";
    *text = out;
}

// A JSON pointer token for key: ~ and / escaped.
static std::string token(const std::string &key) {
    // Working character by character keeps the "~" of an escape from being escaped again: the key
    // a/b gives /a~1b.
    std::string out = "/";
    for (char c : key) {
        out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    }
    return out;
}

// The error is returned, not thrown, so that callers write the throw themselves. An empty pointer
// is the root, which gets a readable name.
static std::runtime_error problem_at(const std::string &pointer, const std::string &reason) {
    return std::runtime_error((pointer.empty() ? std::string("the document") : pointer) + ": " +
                              reason);
}

// The value as a problem line shows it, short, with control characters escaped.
static std::string shown(const json &value) {
    // Containers are named by kind alone, since their text could be very long.
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array";
    }
    // The dump is pure ASCII, so cutting it cannot split a character, and the replace handler
    // keeps malformed UTF-8 from throwing. Text of up to 24 characters stays whole; longer text
    // becomes its first 20 and three dots.
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    return text.size() > 24 ? text.substr(0, 20) + "..." : text;
}

// most must not be negative, because it is converted to unsigned for the first comparison.
static long long number(const json &value, long long most, const std::string &pointer) {
    // The parser stores numbers without a minus sign as unsigned. Comparing before the conversion
    // keeps a huge value from turning negative and passing.
    if (value.is_number_unsigned() && value.get<Uint64>() <= static_cast<Uint64>(most)) {
        return static_cast<long long>(value.get<Uint64>());
    }
    // Signed values come here: -5 is refused and -0 passes as 0. Fractions fail both tests, even
    // 3.0.
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<long long>() >= 0 &&
        value.get<long long>() <= most) {
        return value.get<long long>();
    }
    throw problem_at(pointer,
                     shown(value) + " is not a whole number from 0 to " + std::to_string(most));
}

// Callers run this before they look up members, which also guarantees that the value is an object.
// Unknown names are refused so that a misspelt optional member is reported instead of silently
// taking its default.
static void only(const json &object, std::initializer_list<const char *> names,
                 const std::string &pointer) {
    if (!object.is_object()) {
        throw problem_at(pointer, shown(object) + " is not an object");
    }
    for (json::const_iterator it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char *name : names) {
            known = known || it.key() == name;
        }
        if (!known) {
            throw problem_at(pointer + token(it.key()), "not a member of this form");
        }
    }
}

// The result refers into the parsed document and is valid only as long as that lives; the same
// holds for array.
static const json &member(const json &object, const char *key, const std::string &pointer) {
    json::const_iterator found = object.find(key);
    if (found == object.end()) {
        throw problem_at(pointer + token(key), "missing");
    }
    return *found;
}

static const json &array(const json &value, const std::string &pointer) {
    if (!value.is_array()) {
        throw problem_at(pointer, shown(value) + " is not an array");
    }
    return value;
}

// A name of a file in the folder: relative, plain parts joined by '/'.
static std::string file_name(const json &value, bool may_be_null, const std::string &pointer) {
    if (may_be_null && value.is_null()) {
        return "";
    }
    if (!value.is_string()) {
        throw problem_at(pointer, shown(value) + " is not a file name");
    }
    const std::string &name = value.get_ref<const std::string &>();
    // These flags only ever turn false, so one bad character anywhere refuses the whole name.
    bool plain = !name.empty() && name.size() <= 255;
    // True at the start and after each '/', where neither '.' nor another '/' is allowed. This
    // refuses "/a", "../a", "a//b" and "a/.b", while "perm/0001-5-0.png" passes.
    bool part_start = true;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-' || (c == '.' && !part_start) ||
                       (c == '/' && !part_start);
        plain = plain && allowed;
        part_start = c == '/';
    }
    // part_start is still true here when the name ends in '/', as in "base/", which names no file.
    if (!plain || part_start) {
        throw problem_at(pointer, shown(value) +
                                      " is not a name inside the folder (parts of letters, "
                                      "digits, '.', '_' and '-', not starting with '.', "
                                      "joined by '/')");
    }
    return name;
}

static style_pack_frame_struct read_frame(const json &value, const std::string &pointer) {
    style_pack_frame_struct frame;
    frame.has_cells = false;
    frame.cells_width = 0;
    // A bare string is short for an object with only a picture. A bare null is not accepted: it
    // falls through to the object check and is refused there.
    if (value.is_string()) {
        frame.picture = file_name(value, false, pointer);
        return frame;
    }
    only(value, {"picture", "cells"}, pointer);
    json::const_iterator picture = value.find("picture");
    // Both members are optional, so {} gives a frame with neither picture nor cells.
    if (picture != value.end()) {
        frame.picture = file_name(*picture, true, pointer + "/picture");
    }
    json::const_iterator cells = value.find("cells");
    if (cells == value.end()) {
        return frame;
    }
    frame.has_cells = true;
    const json &rows = array(*cells, pointer + "/cells");
    for (size_t r = 0; r < rows.size(); r++) {
        std::string row_pointer = pointer + "/cells/" + std::to_string(r);
        const json &row = array(rows[r], row_pointer);
        // Row 0 sets the width and the others must match it, so the cell at row r, column c is at
        // r * cells_width + c in the flat list.
        if (r == 0) {
            frame.cells_width = row.size();
        } else if (row.size() != frame.cells_width) {
            throw problem_at(row_pointer, std::to_string(row.size()) + " cells, not the " +
                                              std::to_string(frame.cells_width) + " of row 0");
        }
        // Both limits are tested before this row's cells are stored, so a list of 256 rows is
        // already refused at row 0.
        if (row.size() > 255 || rows.size() > 255) {
            throw problem_at(row_pointer, "more than the 255 cells a row or column holds");
        }
        for (size_t c = 0; c < row.size(); c++) {
            // 0xFFFE is the highest block number accepted, so an empty cell has to be given as
            // null and not as 65535.
            frame.cells.push_back(
                row[c].is_null() ? style_empty_cell
                                 : static_cast<Uint16>(number(
                                       row[c], 0xFFFE, row_pointer + "/" + std::to_string(c))));
        }
    }
    return frame;
}

static style_pack_definition_struct read_definition(const json &value, const std::string &pointer) {
    only(value, {"id", "width", "height", "frl", "unknown", "frames"}, pointer);
    style_pack_definition_struct d;
    d.id = static_cast<Uint16>(number(member(value, "id", pointer), 0xFFFF, pointer + "/id"));
    // The struct has no defaults of its own, so each optional member gets its "not given" value
    // before the text is looked at.
    d.width = -1;
    d.height = -1;
    d.has_frl = false;
    d.frl = 0;
    for (int k = 0; k < 4; k++) {
        d.unknown[k] = 0;
    }
    // Indexing a const json object by a missing key is undefined in the library, hence the
    // contains test before each access.
    if (value.contains("width")) {
        d.width = static_cast<int>(number(value["width"], 255, pointer + "/width"));
    }
    if (value.contains("height")) {
        d.height = static_cast<int>(number(value["height"], 255, pointer + "/height"));
    }
    if (value.contains("frl")) {
        d.has_frl = true;
        d.frl = static_cast<Uint16>(number(value["frl"], 0xFFFF, pointer + "/frl"));
    }
    if (value.contains("unknown")) {
        const json &words = array(value["unknown"], pointer + "/unknown");
        // The member may be left out, which gives four zeros, but a shorter or longer list is
        // refused, not padded or cut.
        if (words.size() != 4) {
            throw problem_at(pointer + "/unknown", "not four numbers");
        }
        for (int k = 0; k < 4; k++) {
            d.unknown[k] = static_cast<Uint16>(
                number(words[k], 0xFFFF, pointer + "/unknown/" + std::to_string(k)));
        }
    }
    // The list is required but may be empty. Its length is checked before the first frame is read.
    const json &frames = array(member(value, "frames", pointer), pointer + "/frames");
    if (frames.size() > 255) {
        throw problem_at(pointer + "/frames", std::to_string(frames.size()) +
                                                  " frames, more than the 255 a definition holds");
    }
    for (size_t j = 0; j < frames.size(); j++) {
        d.frames.push_back(read_frame(frames[j], pointer + "/frames/" + std::to_string(j)));
    }
    return d;
}

// Only "definitions" must be there. A file name left out means the same as null, and unused_blocks
// left out is an empty list.
static style_pack_type_struct read_type(const json &value, const std::string &pointer) {
    only(value, {"blocks", "frame_lists", "objects_beyond", "unused_blocks", "definitions"},
         pointer);
    style_pack_type_struct t;
    if (value.contains("blocks")) {
        t.blocks = file_name(value["blocks"], true, pointer + "/blocks");
    }
    if (value.contains("frame_lists")) {
        t.frame_lists = file_name(value["frame_lists"], true, pointer + "/frame_lists");
    }
    if (value.contains("objects_beyond")) {
        t.objects_beyond = file_name(value["objects_beyond"], true, pointer + "/objects_beyond");
    }
    if (value.contains("unused_blocks")) {
        const json &unused = array(value["unused_blocks"], pointer + "/unused_blocks");
        for (size_t k = 0; k < unused.size(); k++) {
            t.unused_blocks.push_back(static_cast<Uint16>(
                number(unused[k], 0xFFFE, pointer + "/unused_blocks/" + std::to_string(k))));
        }
    }
    const json &definitions =
        array(member(value, "definitions", pointer), pointer + "/definitions");
    // An object file of style_file_limit bytes holds this many records.
    const size_t most = style_file_limit / 15;
    // The division rounds down, so a partial record at the limit does not count as room for
    // another definition.
    if (definitions.size() > most) {
        throw problem_at(pointer + "/definitions", "more than the " + std::to_string(most) +
                                                       " definitions an object file holds");
    }
    for (size_t d = 0; d < definitions.size(); d++) {
        t.definitions.push_back(
            read_definition(definitions[d], pointer + "/definitions/" + std::to_string(d)));
    }
    return t;
}

// The library's message without its "[json.exception.name.101] " prefix,
// one line, control characters shown as \xNN.
static std::string library_message(const json::exception &error) {
    std::string what = error.what();
    // The first "] " ends the library's prefix; a message without one is kept whole.
    size_t start = what.find("] ");
    what = start == std::string::npos ? what : what.substr(start + 2);
    std::string message;
    // The limit counts bytes of the original message. Each escape adds four characters, so the
    // result can be longer than 200.
    for (size_t i = 0; i < what.size() && i < 200; i++) {
        // As unsigned, bytes of 0x80 and above do not look negative, and so are not taken for
        // control characters.
        unsigned char c = static_cast<unsigned char>(what[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
            message += escaped;
        } else {
            message += static_cast<char>(c);
        }
    }
    return message;
}

int style_text_read(const char *data, size_t size, style_pack_struct *pack, std::string *problem) {
    // The length is checked before the parser sees any of the text.
    if (size > style_text_limit) {
        *problem =
            "longer than the " + std::to_string(style_text_limit) + " bytes a style.json may hold";
        return -1;
    }
    // Names given twice and nesting deeper than the form are refused while
    // parsing, so neither costs a tree.
    std::vector<std::set<std::string>> keys;
    // keys holds one set of names for each object now open, the innermost last. Arrays count
    // towards depth but add no set.
    size_t depth = 0;
    size_t values = 0;
    json::parser_callback_t callback = [&](int, json::parse_event_t event, json &parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // The form uses exactly 8 levels: document, type, definitions, definition, frames,
            // frame, cells, row. A container inside a row is the ninth and stops the parse.
            if (++depth > 8) {
                throw std::runtime_error("nested deeper than the form (8 levels)");
            }
            if (event == json::parse_event_t::object_start) {
                keys.emplace_back();
            }
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            depth--;
            if (event == json::parse_event_t::object_end) {
                keys.pop_back();
            }
            break;
        case json::parse_event_t::key:
            // Only names within the same object clash, so each definition can have its own "id".
            // Without this check the parser would quietly keep the later value.
            if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second) {
                throw std::runtime_error("the member " + parsed.dump() + " is given twice");
            }
            break;
        case json::parse_event_t::value:
            // Counts numbers, strings, nulls and booleans over the whole document, not for each
            // array.
            if (++values > style_text_values_limit) {
                throw std::runtime_error("more than the " +
                                         std::to_string(style_text_values_limit) +
                                         " values a style.json may hold");
            }
            break;
        }
        // Returning false would drop the element from the tree.
        return true;
    };
    try {
        json document;
        try {
            // The callback's runtime_error is not a json::exception, so it passes the inner catch
            // and reaches the outer one unchanged. Only the library's own messages need tidying.
            document = json::parse(data, data + size, callback);
        } catch (const json::exception &error) {
            throw std::runtime_error(library_message(error));
        }
        only(document,
             {"format", "palette", "palette_beyond", "animation_index", "animation_stream", "perm",
              "temp"},
             "");
        const json &format = member(document, "format", "");
        // A format that is not a string also compares unequal and gets this message, with the
        // value shown.
        if (format != style_text_format) {
            throw problem_at("/format",
                             shown(format) + " is not " + json(style_text_format).dump());
        }
        style_pack_struct made;
        const json &palette = array(member(document, "palette", ""), "/palette");
        // 208 entries of three bytes are the palette's 624 bytes.
        if (palette.size() > 208) {
            throw problem_at("/palette",
                             std::to_string(palette.size()) + " entries, more than 208");
        }
        for (size_t i = 0; i < palette.size(); i++) {
            std::string pointer = "/palette/" + std::to_string(i);
            const json &entry = array(palette[i], pointer);
            // A palette file of 10 bytes gives three full entries and a last one with a single
            // component. An empty entry is refused even in last place.
            if (entry.size() != 3 &&
                !(i + 1 == palette.size() && !entry.empty() && entry.size() < 3)) {
                throw problem_at(pointer, "not [red, green, blue] (only the last entry of a short "
                                          "palette file has fewer)");
            }
            std::vector<Uint8> components;
            for (size_t k = 0; k < entry.size(); k++) {
                // The bound is that of a byte, so values above the 63 of a 6-bit component are
                // accepted and kept.
                components.push_back(
                    static_cast<Uint8>(number(entry[k], 255, pointer + "/" + std::to_string(k))));
            }
            made.palette.push_back(components);
        }
        if (document.contains("palette_beyond")) {
            made.palette_beyond = file_name(document["palette_beyond"], true, "/palette_beyond");
        }
        if (document.contains("animation_index")) {
            made.animation_index = file_name(document["animation_index"], true, "/animation_index");
        }
        if (document.contains("animation_stream")) {
            made.animation_stream =
                file_name(document["animation_stream"], true, "/animation_stream");
        }
        // Both types are required, even when a style has no definitions for one of them.
        for (int type = 0; type < 2; type++) {
            made.type[type] = read_type(member(document, type_keys[type], ""),
                                        "/" + std::string(type_keys[type]));
        }
        *pack = made;
    } catch (const std::exception &error) {
        *problem = error.what();
        // Problems found while parsing and while walking the tree both end here.
        return -1;
    }
    return 0;
}
