// The names file of a style: parsing it from bytes line by line, encoding it,
// and reading and writing it beside the style.
#include "names.h"

#include <fcntl.h>
#include <map>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "binary.h"
#include "message.h"
#include "quote.h"

// The palette edits a copy and assigns it here only once names_save has returned 0, so a failed
// write leaves these names as they were.
names_struct names;

// Indexed by object type, like names_struct's array. Both words have four letters, which is why
// parse_line can take the word and its blank as exactly 5 characters.
static const char *const type_words[2] = {"perm", "temp"};

void names_file_name(char name[names_file_name_size], int n) {
    // The longest result still fits the 40 bytes: 23 characters before the number, 11 for the
    // lowest int, 4 for the extension and the NUL make 39.
    snprintf(name, names_file_name_size, "STYLES/quorvedit-names-%03d.txt", n);
}

// Every character of the length bytes at text counts: a NUL inside a line
// read from a file is no end of the name.
static bool valid_name(const char *text, size_t length) {
    // The length is tested first: with 0, length - 1 would wrap and index far outside the text.
    if (length == 0 || length > names_name_limit || text[0] == ' ' || text[length - 1] == ' ') {
        return false;
    }
    for (size_t i = 0; i < length; i++) {
        // A byte above 127 is refused whether char is signed (it is then below ' ') or unsigned
        // (above '~').
        if (text[i] < ' ' || text[i] > '~') {
            return false;
        }
    }
    return true;
}

bool names_valid(const char *text) {
    return valid_name(text, strlen(text));
}

const char *names_get(const names_struct *names, int type, Uint16 id) {
    // The pointer returned points into the map's own string, so it holds only until that entry is
    // changed or erased or the map is replaced.
    std::map<Uint16, std::string>::const_iterator found = names->name[type].find(id);
    return found == names->name[type].end() ? nullptr : found->second.c_str();
}

void names_set(names_struct *names, int type, Uint16 id, const char *text) {
    // An erased entry makes names_get return null and names_encode write no line for the id. Other
    // text is stored unchecked, so the caller runs names_valid first.
    if (text[0] == '\0') {
        names->name[type].erase(id);
    } else {
        names->name[type][id] = text;
    }
}

// One line without its end: "" when it is fine, else why it is skipped.
static std::string parse_line(const std::string &line, names_struct *names,
                              std::map<long, size_t> *seen, size_t number) {
    if (line.empty() || line[0] == '#') {
        return "";
    }
    int type = -1;
    for (int t = 0; t < 2; t++) {
        if (line.compare(0, 5, std::string(type_words[t]) + " ") == 0) {
            type = t;
        }
    }
    if (type < 0) {
        return "does not start with \"perm \" or \"temp \"";
    }
    size_t i = 5;
    long id = 0;
    size_t digits = 0;
    // Six digits at most keep id within 999999, which fits any long. Leading zeros count as
    // digits: "000012" is 12, while a seventh digit is left unread and refused below.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 6) {
        id = id * 10 + (line[i] - '0');
        i++;
        digits++;
    }
    if (digits == 0 || id > 65535 || (i < line.size() && line[i] >= '0' && line[i] <= '9')) {
        return "the id is not a whole number from 0 to 65535";
    }
    if (i >= line.size() || line[i] != ' ') {
        return "no name after the id";
    }
    // i is at the blank, so i + 1 is at most the line's size and substr cannot throw; "perm 12 "
    // gives an empty name, which valid_name refuses.
    std::string text = line.substr(i + 1);
    if (!valid_name(text.data(), text.size())) {
        return "the name is not 1 to " + std::to_string(names_name_limit) +
               " characters from ' ' to '~' without a blank at either end";
    }
    // Keeps the types apart in one map: perm ids take 0 to 65535, and temp 5 becomes 65541.
    long key = type * 65536L + id;
    std::map<long, size_t>::const_iterator earlier = seen->find(key);
    if (earlier != seen->end()) {
        return std::string(type_words[type]) + " " + std::to_string(id) + " is named on line " +
               std::to_string(earlier->second) + " already";
    }
    (*seen)[key] = number;
    // Reached only after every check, so the first good line for an id wins, and a line refused
    // for its name does not block a later one.
    names->name[type][static_cast<Uint16>(id)] = text;
    return "";
}

size_t names_parse(const Uint8 *data, size_t size, names_struct *names,
                   std::vector<std::string> *problems) {
    names->name[0].clear();
    names->name[1].clear();
    problems->clear();
    std::map<long, size_t> seen;
    size_t skipped = 0;
    size_t start = 0;
    for (size_t number = 1; start < size; number++) {
        size_t end = start;
        while (end < size && data[end] != '\n') {
            end++;
        }
        // Without end > start, an empty first line would read the byte before data.
        size_t stop = end > start && data[end - 1] == '\r' ? end - 1 : end;
        // Taken before the length check, so that a long comment is not reported as a problem.
        if (end > start && data[start] == '#') {
            // A comment, of any length.
            start = end + 1;
            continue;
        }
        // A line longer than any valid one is not copied whole.
        size_t longest = 5 + 6 + 1 + names_name_limit + 1;
        // The longest valid line has 52 characters (5 + 6 + 1 + 40). One of 53 is still copied
        // whole and fails in parse_line; from 54 on the length alone refuses it.
        size_t length = stop - start < longest ? stop - start : longest;
        std::string line(reinterpret_cast<const char *>(data + start), length);
        std::string why = stop - start > longest ? "longer than any name line"
                                                 : parse_line(line, names, &seen, number);
        if (!why.empty()) {
            if (skipped < names_problems_kept) {
                problems->push_back("line " + std::to_string(number) + ": " + why);
            }
            skipped++;
        }
        start = end + 1;
    }
    return skipped;
}

void names_encode(const names_struct *names, std::vector<Uint8> *bytes) {
    std::string text = "# quorvedit object names: perm ID NAME or temp ID NAME, one a line\n";
    for (int type = 0; type < 2; type++) {
        for (const std::pair<const Uint16, std::string> &entry : names->name[type]) {
            text += std::string(type_words[type]) + " " + std::to_string(entry.first) + " " +
                    entry.second + "\n";
        }
    }
    bytes->assign(text.begin(), text.end());
}

// Where the names file's bytes are: an entry of the STYLES/ folder open at
// styles, the file itself or the end of the links it is.
struct names_end_struct {
    int styles;
    std::string name;
    bool exists;
};

// A chain of links longer than this is taken for a loop, as the system does.
static const int link_hops_max = 40;

static const char *kind_of(mode_t mode) {
    return S_ISDIR(mode)                    ? "a directory"
           : S_ISFIFO(mode)                 ? "a FIFO"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
           : S_ISSOCK(mode)                 ? "a socket"
                                            : "not a regular file";
}

// Whether name ends in ".txt" (any case): no file of the game does, so a
// link that leads to one of the style's own files is never written through.
static bool text_file_name(const std::string &name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    for (char &c : tail) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return tail == ".txt";
}

// Follows the link name of the folder open at styles to its end. The end
// counts only when it is a regular text file directly in that very folder,
// told by the folder's identity (a path that leaves it and comes back is
// the same folder; a name that merely starts like it is not). Returns 0
// with end->name the end's name in it, or -1 with *why saying what the link
// leads to.
static int follow_link(int styles, const std::string &name, names_end_struct *end,
                       std::string *why) {
    struct stat folder;
    if (fstat(styles, &folder) != 0) {
        *why = std::string("its folder cannot be looked at: ") + strerror(errno);
        return -1;
    }
    std::string first;
    std::string link = name;
    int here = -1;
    int result = -1;
    for (int hop = 0;; hop++) {
        if (hop == link_hops_max) {
            *why = "a symbolic link to " + quote_name(first) +
                   " in a loop of links (or more than " + std::to_string(link_hops_max) +
                   " of them)";
            break;
        }
        const int at = here < 0 ? styles : here;
        char target[4096];
        ssize_t length = readlinkat(at, link.c_str(), target, sizeof target);
        if (length < 0 || static_cast<size_t>(length) == sizeof target) {
            *why = std::string("a symbolic link that cannot be read: ") +
                   (length < 0 ? strerror(errno) : "its target is too long");
            break;
        }
        std::string text(target, static_cast<size_t>(length));
        if (hop == 0) {
            first = text;
        }
        const std::string shown = "a symbolic link to " + quote_name(first);
        size_t cut = text.rfind('/');
        std::string directory = cut == std::string::npos ? "."
                                : cut == 0               ? "/"
                                                         : text.substr(0, cut);
        std::string base = cut == std::string::npos ? text : text.substr(cut + 1);
        if (base.empty() || base == "." || base == "..") {
            *why = shown + ", whose end is a directory";
            break;
        }
#ifdef O_PATH
        const int look = O_PATH;
#else
        const int look = O_RDONLY;
#endif
        int next = openat(at, directory.c_str(), look | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            *why = errno == ELOOP                        ? shown + " in a loop of links"
                   : errno == ENOENT || errno == ENOTDIR ? shown + ", whose end does not exist"
                                                         : shown + ": " + strerror(errno);
            break;
        }
        if (here >= 0) {
            close(here);
        }
        here = next;
        struct stat status;
        if (fstatat(here, base.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            *why = errno == ENOENT ? shown + ", whose end does not exist"
                                   : shown + ": " + strerror(errno);
            break;
        }
        if (S_ISLNK(status.st_mode)) {
            link = base;
            continue;
        }
        struct stat end_folder;
        if (fstat(here, &end_folder) != 0) {
            *why = shown + ": " + strerror(errno);
        } else if (end_folder.st_dev != folder.st_dev || end_folder.st_ino != folder.st_ino) {
            *why = shown + ", whose end is outside STYLES/";
        } else if (!S_ISREG(status.st_mode)) {
            *why = shown + ", whose end is " + kind_of(status.st_mode);
        } else if (!text_file_name(base)) {
            *why = shown + ", whose end is no .txt file (a file of the game's is never written)";
        } else {
            end->name = base;
            end->exists = true;
            result = 0;
        }
        break;
    }
    if (here >= 0) {
        close(here);
    }
    return result;
}

// Finds where the names file at path (STYLES/NAME) keeps its bytes: the
// file, or the end of the link it is (follow_link). Returns 0 with *end set
// (end->styles open, for the caller to close; end->exists false when there
// is no file yet), or -1 with *why saying why and end->styles closed;
// *absent then tells that there is no STYLES/ folder.
static int find_end(const char *path, names_end_struct *end, std::string *why, bool *absent) {
    const char *slash = strrchr(path, '/');
    std::string folder(path, static_cast<size_t>(slash - path));
    *absent = false;
    end->name = slash + 1;
    end->exists = false;
    end->styles = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (end->styles < 0) {
        *absent = errno == ENOENT || errno == ENOTDIR;
        *why = strerror(errno);
        return -1;
    }
    struct stat status;
    int result = 0;
    if (fstatat(end->styles, end->name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            *why = strerror(errno);
            result = -1;
        }
    } else if (S_ISLNK(status.st_mode)) {
        result = follow_link(end->styles, end->name, end, why);
    } else {
        end->exists = true;
    }
    if (result != 0) {
        close(end->styles);
        end->styles = -1;
    }
    return result;
}

// The end's name as a line shows it.
static std::string end_shown(const char *path, const names_end_struct &end) {
    const char *slash = strrchr(path, '/');
    return quote_name(std::string(path, static_cast<size_t>(slash + 1 - path)) + end.name);
}

int names_load(int n, names_struct *names) {
    names->name[0].clear();
    names->name[1].clear();
    char path[names_file_name_size];
    names_file_name(path, n);
    names_end_struct end;
    std::string why;
    bool absent = false;
    if (find_end(path, &end, &why, &absent) != 0) {
        if (absent) {
            return 0;
        }
        printf("%s:%d\t%s\n%s; it is not read\n", __FILE__, __LINE__, path, why.c_str());
        return -1;
    }
    if (!end.exists) {
        close(end.styles);
        return 0;
    }
    std::vector<Uint8> bytes;
    struct stat status;
    int loaded = binary_load_at(end.styles, end.name.c_str(), &bytes, names_file_limit, &status,
                                binary_no_links);
    int saved = errno;
    close(end.styles);
    errno = saved;
    if (loaded == binary_load_failed && errno == ENOENT) {
        // Gone since it was looked at: as if there were none.
        return 0;
    }
    if (loaded == binary_load_too_large) {
        printf("%s:%d\t%s\nlonger than %zu bytes\n", __FILE__, __LINE__, path, names_file_limit);
        return -1;
    }
    if (loaded != 0) {
        // A FIFO or a device is refused unread: the reason says which.
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path,
               binary_load_reason(loaded, status, names_file_limit).c_str());
        return -1;
    }
    std::vector<std::string> problems;
    size_t skipped = names_parse(bytes.data(), bytes.size(), names, &problems);
    for (const std::string &problem : problems) {
        printf("%s:%d\t%s: %s, skipped\n", __FILE__, __LINE__, path, problem.c_str());
    }
    if (skipped > problems.size()) {
        printf("%s:%d\t%s: %zu more lines skipped\n", __FILE__, __LINE__, path,
               skipped - problems.size());
    }
    return 0;
}

// Replaces the end's file with bytes: a temporary beside it, synced, renamed
// over the end's name (so that a link to it stays a link), with the mode of
// status (the file as it was read) when it existed. A file of several hard
// links becomes a new one: its other names keep the old bytes. Returns 0, or
// -1 with *why saying why and the file as it was; *synced tells whether the
// folder's entries were made durable after the rename.
static int write_end(const names_end_struct &end, const struct stat &status,
                     const std::vector<Uint8> &bytes, std::string *why, bool *synced) {
    *synced = false;
    std::string temporary = end.name + ".quorvedit-" + std::to_string(getpid());
    unlinkat(end.styles, temporary.c_str(), 0);
    int fd =
        openat(end.styles, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               end.exists ? (status.st_mode & 0777) : 0666);
    bool written = fd >= 0 && binary_write_all(fd, bytes.data(), bytes.size()) &&
                   (!end.exists || fchmod(fd, status.st_mode & 07777) == 0) && fsync(fd) == 0;
    int saved = errno;
    if (fd >= 0 && close(fd) != 0) {
        written = false;
        saved = errno;
    }
    if (!written || renameat(end.styles, temporary.c_str(), end.styles, end.name.c_str()) != 0) {
        if (written) {
            saved = errno;
        }
        unlinkat(end.styles, temporary.c_str(), 0);
        *why = strerror(saved);
        return -1;
    }
    *synced = fsync(end.styles) == 0;
    return 0;
}

int names_save(int n, const names_struct *names) {
    char path[names_file_name_size];
    names_file_name(path, n);
    names_end_struct end;
    std::string why;
    bool absent = false;
    if (find_end(path, &end, &why, &absent) != 0) {
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path, why.c_str());
        return -1;
    }
    struct stat status = {};
    if (end.exists && fstatat(end.styles, end.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        end.exists = false;
    }
    std::vector<Uint8> bytes;
    names_encode(names, &bytes);
    bool synced = false;
    int written = write_end(end, status, bytes, &why, &synced);
    close(end.styles);
    if (written != 0 || !synced) {
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path,
               written != 0 ? why.c_str() : "STYLES/ could not be synced after it was written");
        return -1;
    }
    if (status.st_nlink > 1) {
        printf("%s:%d\t%s: it had %lu hard links; it is replaced by a new file, its other names "
               "keep the old bytes\n",
               __FILE__, __LINE__, end_shown(path, end).c_str(),
               static_cast<unsigned long>(status.st_nlink));
    }
    return 0;
}

// Where line [start, end) names (type, id): the first valid line that does.
static bool line_names(const std::vector<Uint8> &bytes, size_t start, size_t stop, int type,
                       Uint16 id) {
    std::string line(reinterpret_cast<const char *>(bytes.data() + start), stop - start);
    names_struct one;
    std::map<long, size_t> seen;
    return parse_line(line, &one, &seen, 1).empty() && one.name[type].count(id) != 0;
}

int names_rename_in_file(int n, int type, Uint16 id, const char *text, names_struct *names) {
    char path[names_file_name_size];
    names_file_name(path, n);
    std::vector<Uint8> bytes;
    struct stat status = {};
    names_end_struct place;
    std::string why;
    bool absent = false;
    if (find_end(path, &place, &why, &absent) != 0) {
        message_print("%s:%d\t%s: %s; not written", __FILE__, __LINE__, path, why.c_str());
        return -1;
    }
    if (place.exists) {
        int loaded = binary_load_at(place.styles, place.name.c_str(), &bytes, names_file_limit,
                                    &status, binary_no_links);
        if (loaded == binary_load_failed && errno == ENOENT) {
            // Gone since it was looked at: written new.
            place.exists = false;
        } else if (loaded != 0) {
            close(place.styles);
            message_print(
                "%s:%d\t%s: %s; it is not replaced", __FILE__, __LINE__, path,
                loaded == binary_load_too_large
                    ? ("longer than " + std::to_string(names_file_limit) + " bytes").c_str()
                    : binary_load_reason(loaded, status, names_file_limit).c_str());
            return -1;
        }
    }
    // The file's own line end, from its first line.
    std::string end = "\n";
    for (size_t i = 0; i < bytes.size(); i++) {
        if (bytes[i] == '\n') {
            end = i > 0 && bytes[i - 1] == '\r' ? "\r\n" : "\n";
            break;
        }
    }
    std::string line = text[0] == '\0'
                           ? std::string()
                           : std::string(type_words[type]) + " " + std::to_string(id) + " " + text;
    bool done = false;
    for (size_t start = 0; start < bytes.size() && !done;) {
        size_t stop = start;
        while (stop < bytes.size() && bytes[stop] != '\n') {
            stop++;
        }
        size_t next = stop < bytes.size() ? stop + 1 : stop;
        size_t text_end = stop > start && bytes[stop - 1] == '\r' ? stop - 1 : stop;
        if (line_names(bytes, start, text_end, type, id)) {
            if (line.empty()) {
                bytes.erase(bytes.begin() + static_cast<long>(start),
                            bytes.begin() + static_cast<long>(next));
            } else {
                bytes.erase(bytes.begin() + static_cast<long>(start),
                            bytes.begin() + static_cast<long>(text_end));
                bytes.insert(bytes.begin() + static_cast<long>(start), line.begin(), line.end());
            }
            done = true;
        }
        start = next;
    }
    if (!done && !line.empty()) {
        if (bytes.empty()) {
            std::vector<Uint8> header;
            names_struct none;
            names_encode(&none, &header);
            std::string first(header.begin(), header.end());
            first.replace(first.size() - 1, 1, end);
            bytes.assign(first.begin(), first.end());
        } else if (bytes.back() != '\n') {
            bytes.insert(bytes.end(), end.begin(), end.end());
        }
        line += end;
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    // Written beside the end and renamed over it, with its mode.
    bool synced = false;
    int written = write_end(place, status, bytes, &why, &synced);
    close(place.styles);
    if (written != 0) {
        message_print("%s:%d\t%s: %s; not written", __FILE__, __LINE__, path, why.c_str());
        return -1;
    }
    if (!synced) {
        message_print("%s:%d\t%s: written, but STYLES/ could not be synced: %s", __FILE__, __LINE__,
                      path, strerror(errno));
    }
    if (place.exists && status.st_nlink > 1) {
        message_print("%s:%d\t%s: it had %lu hard links; it is replaced by a new file, its other "
                      "names keep the old bytes",
                      __FILE__, __LINE__, end_shown(path, place).c_str(),
                      static_cast<unsigned long>(status.st_nlink));
    }
    std::vector<std::string> problems;
    names_parse(bytes.data(), bytes.size(), names, &problems);
    return 0;
}
