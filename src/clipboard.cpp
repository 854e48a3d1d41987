// The clipboard file: copying the selected objects into it, its bytes field
// by field, its checks, and writing and reading it in the state directory.
#include "clipboard.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "binary.h"
#include "message.h"
#include "user_state.h"

// Coordinates are 16-bit and wrap.
static Sint16 wrap16(int value) {
    // Going through Uint16 reduces the value modulo 65536, so 40000 becomes -25536. Offsets that
    // wrap on copying wrap back on placing: 30000 less -30000 is 60000, stored as -5536, and
    // placed again at -30000 it gives -35536, which wraps to 30000.
    return static_cast<Sint16>(static_cast<Uint16>(value));
}

// CRC-32 of the bytes, used by both clipboard_encode and clipboard_parse, so the two agree on it
// by construction. The call with Z_NULL yields zlib's starting value.
static Uint32 checksum(const Uint8 *data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt of bytes at a time.
    while (size > 0) {
        // Parts of at most 1 GiB fit a uInt, and feeding crc back in makes the result the same as
        // for one pass over all the bytes.
        uInt part = size > 1u << 30 ? 1u << 30 : static_cast<uInt>(size);
        crc = crc32(crc, data, part);
        data += part;
        size -= part;
    }
    return static_cast<Uint32>(crc);
}

// The file's name in the state directory.
static const char *const file_name = "clipboard";

int clipboard_path(std::string *path) {
    return user_state_file(file_name, path) ? 0 : -1;
}

// The state directory, or -1 after the lines saying there is none.
static int state_directory(std::string *directory) {
    // What stands before the last slash of path is the directory, without that slash;
    // clipboard_write and clipboard_read add it again.
    std::string path;
    if (!user_state_file_reported(file_name, __FILE__, __LINE__, &path)) {
        return -1;
    }
    *directory = path.substr(0, path.rfind('/'));
    return 0;
}

// Stores each selected object's id and its offset from the primary object, not its index, so the
// clipboard stays usable when the level changes. The primary must be among the selection's
// members: otherwise primary would stay 0 and point at some other object.
void clipboard_copy(const selection_struct *selection, clipboard_struct *clipboard) {
    const level_object_struct &primary =
        level.object[selection->selected_type][selection->selected_id];
    clipboard->objects.clear();
    clipboard->primary = 0;
    for (int t = 0; t < 2; t++) {
        for (int index : selection->members[t]) {
            // Both the list and the index are compared, since the same index can occur in both
            // lists.
            if (t == selection->selected_type && index == selection->selected_id) {
                // The size before the push is the place the object is about to take.
                clipboard->primary = clipboard->objects.size();
            }
            const level_object_struct &o = level.object[t][index];
            clipboard->objects.push_back(
                {t, o.id, wrap16(o.x - primary.x), wrap16(o.y - primary.y)});
        }
    }
}

// The primary's offset is 0, 0, so it lands exactly at (x, y) and the others keep their distances
// from it. The order is kept, so clipboard->primary also indexes *placed. placed must not be the
// clipboard's own vector, which would be cleared before it is read.
void clipboard_place(const clipboard_struct *clipboard, int x, int y,
                     std::vector<clipboard_object_struct> *placed) {
    placed->clear();
    for (const clipboard_object_struct &o : clipboard->objects) {
        placed->push_back({o.type, o.id, wrap16(x + o.x), wrap16(y + o.y)});
    }
}

// Layout: signature, version, object count, primary index, the records, checksum. The widths
// written here must add up to the size constants, because clipboard_parse accepts only a file of
// exactly that length.
void clipboard_encode(const clipboard_struct *clipboard, std::vector<Uint8> *bytes) {
    bytes->clear();
    bytes->reserve(clipboard_header_size + clipboard->objects.size() * clipboard_record_size +
                   clipboard_checksum_size);
    for (char c : clipboard_signature) {
        binary_put_u8(bytes, static_cast<Uint8>(c));
    }
    binary_put_u16(bytes, clipboard_version);
    binary_put_u32(bytes, static_cast<Uint32>(clipboard->objects.size()));
    binary_put_u32(bytes, static_cast<Uint32>(clipboard->primary));
    // A record is 1 byte of type, then 2 each for id, x and y, 7 in all; clipboard_parse reads
    // them in the same order.
    for (const clipboard_object_struct &o : clipboard->objects) {
        binary_put_u8(bytes, static_cast<Uint8>(o.type));
        binary_put_u16(bytes, o.id);
        binary_put_s16(bytes, o.x);
        binary_put_s16(bytes, o.y);
    }
    // The checksum is computed before its own 4 bytes are appended, so it covers everything ahead
    // of it, header included.
    binary_put_u32(bytes, checksum(bytes->data(), bytes->size()));
}

// Checks run from the outside in: signature, version, count, length, checksum, then the contents.
// *clipboard is written only after the last of them, so a refused file leaves it as it was, with
// *reason saying why.
int clipboard_parse(const Uint8 *data, size_t size, clipboard_struct *clipboard,
                    std::string *reason) {
    binary_reader_struct reader = binary_reader(data, size);
    bool signed_as_clipboard = true;
    for (char c : clipboard_signature) {
        Uint8 byte = 0;
        signed_as_clipboard =
            binary_read_u8(&reader, &byte) && byte == static_cast<Uint8>(c) && signed_as_clipboard;
    }
    if (!signed_as_clipboard) {
        *reason = "not a clipboard file of this editor";
        return -1;
    }
    Uint16 version = 0;
    Uint32 count = 0;
    Uint32 primary = 0;
    if (!binary_read_u16(&reader, &version)) {
        *reason = "damaged: it ends inside its header";
        return -1;
    }
    // The version is judged before any later field is read, since another version may lay those
    // out differently.
    if (version != clipboard_version) {
        *reason = "clipboard version " + std::to_string(version) + ", this editor reads version " +
                  std::to_string(clipboard_version);
        return -1;
    }
    if (!binary_read_u32(&reader, &count) || !binary_read_u32(&reader, &primary)) {
        *reason = "damaged: it ends inside its header";
        return -1;
    }
    // Limiting the count first bounds both the length computed below and the memory taken for the
    // objects.
    if (count > clipboard_records_limit) {
        *reason = "claims " + std::to_string(count) + " objects, more than the " +
                  std::to_string(clipboard_records_limit) + " a clipboard holds";
        return -1;
    }
    size_t expected =
        clipboard_header_size + count * clipboard_record_size + clipboard_checksum_size;
    // The length must match exactly, so trailing bytes are refused as well as a cut-off file. The
    // reads after this point lie inside the buffer, which is why their results are not tested.
    if (size != expected) {
        *reason = "damaged: " + std::to_string(size) + " bytes where " + std::to_string(count) +
                  " objects take " + std::to_string(expected);
        return -1;
    }
    Uint32 stored = 0;
    // A second reader takes the stored checksum from the end, leaving the first one at the start
    // of the records.
    binary_reader_struct tail =
        binary_reader(data + size - clipboard_checksum_size, clipboard_checksum_size);
    binary_read_u32(&tail, &stored);
    if (stored != checksum(data, size - clipboard_checksum_size)) {
        *reason = "damaged: its checksum does not match";
        return -1;
    }
    // A count of 0 always ends here, as no index is below it; the message tells that case apart.
    // Past this test, objects[primary] is a valid element.
    if (primary >= count) {
        *reason = count == 0 ? "damaged: it holds no objects"
                             : "damaged: its primary object " + std::to_string(primary) +
                                   " is not among its " + std::to_string(count);
        return -1;
    }
    std::vector<clipboard_object_struct> objects(count);
    for (clipboard_object_struct &o : objects) {
        Uint8 type = 0;
        binary_read_u8(&reader, &type);
        binary_read_u16(&reader, &o.id);
        binary_read_s16(&reader, &o.x);
        binary_read_s16(&reader, &o.y);
        // The type is used as an index into the level's two object lists, so a value of 2 or more
        // must not get through.
        if (type > 1) {
            *reason = "damaged: an object of list " + std::to_string(type) +
                      ", where there are lists 0 and 1";
            return -1;
        }
        o.type = type;
    }
    // clipboard_copy gives the primary the offset 0, 0, and clipboard_place relies on it to put
    // that object where it was asked to.
    if (objects[primary].x != 0 || objects[primary].y != 0) {
        *reason = "damaged: its primary object lies at " + std::to_string(objects[primary].x) +
                  ", " + std::to_string(objects[primary].y) + ", not at 0, 0";
        return -1;
    }
    clipboard->objects.swap(objects);
    clipboard->primary = primary;
    return 0;
}

int clipboard_write(const clipboard_struct *clipboard) {
    std::string directory;
    // The directories are made before saving, because the temporary file is created in the same
    // directory as the clipboard.
    if (state_directory(&directory) != 0 || user_state_make_directories(directory) != 0) {
        return -1;
    }
    std::string path = directory + "/" + file_name;
    std::vector<Uint8> bytes;
    clipboard_encode(clipboard, &bytes);
    if (binary_save_file(path.c_str(), bytes) != 0) {
        message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
        message_print("%s", strerror(errno));
        return -1;
    }
    return 0;
}

int clipboard_read(clipboard_struct *clipboard) {
    std::string directory;
    if (state_directory(&directory) != 0) {
        return -1;
    }
    std::string path = directory + "/" + file_name;
    std::vector<Uint8> bytes;
    // The file is this program's own: a link, a FIFO or a device in its
    // place is refused unread (and a FIFO without waiting for a writer).
    struct stat status;
    // The limit keeps an oversized file from being read into memory, whatever the count in its
    // header says.
    int loaded =
        binary_load_file(path.c_str(), &bytes, clipboard_file_limit, &status, binary_no_links);
    if (loaded != 0) {
        // errno is kept before the first message_print, which may change it.
        int saved = errno;
        message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
        if (loaded == binary_load_too_large) {
            message_print("larger than any clipboard file (%zu bytes at most)",
                          clipboard_file_limit);
        } else if (loaded == binary_load_failed && saved == ENOENT) {
            // On a first use there is no file yet, so this case gets a plain sentence instead of
            // the system's error text.
            message_print("nothing has been copied yet");
        } else {
            // binary_load_reason takes its text from errno for a failed load, so the kept value is
            // put back just before the call.
            errno = saved;
            message_print("%s", binary_load_reason(loaded, status, clipboard_file_limit).c_str());
        }
        return -1;
    }
    std::string reason;
    // Since clipboard_parse fills *clipboard only on success, a damaged file leaves the caller's
    // objects untouched.
    if (clipboard_parse(bytes.data(), bytes.size(), clipboard, &reason) != 0) {
        message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
        message_print("%s", reason.c_str());
        return -1;
    }
    return 0;
}
