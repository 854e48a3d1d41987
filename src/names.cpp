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

names_struct names;

static const char *const type_words[2] = {"perm", "temp"};

void names_file_name(char name[names_file_name_size], int n) {
    snprintf(name, names_file_name_size, "STYLES/quorvedit-names-%03d.txt", n);
}

// Every character of the length bytes at text counts: a NUL inside a line
// read from a file is no end of the name.
static bool valid_name(const char *text, size_t length) {
    if (length == 0 || length > names_name_limit || text[0] == ' ' || text[length - 1] == ' ') {
        return false;
    }
    for (size_t i = 0; i < length; i++) {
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
    std::map<Uint16, std::string>::const_iterator found = names->name[type].find(id);
    return found == names->name[type].end() ? nullptr : found->second.c_str();
}

void names_set(names_struct *names, int type, Uint16 id, const char *text) {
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
    std::string text = line.substr(i + 1);
    if (!valid_name(text.data(), text.size())) {
        return "the name is not 1 to " + std::to_string(names_name_limit) +
               " characters from ' ' to '~' without a blank at either end";
    }
    long key = type * 65536L + id;
    std::map<long, size_t>::const_iterator earlier = seen->find(key);
    if (earlier != seen->end()) {
        return std::string(type_words[type]) + " " + std::to_string(id) + " is named on line " +
               std::to_string(earlier->second) + " already";
    }
    (*seen)[key] = number;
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
        size_t stop = end > start && data[end - 1] == '\r' ? end - 1 : end;
        if (end > start && data[start] == '#') {
            // A comment, of any length.
            start = end + 1;
            continue;
        }
        // A line longer than any valid one is not copied whole.
        size_t longest = 5 + 6 + 1 + names_name_limit + 1;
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

int names_load(int n, names_struct *names) {
    names->name[0].clear();
    names->name[1].clear();
    char path[names_file_name_size];
    names_file_name(path, n);
    struct stat status;
    if (lstat(path, &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return 0;
        }
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path, strerror(errno));
        return -1;
    }
    if (S_ISLNK(status.st_mode)) {
        printf("%s:%d\t%s\na symbolic link, which is not followed\n", __FILE__, __LINE__, path);
        return -1;
    }
    std::vector<Uint8> bytes;
    int loaded = binary_load_file(path, &bytes, names_file_limit, &status);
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

int names_save(int n, const names_struct *names) {
    char path[names_file_name_size];
    names_file_name(path, n);
    std::vector<Uint8> bytes;
    names_encode(names, &bytes);
    if (binary_save_file(path, bytes) != 0) {
        printf("%s:%d\t%s\n%s\n", __FILE__, __LINE__, path, strerror(errno));
        return -1;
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
    struct stat status;
    bool exists = lstat(path, &status) == 0;
    if (!exists && errno != ENOENT) {
        message_print("%s:%d\t%s: %s; not written", __FILE__, __LINE__, path, strerror(errno));
        return -1;
    }
    if (exists && !S_ISREG(status.st_mode)) {
        message_print("%s:%d\t%s: %s, which is not replaced", __FILE__, __LINE__, path,
                      S_ISLNK(status.st_mode) ? "a symbolic link" : "not a regular file");
        return -1;
    }
    if (exists) {
        int loaded = binary_load_file(path, &bytes, names_file_limit, &status, binary_no_links);
        if (loaded != 0) {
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
    // Written beside it and renamed over it, with its mode.
    std::string temporary = std::string(path) + ".quorvedit-" + std::to_string(getpid());
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  exists ? (status.st_mode & 0777) : 0666);
    bool written = fd >= 0 && binary_write_all(fd, bytes.data(), bytes.size()) &&
                   (!exists || fchmod(fd, status.st_mode & 07777) == 0) && fsync(fd) == 0;
    int saved = errno;
    if (fd >= 0 && close(fd) != 0) {
        written = false;
        saved = errno;
    }
    if (!written || rename(temporary.c_str(), path) != 0) {
        if (written) {
            saved = errno;
        }
        unlink(temporary.c_str());
        message_print("%s:%d\t%s: %s; not written", __FILE__, __LINE__, path, strerror(saved));
        return -1;
    }
    std::vector<std::string> problems;
    names_parse(bytes.data(), bytes.size(), names, &problems);
    return 0;
}
