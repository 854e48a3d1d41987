// The data folders opened before: the recent file of the user's state
// directory, parsed from bytes and replaced whole.
#include "recent.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "binary.h"
#include "message.h"
#include "user_state.h"

// Keeps a short list of folders in a small text file, most recent first, with a strict parser and
// a matching encoder. Adding a folder is a read, change and write of the whole file: the old list
// is parsed, the folder is moved to the front in memory, the directory is made, and the encoded
// list is saved. The same path test guards both the parser and the adding, so a path that could
// not be read back is not written. Nothing is cached between calls; the file holds the only
// lasting state.
static const char *const recent_file_name = "recent";

// Whether path is absolute and normal: parts between slashes that are not
// empty, "." or "..", and no control byte anywhere.
static bool normal_absolute_path(const std::string &path) {
    if (path.empty() || path[0] != '/' || path.size() > recent_path_max) {
        return false;
    }
    // Refusing control bytes also keeps tabs and newlines, the format's own separators, out of a
    // path. Without the cast, UTF-8 bytes would compare as negative where char is signed and be
    // refused too.
    for (char c : path) {
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
            return false;
        }
    }
    // The root has nothing after its slash, so the loop below would refuse it for an empty part.
    if (path == "/") {
        return true;
    }
    size_t start = 1;
    // The <= gives a trailing slash one more round: for "/a/" start reaches 3, the size, and the
    // empty part found there refuses the path. For "/a" start goes from 1 to 3, past the size, and
    // the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

int recent_parse(const Uint8 *data, size_t size, std::vector<recent_folder_struct> *folders,
                 std::string *reason) {
    // Lines gather here and reach *folders only once all have passed, which leaves the caller's
    // list alone on failure. Empty input runs no round and gives an empty list.
    std::vector<recent_folder_struct> parsed;
    size_t at = 0;
    for (int line = 1; at < size; line++) {
        const std::string prefix = "line " + std::to_string(line) + ": ";
        // Tested before the next line is read, so exactly recent_folders_max lines pass and any
        // byte after them is refused.
        if (parsed.size() == recent_folders_max) {
            *reason = "more than " + std::to_string(recent_folders_max) + " folders";
            return -1;
        }
        // The search is bounded by the bytes left, as data need not end in a zero byte.
        const Uint8 *end = static_cast<const Uint8 *>(memchr(data + at, '\n', size - at));
        if (end == nullptr) {
            *reason = prefix + "no newline at its end";
            return -1;
        }
        std::string text(reinterpret_cast<const char *>(data + at),
                         static_cast<size_t>(end - (data + at)));
        at = static_cast<size_t>(end - data) + 1;
        // The first tab splits the line; a further one would land in the path and be refused there
        // as a control byte.
        size_t tab = text.find('\t');
        if (tab == std::string::npos) {
            *reason = prefix + "no tab between the level and the folder";
            return -1;
        }
        std::string number = text.substr(0, tab);
        int level = 0;
        // Three digits at most keep level from overflowing. Leading zeros pass: "007" is read as
        // 7.
        bool digits = !number.empty() && number.size() <= 3;
        for (size_t i = 0; digits && i < number.size(); i++) {
            digits = number[i] >= '0' && number[i] <= '9';
            // This also runs for the character that fails the test, but the loop then stops and
            // level is dropped with the line.
            level = level * 10 + (number[i] - '0');
        }
        if (!digits) {
            *reason = prefix + "the level is not a whole number from 0 to 999";
            return -1;
        }
        recent_folder_struct folder;
        folder.path = text.substr(tab + 1);
        folder.level = level;
        if (!normal_absolute_path(folder.path)) {
            *reason = prefix + "not an absolute folder path";
            return -1;
        }
        for (const recent_folder_struct &earlier : parsed) {
            if (earlier.path == folder.path) {
                *reason = prefix + "a folder listed twice";
                return -1;
            }
        }
        parsed.push_back(folder);
    }
    *folders = parsed;
    return 0;
}

void recent_encode(const std::vector<recent_folder_struct> &folders, std::vector<Uint8> *bytes) {
    bytes->clear();
    for (const recent_folder_struct &folder : folders) {
        // Must stay in step with recent_parse: the level without padding, one tab, and a newline
        // after the last line too. Nothing is checked here.
        std::string line = std::to_string(folder.level) + "\t" + folder.path + "\n";
        bytes->insert(bytes->end(), line.begin(), line.end());
    }
}

void recent_put_first(std::vector<recent_folder_struct> *folders, const std::string &path,
                      int level) {
    for (size_t i = 0; i < folders->size(); i++) {
        if ((*folders)[i].path == path) {
            folders->erase(folders->begin() + static_cast<long>(i));
            // One removal is enough because recent_parse refuses duplicates; stopping also avoids
            // going on with an index that the erase has shifted.
            break;
        }
    }
    recent_folder_struct folder;
    folder.path = path;
    folder.level = level;
    folders->insert(folders->begin(), folder);
    // Only a new path can push the list over: 20 folders become 21 and the last, the oldest, goes.
    // A path already listed was erased first, so the count stays.
    if (folders->size() > recent_folders_max) {
        folders->resize(recent_folders_max);
    }
}

int recent_path(std::string *path) {
    std::string state;
    if (!user_state_directory(&state)) {
        return -1;
    }
    *path = state + "/" + recent_file_name;
    return 0;
}

// The file's path, or -1 after its two lines when there is no state directory.
static int path_or_report(std::string *path) {
    if (recent_path(path) == 0) {
        return 0;
    }
    message_print("%s:%d\t$XDG_STATE_HOME/quorvedit/%s", __FILE__, __LINE__, recent_file_name);
    message_print("no state directory: neither XDG_STATE_HOME nor a home directory is known");
    return -1;
}

int recent_read(std::vector<recent_folder_struct> *folders) {
    // Cleared before anything can fail, so each error return leaves an empty list.
    folders->clear();
    std::string path;
    if (path_or_report(&path) != 0) {
        return -1;
    }
    // A link or a FIFO a stranger put there is not read, let alone followed.
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) {
        // No file yet is the normal state before the first recent_add, so it counts as success
        // with an empty list.
        if (errno == ENOENT) {
            return 0;
        }
        message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
        message_print("%s", strerror(errno));
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
        message_print("not a plain file");
        return -1;
    }
    std::vector<Uint8> bytes;
    int loaded = binary_load_file(path.c_str(), &bytes, recent_file_limit);
    if (loaded != 0) {
        // errno is saved before printing, which may change it.
        int saved = errno;
        message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
        if (loaded == binary_load_too_large) {
            message_print("larger than any list of recent folders (%zu bytes at most)",
                          recent_file_limit);
        } else {
            message_print("%s", strerror(saved));
        }
        return -1;
    }
    std::string reason;
    // recent_parse does not touch folders on failure, so the list stays empty as cleared above.
    if (recent_parse(bytes.data(), bytes.size(), folders, &reason) != 0) {
        message_print("%s:%d\t%s", __FILE__, __LINE__, path.c_str());
        message_print("%s", reason.c_str());
        return -1;
    }
    return 0;
}

int recent_add(const std::string &path, int level) {
    std::string file;
    if (path_or_report(&file) != 0) {
        return -1;
    }
    if (!normal_absolute_path(path)) {
        // Such a folder could not be read back; it is not remembered.
        return 0;
    }
    std::vector<recent_folder_struct> folders;
    // A file that cannot be read (its line says why) is replaced by this one.
    recent_read(&folders);
    // After a failed read folders is empty, so the new file lists this folder alone.
    recent_put_first(&folders, path, level);
    // recent_path joins the directory and the file name with a slash, so rfind finds one and the
    // part before it is the state directory.
    size_t slash = file.rfind('/');
    if (user_state_make_directories(file.substr(0, slash)) != 0) {
        return -1;
    }
    std::vector<Uint8> bytes;
    recent_encode(folders, &bytes);
    if (binary_save_file(file.c_str(), bytes) != 0) {
        int saved = errno;
        message_print("%s:%d\t%s", __FILE__, __LINE__, file.c_str());
        message_print("%s", strerror(saved));
        return -1;
    }
    return 0;
}
