// The JSON form of a level's three files, read and written through nlohmann's
// JSON library, and the plain text of one file for line diffs.
#include "level_text.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <strings.h>

#include "binary.h"
#include "level.h"
#include "level_fields.h"

using nlohmann::json;

// Written as the document's first member and compared exactly on import, so changing it makes
// documents already exported unreadable.
const char *const level_text_format = "quorvedit-level 1";

// The level file's fields in file order come from the one table of them
// (level_fields.h), which the properties page reads too.
static const int header_field_count = level_field_count;
static const size_t header_size = level_header_size;

// An object record is id, x and y, 2 bytes each.
static const size_t record_size = 6;
// At most 5 bytes can be left over; a sixth would complete another record.
static const size_t remainder_most = record_size - 1;

// Indexed by object type, 0 for perm and 1 for temp, as are remainder_names and list_file below.
static const char *const list_names[2] = {"perm_objects", "temp_objects"};
static const char *const remainder_names[2] = {"perm_remainder", "temp_remainder"};
// Where each list's file lies in the files array (level_commit's order).
static const int list_file[2] = {2, 1};
// The lists in the order the document holds them: the file order of temp, perm.
static const int document_lists[2] = {1, 0};

// Two lower-case digits a byte, the high half first, so 167 becomes "a7". hex_bytes is the way
// back.
static std::string hex(const Uint8 *data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; i++) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// Reads the header fields a level file wholly holds into values; returns how
// many, and in *whole_end where the last of them ends.
static int read_header(const std::vector<Uint8> &level_file, unsigned values[], size_t *whole_end) {
    // The reader moves through the file field by field, taking each field's width from
    // level_fields.
    binary_reader_struct reader = binary_reader(level_file);
    int count = 0;
    *whole_end = 0;
    for (; count < header_field_count; count++) {
        if (level_fields[count].size == 1) {
            Uint8 value = 0;
            if (!binary_read_u8(&reader, &value)) {
                break;
            }
            values[count] = value;
        } else {
            Uint16 value = 0;
            // With one byte left for a 2-byte field the read fails and *whole_end stays before
            // that byte, so the callers treat it as a byte beyond the header fields.
            if (!binary_read_u16(&reader, &value)) {
                break;
            }
            values[count] = value;
        }
        *whole_end = reader.position;
    }
    return count;
}

// The whole records of an object file; a remainder is not a record.
static std::vector<level_object_struct> read_records(const std::vector<Uint8> &file) {
    // The division drops a remainder: 20 bytes give 3 records and leave 2 bytes to the caller.
    // Because of it the reads below have all the bytes they ask for.
    std::vector<level_object_struct> records(file.size() / record_size);
    binary_reader_struct reader = binary_reader(file);
    for (level_object_struct &record : records) {
        record.id = 0;
        record.x = 0;
        record.y = 0;
        // No style is consulted here, so the index into one is marked as not found.
        record.style_id = -1;
        binary_read_u16(&reader, &record.id);
        binary_read_s16(&reader, &record.x);
        binary_read_s16(&reader, &record.y);
    }
    return records;
}

Uint16 level_text_objects_number(const std::vector<Uint8> &level_file, int type) {
    // Starts zeroed, so a field that the parser does not set reads as 0.
    level_struct header = {};
    level_parse_header(level_file.data(), level_file.size(), &header);
    return type == 0 ? header.perm : header.temp;
}

// The document's outer level is put together as text because json keeps an object's members sorted
// by name, which would lose the file order. value must already be JSON text; key is quoted here.
static void append_member(std::string *out, const char *key, const std::string &value, bool last) {
    *out += "  " + json(key).dump() + ": " + value + (last ? "\n" : ",\n");
}

// The files come as level, temp, perm. Everything in them has a place in the document, including
// cut-off fields and leftover bytes, so that level_text_import can rebuild them byte for byte.
void level_text_export(const std::vector<Uint8> files[3], std::string *json_text) {
    std::string out = "{\n";
    append_member(&out, "format", json(level_text_format).dump(), false);

    unsigned values[header_field_count];
    size_t whole_end = 0;
    int present = read_header(files[0], values, &whole_end);
    std::string header = "{\n";
    for (int i = 0; i < header_field_count; i++) {
        // A field the file is too short for becomes null, which the import reads as the point
        // where the file ends.
        json value = i < present ? json(values[i]) : json(nullptr);
        header += "    " + json(level_fields[i].name).dump() + ": " + value.dump() +
                  (i + 1 < header_field_count ? ",\n" : "\n");
    }
    header += "  }";
    append_member(&out, "header", header, false);
    append_member(&out, "level_file_beyond",
                  json(hex(files[0].data() + whole_end, files[0].size() - whole_end)).dump(),
                  false);

    for (int d = 0; d < 2; d++) {
        int type = document_lists[d];
        const std::vector<Uint8> &file = files[list_file[type]];
        std::vector<level_object_struct> records = read_records(file);
        std::string list = "[";
        for (size_t i = 0; i < records.size(); i++) {
            json record = json::object();
            record["id"] = records[i].id;
            record["x"] = records[i].x;
            record["y"] = records[i].y;
            // One record to a line keeps line diffs small. With no records the loop does not run
            // and the list is "[]".
            list += "\n    " + record.dump() + (i + 1 < records.size() ? "," : "\n  ");
        }
        list += "]";
        append_member(&out, list_names[type], list, false);
        // Where the last whole record ends; the bytes from here on go into the remainder member as
        // hex.
        size_t used = records.size() * record_size;
        append_member(&out, remainder_names[type],
                      json(hex(file.data() + used, file.size() - used)).dump(), d == 1);
    }
    out += "}\n";
    *json_text = out;
}

// ---- import ----

// Appends c, or \xNN for a control character, so that a problem stays one line.
static void append_printable(std::string *out, unsigned char c) {
    // A newline, for instance, comes out as the four characters \x0a.
    if (c < 0x20 || c == 0x7f) {
        char escaped[8];
        snprintf(escaped, sizeof escaped, "\\x%02x", c);
        *out += escaped;
    } else {
        *out += static_cast<char>(c);
    }
}

// A JSON pointer token (~ and / escaped), shortened and with control
// characters shown as \xNN so that a problem stays one readable line.
static std::string pointer_token(const std::string &key) {
    // Counts characters of the key, not of the escaped token, which can therefore be longer.
    const size_t longest = 40;
    std::string token;
    for (size_t i = 0; i < key.size(); i++) {
        if (i == longest) {
            token += "...";
            break;
        }
        unsigned char c = static_cast<unsigned char>(key[i]);
        // Working character by character keeps the ~ of an escape from being escaped again:
        // "a/b~c" becomes "/a~1b~0c".
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            append_printable(&token, c);
        }
    }
    return "/" + token;
}

// The value as a problem line shows it: scalars as written, short.
static std::string shown(const json &value) {
    // Objects and arrays are only named, since their text could be of any length.
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return "an array";
    }
    std::string text = value.dump();
    // Text of up to 24 characters stays whole; longer text is cut to 20 and three dots.
    if (text.size() > 24) {
        text = text.substr(0, 20) + "...";
    }
    return text;
}

// Builds the error and leaves the throw to the caller. An empty pointer means the root, which is
// shown as "the document".
static std::runtime_error problem_at(const std::string &pointer, const std::string &reason) {
    return std::runtime_error((pointer.empty() ? std::string("the document") : pointer) + ": " +
                              reason);
}

static std::string range_text(long long minimum, long long maximum) {
    return "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum);
}

// Returns the number if it is whole and within both limits, and throws otherwise. maximum must not
// be negative, as it is compared as unsigned; alternative is added to the message, as in ", or
// null".
static long long whole_number(const json &value, long long minimum, long long maximum,
                              const std::string &pointer, const char *alternative = "") {
    bool fits = false;
    long long number = 0;
    // The library stores a non-negative whole number as unsigned and also calls it an integer, so
    // this test has to come first. A number written as 1.0 is a float and matches neither branch.
    if (value.is_number_unsigned()) {
        Uint64 n = value.get<Uint64>();
        // The upper limit is tested while n is still unsigned. A value such as
        // 18446744073709551615 fails there, before the cast to long long could make it negative
        // and let it slip under the limit.
        fits = n <= static_cast<Uint64>(maximum) && static_cast<long long>(n) >= minimum;
        number = static_cast<long long>(n);
    } else if (value.is_number_integer()) {
        number = value.get<long long>();
        fits = number >= minimum && number <= maximum;
    }
    if (!fits) {
        throw problem_at(pointer,
                         shown(value) + " is not " + range_text(minimum, maximum) + alternative);
    }
    return number;
}

// Takes digits of either case and allows at most most bytes. An empty string is valid and gives no
// bytes.
static std::vector<Uint8> hex_bytes(const json &value, size_t most, const std::string &pointer) {
    if (!value.is_string()) {
        throw problem_at(pointer, shown(value) + " is not a string of hex digits");
    }
    const std::string &text = value.get_ref<const std::string &>();
    if (text.size() % 2 != 0) {
        throw problem_at(pointer, "an odd number of hex digits");
    }
    std::vector<Uint8> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned byte = 0;
        for (size_t k = i; k < i + 2; k++) {
            char c = text[k];
            // 16 is no digit's value, so it serves as the mark for any other character.
            unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                             : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                             : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                                    : 16;
            if (digit == 16) {
                throw problem_at(pointer,
                                 "character " + std::to_string(k + 1) + " is not a hex digit");
            }
            // For "a7" this gives 10 and then 10 * 16 + 7 = 167.
            byte = byte * 16 + digit;
        }
        bytes.push_back(static_cast<Uint8>(byte));
    }
    if (bytes.size() > most) {
        throw problem_at(pointer, std::to_string(bytes.size()) + " bytes, more than the " +
                                      std::to_string(most) + " that may stand here");
    }
    return bytes;
}

// The result refers into object, which must outlive it. A missing member is an error here, so
// callers never handle an absent value.
static const json &member(const json &object, const char *key, const std::string &pointer) {
    json::const_iterator found = object.find(key);
    if (found == object.end()) {
        throw problem_at(pointer + pointer_token(key), "missing");
    }
    return *found;
}

// Refuses a member of object whose name is not one of the count names.
static void refuse_unknown(const json &object, const char *const names[], int count,
                           const std::string &pointer) {
    // Callers run this after fetching the members they need, so a misspelt name is first reported
    // as the missing one.
    for (json::const_iterator it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (int i = 0; i < count && !known; i++) {
            known = it.key() == names[i];
        }
        if (!known) {
            throw problem_at(pointer + pointer_token(it.key()), "not a member of this form");
        }
    }
}

// pointer is the record's own place, such as "/perm_objects/3", and each member's name is added to
// it for the message.
static level_object_struct object_record(const json &record, const std::string &pointer) {
    static const char *const names[] = {"id", "x", "y"};
    level_object_struct object;
    object.id =
        static_cast<Uint16>(whole_number(member(record, "id", pointer), 0, 65535, pointer + "/id"));
    object.x = static_cast<Sint16>(
        whole_number(member(record, "x", pointer), -32768, 32767, pointer + "/x"));
    object.y = static_cast<Sint16>(
        whole_number(member(record, "y", pointer), -32768, 32767, pointer + "/y"));
    object.style_id = -1;
    refuse_unknown(record, names, 3, pointer);
    return object;
}

// What the parser walks through: one frame per open object or array.
struct json_frame_struct {
    bool array;
    // Raised only when an element is complete, so while one is being read this is its index.
    size_t count;    // elements so far, for an array
    std::string key; // the member being read, for an object
    // The names seen so far in this object; the parser alone would accept a repeated name.
    std::set<std::string> keys;
};

static std::string frames_pointer(const std::vector<json_frame_struct> &frames) {
    std::string pointer;
    for (const json_frame_struct &frame : frames) {
        // Each frame adds one step: a document frame at "perm_objects", an array frame with count
        // 3 and a record frame at "x" give "/perm_objects/3/x".
        pointer += frame.array ? "/" + std::to_string(frame.count) : pointer_token(frame.key);
    }
    return pointer;
}

// The list (0 perm, 1 temp) whose elements the innermost frame holds, or -1.
static int open_list(const std::vector<json_frame_struct> &frames) {
    // A list is an array directly inside the document object, so exactly two frames are open.
    // Inside a record there are three, and the answer is -1.
    if (frames.size() != 2 || frames[0].array || !frames[1].array) {
        return -1;
    }
    for (int type = 0; type < 2; type++) {
        if (frames[0].key == list_names[type]) {
            return type;
        }
    }
    return -1;
}

// The library's message without its "[json.exception.name.101] " prefix and
// no longer than a line, with control characters shown as \xNN.
static std::string library_message(const json::exception &error) {
    const size_t longest = 200;
    std::string what = error.what();
    size_t start = what.find("] ");
    // Skips the two characters of the separator as well; a message without one is kept whole.
    what = start == std::string::npos ? what : what.substr(start + 2);
    std::string message;
    for (size_t i = 0; i < what.size(); i++) {
        if (i == longest) {
            message += "...";
            break;
        }
        append_printable(&message, static_cast<unsigned char>(what[i]));
    }
    return message;
}

// Parses the document. Duplicate names, nesting deeper than the form has and
// object lists are handled while parsing: each list element is checked and
// taken out as soon as it is complete, so a list of a million objects never
// stands in memory as a JSON tree.
static json parse_document(const char *text, size_t size,
                           std::vector<level_object_struct> lists[2]) {
    // The callback's state between events: the frames say where the parser is, and they outlive
    // the parse so that the handler at the end can name the place too.
    std::vector<json_frame_struct> frames;
    json::parser_callback_t callback = [&](int, json::parse_event_t event, json &parsed) {
        // Taken before the event changes the frames, so for a starting value it tells whether that
        // value is an element of a list.
        int list = open_list(frames);
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start: {
            std::string pointer = frames_pointer(frames);
            if (list >= 0) {
                // count holds the complete elements, so the list may reach the limit and the next
                // element is refused as soon as it opens.
                if (frames[1].count >= level_objects_limit) {
                    throw problem_at(pointer, "more than " + std::to_string(level_objects_limit) +
                                                  " objects in the list");
                }
                if (event == json::parse_event_t::array_start) {
                    throw problem_at(pointer, "an array is not an object {\"id\", \"x\", \"y\"}");
                }
            } else if (frames.size() >= 2) {
                // Two frames are already open, so this would be a third level, which the form has
                // only for the records of a list.
                throw problem_at(pointer, event == json::parse_event_t::array_start
                                              ? "an array is not a value of this form"
                                              : "an object is not a value of this form");
            }
            json_frame_struct frame = {event == json::parse_event_t::array_start, 0, "", {}};
            // Pushed only after the checks above, whose pointers must name the place of the new
            // value and not something inside it.
            frames.push_back(frame);
            return true;
        }
        case json::parse_event_t::key: {
            json_frame_struct &top = frames.back();
            // Set before the duplicate check so that the pointer in the message ends in the
            // repeated name.
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second) {
                throw problem_at(frames_pointer(frames), "given twice");
            }
            return true;
        }
        case json::parse_event_t::value:
            if (list >= 0) {
                throw problem_at(frames_pointer(frames),
                                 shown(parsed) + " is not an object {\"id\", \"x\", \"y\"}");
            }
            // Reached for scalars in an array that is not a list, such as a header given as [1,
            // 2]. Import refuses that array later; counting keeps the pointers right until then.
            if (!frames.empty() && frames.back().array) {
                frames.back().count++;
            }
            return true;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end: {
            // The finished value's own frame goes first, so that open_list and frames_pointer
            // describe what encloses it.
            frames.pop_back();
            bool keep = true;
            list = open_list(frames);
            if (list >= 0) {
                // The count has not been raised yet, so the pointer carries this record's own
                // index.
                lists[list].push_back(object_record(parsed, frames_pointer(frames)));
                // Tells the library to drop the element. The list stays in the document as an
                // empty array, and its records are found only in lists.
                keep = false;
            }
            if (!frames.empty() && frames.back().array) {
                frames.back().count++;
            }
            return keep;
        }
        }
        return true;
    };
    try {
        // Errors thrown by the callback are std::runtime_error, not a library exception, so they
        // pass both handlers unchanged. parse_error derives from json::exception and must be
        // caught first; its message already gives line and column.
        return json::parse(text, text + size, callback);
    } catch (const json::parse_error &error) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
        throw std::runtime_error(library_message(error));
    } catch (const json::exception &error) {
        // A number too large for any type ("number overflow parsing '1e999'")
        // carries no position; the value being read is the place.
        throw problem_at(frames_pointer(frames), library_message(error));
    }
}

// The level file a header object and its level_file_beyond describe.
static std::vector<Uint8> level_file_bytes(const json &header, const json &beyond) {
    std::vector<Uint8> out;
    // One past the last field means that no null has been met.
    int first_null = header_field_count;
    const char *names[header_field_count];
    for (int i = 0; i < header_field_count; i++) {
        const level_field_struct &field = level_fields[i];
        names[i] = field.name;
        std::string pointer = "/header" + pointer_token(field.name);
        const json &value = member(header, field.name, "/header");
        // After the first null the file has ended, so a number in a later field would have no
        // offset to stand at.
        if (first_null < i) {
            if (!value.is_null()) {
                throw problem_at(pointer, shown(value) + " is not null, as every field after " +
                                              "the null " + level_fields[first_null].name +
                                              " must be");
            }
        } else if (value.is_null()) {
            first_null = i;
        } else {
            long long number =
                whole_number(value, field.minimum, field.maximum, pointer, ", or null");
            if (field.size == 1) {
                binary_put_u8(&out, static_cast<Uint8>(number));
            } else {
                binary_put_u16(&out, static_cast<Uint16>(number));
            }
        }
    }
    refuse_unknown(header, names, header_field_count, "/header");
    // A short file ends inside the first field it does not hold, or just before it.
    size_t most = first_null == header_field_count
                      ? level_file_limit - header_size
                      : static_cast<size_t>(level_fields[first_null].size - 1);
    // With the null at a 2-byte field one byte may follow, at a 1-byte field none; any more would
    // have completed the field, which would then be a number. With a full header the limit is what
    // is left of the largest level file.
    std::vector<Uint8> rest = hex_bytes(beyond, most, "/level_file_beyond");
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Returns 0 with files filled in the order level, temp, perm, or -1 with one line in *problem. On
// a refused document files is untouched, because it is written only after all checks have passed.
int level_text_import(const char *text, size_t size, std::vector<Uint8> files[3],
                      std::string *problem) {
    static const char *const names[] = {"format",        "header",         "level_file_beyond",
                                        "temp_objects",  "temp_remainder", "perm_objects",
                                        "perm_remainder"};
    try {
        // Declared before the document is parsed and kept to the end, since the level record below
        // points into these vectors.
        std::vector<level_object_struct> lists[2];
        json document = parse_document(text, size, lists);
        if (!document.is_object()) {
            throw problem_at("", shown(document) + " is not a JSON object");
        }
        // Checked before the other members, so a document of another form is reported by its
        // format and not by a missing field.
        const json &format = member(document, "format", "");
        if (!format.is_string() || format.get_ref<const std::string &>() != level_text_format) {
            throw problem_at("/format",
                             shown(format) + " is not " + json(level_text_format).dump());
        }
        const json &header = member(document, "header", "");
        if (!header.is_object()) {
            throw problem_at("/header", shown(header) + " is not an object of header fields");
        }
        std::vector<Uint8> level_file =
            level_file_bytes(header, member(document, "level_file_beyond", ""));

        level_struct record = {};
        std::vector<Uint8> remainders[2];
        for (int d = 0; d < 2; d++) {
            int type = document_lists[d];
            const json &list = member(document, list_names[type], "");
            if (!list.is_array()) {
                throw problem_at(pointer_token(list_names[type]),
                                 shown(list) + " is not an array of objects");
            }
            record.objects[type] = static_cast<int>(lists[type].size());
            // Borrowed from lists, so record must not be passed to level_free. The JSON array
            // itself is empty by now and only proves that the member is there.
            record.object[type] = lists[type].data();
            remainders[type] = hex_bytes(member(document, remainder_names[type], ""),
                                         remainder_most, pointer_token(remainder_names[type]));
        }
        // Runs after all seven members have been found, so what it refuses is an extra one.
        refuse_unknown(document, names, sizeof names / sizeof names[0], "");

        // The editor's own encoding of the object files. Its level file is not
        // used: it recounts the counters, and the document holds them as they are.
        std::vector<Uint8> encoded[3];
        level_encode(&record, encoded);
        // Puts the level file built from the document in place of the encoded one.
        encoded[0].swap(level_file);
        for (int type = 0; type < 2; type++) {
            std::vector<Uint8> &file = encoded[list_file[type]];
            // The leftover bytes follow the last whole record, where the export took them from.
            file.insert(file.end(), remainders[type].begin(), remainders[type].end());
        }
        for (int i = 0; i < 3; i++) {
            // Swapping moves the buffers without copying them, and no check comes after it, so the
            // caller gets all three files together.
            files[i].swap(encoded[i]);
        }
        return 0;
    } catch (const std::runtime_error &error) {
        *problem = error.what();
        return -1;
    }
}

// ---- show ----

int level_text_kind(const char *name, size_t size) {
    // The extension decides, in either case of letters. Without one of the two, a size of exactly
    // header_size bytes means a level file and any other size an object file.
    size_t length = strlen(name);
    if (length >= 4) {
        const char *extension = name + length - 4;
        if (strcasecmp(extension, ".DAT") == 0) {
            return level_text_level_file;
        }
        if (strcasecmp(extension, ".OBS") == 0) {
            return level_text_objects_file;
        }
    }
    return size == header_size ? level_text_level_file : level_text_objects_file;
}

static std::string plural(size_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Bytes in hex, 16 to a line, each line indented.
static std::string hex_lines(const Uint8 *data, size_t size) {
    // Each byte is written with a space before it and each line starts with one more, so a line is
    // indented by two. Twenty bytes make a line of 16 and a line of 4; no bytes give an empty
    // string.
    std::string text;
    for (size_t i = 0; i < size; i += 16) {
        text += " ";
        for (size_t k = i; k < size && k < i + 16; k++) {
            text += " " + hex(data + k, 1);
        }
        text += "\n";
    }
    return text;
}

// Writes one field or object to a line so that two files can be compared line by line. named may
// be null, which leaves the names out; type selects the list for looking them up and has no effect
// on a level file.
void level_text_show(int kind, const std::vector<Uint8> &bytes, std::string *text,
                     const names_struct *named, int type) {
    std::string out;
    if (kind == level_text_level_file) {
        out = "level file, " + plural(bytes.size(), "byte", "bytes");
        out += bytes.size() < header_size ? ", shorter than the 30-byte header\n" : "\n";
        unsigned values[header_field_count];
        size_t whole_end = 0;
        int present = read_header(bytes, values, &whole_end);
        for (int i = 0; i < header_field_count; i++) {
            out += level_fields[i].name;
            // A field the file does not wholly hold keeps its line, so the output for a short file
            // still lines up with that for a full one.
            out += i < present ? " " + std::to_string(values[i]) + "\n"
                               : " (beyond the end of the file)\n";
        }
        // Covers both extra bytes after a full header and the first half of a field that was cut
        // off.
        if (whole_end < bytes.size()) {
            out +=
                plural(bytes.size() - whole_end, "byte", "bytes") + " after the header fields:\n";
            out += hex_lines(bytes.data() + whole_end, bytes.size() - whole_end);
        }
    } else {
        std::vector<level_object_struct> records = read_records(bytes);
        size_t used = records.size() * record_size;
        out = "object file, " + plural(bytes.size(), "byte", "bytes") + ": " +
              plural(records.size(), "object", "objects");
        out += used < bytes.size()
                   ? " and a remainder of " + plural(bytes.size() - used, "byte", "bytes") + "\n"
                   : "\n";
        for (const level_object_struct &record : records) {
            // An id without a name gives a null pointer, and the line then goes straight from the
            // id to x.
            const char *name = named == nullptr ? nullptr : names_get(named, type, record.id);
            out += "id " + std::to_string(record.id) +
                   (name == nullptr ? std::string() : " (" + std::string(name) + ")") + " x " +
                   std::to_string(record.x) + " y " + std::to_string(record.y) + "\n";
        }
        if (used < bytes.size()) {
            // substr(1) drops one of the two leading spaces, so the first bytes follow the colon
            // after a single space. The text is never empty here, as there is at least one byte
            // left.
            out += "remainder:" + hex_lines(bytes.data() + used, bytes.size() - used).substr(1);
        }
    }
    *text = out;
}
