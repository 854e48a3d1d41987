// The recovery copy: where it lives, writing it through the level's commit,
// telling whether it is newer than the level's files, and removing it.
#include "recovery.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "binary.h"
#include "user_state.h"

// A folder name per data directory must fit a file name (255 bytes); longer
// escaped paths keep their end and gain a hash of the whole path.
static const size_t folder_name_most = 200;

// The path with '%' and '/' percent-escaped, so that every data directory
// has a name of its own.
static std::string escaped(const std::string &path) {
    // '%' is escaped as well, or two paths could share a name: "/a/b" gives "%2Fa%2Fb", while
    // "/a%2Fb" gives "%2Fa%252Fb".
    std::string name;
    for (char c : path) {
        if (c == '%') {
            name += "%25";
        } else if (c == '/') {
            name += "%2F";
        } else {
            name += c;
        }
    }
    if (name.size() <= folder_name_most) {
        return name;
    }
    // 64-bit FNV-1a of the whole path.
    unsigned long long hash = 14695981039346656037ULL;
    // Runs over the unescaped path from its first byte, so two long paths that differ only in the
    // part cut off below still get different input to the hash.
    for (unsigned char c : path) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    // Needs 18 bytes: the dash, 16 hex digits and the terminating NUL.
    char suffix[20];
    snprintf(suffix, sizeof suffix, "-%016llx", hash);
    // The last 183 characters and the 17 of the suffix make exactly folder_name_most. The cut may
    // split an escape, which does no harm here because the name is only compared and never
    // decoded.
    return name.substr(name.size() - (folder_name_most - 17)) + suffix;
}

int recovery_folder(int n, std::string *folder) {
    std::vector<char> cwd(PATH_MAX + 1);
    if (getcwd(cwd.data(), cwd.size()) == nullptr) {
        return -1;
    }
    return recovery_folder_at(cwd.data(), n, folder);
}

int recovery_write(const level_struct *level, int n, const std::string &folder) {
    if (user_state_make_directories(folder + "/LEVELS") != 0) {
        return -1;
    }
    // One buffer for each of the level's three files; level_commit also takes the temp and perm
    // numbers that belong to the object files.
    std::vector<Uint8> contents[3];
    level_encode(level, contents);
    return level_commit(folder.c_str(), n, level->temp, level->perm, contents, 0);
}

static bool modified_at(const std::string &path, struct timespec *when) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    *when = status.st_mtim;
    return true;
}

// Strictly later: two equal times are not later in either direction.
static bool later(const struct timespec *a, const struct timespec *b) {
    return a->tv_sec > b->tv_sec || (a->tv_sec == b->tv_sec && a->tv_nsec > b->tv_nsec);
}

bool recovery_newer(int n, const std::string &folder) {
    char level_n[level_name_size];
    level_file_name(level_n, n);
    struct timespec copy;
    if (!modified_at(folder + "/" + level_n, &copy)) {
        return false;
    }
    // The object files the copy's header names are the level's own.
    // A copy is this program's own: a link or anything but a regular file
    // in its place is not read (its load then says why).
    std::vector<Uint8> header;
    // Zeroed, so that temp and perm are 0 when the header cannot be loaded and the comparison
    // below still has defined numbers to build names from.
    level_struct named = {};
    struct stat status;
    if (binary_load_file((folder + "/" + level_n).c_str(), &header, level_file_limit, &status,
                         binary_no_links) == 0) {
        level_parse_header(header.data(), header.size(), &named);
    }
    char temp_n[level_name_size];
    char perm_n[level_name_size];
    level_objects_file_name(temp_n, 1, named.temp);
    level_objects_file_name(perm_n, 0, named.perm);
    // These names are relative and so refer to the working directory, unlike the copy's path. A
    // file that is missing is passed over; one with the same time as the copy already makes the
    // answer false.
    for (const char *own : {static_cast<const char *>(level_n), static_cast<const char *>(temp_n),
                            static_cast<const char *>(perm_n)}) {
        struct timespec file;
        if (modified_at(own, &file) && !later(&copy, &file)) {
            return false;
        }
    }
    return true;
}

int recovery_set_aside(const std::string &folder, std::string *aside) {
    struct stat status;
    // With nothing to move, the result is 0 and *aside is empty, which tells this case from a
    // completed move.
    if (lstat(folder.c_str(), &status) != 0) {
        aside->clear();
        return 0;
    }
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    *aside = folder + "-" + stamp;
    // The new name lies beside the old one, in the same parent folder. Its added time makes it
    // longer than 8 characters, so recovery_waiting_levels no longer counts it.
    if (rename(folder.c_str(), aside->c_str()) != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, folder.c_str());
        printf("%s\n", strerror(errno));
        return -1;
    }
    return 0;
}

// Removes the entry name of the directory open at parent without following
// a link: a link is removed itself; a directory (opened as one, never
// through a link) loses every file in it, then goes. Returns 0 (also when
// there is nothing of that name), or -1 with errno telling why.
static int remove_entry(int parent, const char *name, bool directory) {
    if (!directory) {
        return unlinkat(parent, name, 0) == 0 || errno == ENOENT ? 0 : -1;
    }
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return 0;
        }
        // A link, or a file, where the directory was: only the name goes.
        if (errno == ELOOP || errno == ENOTDIR) {
            return unlinkat(parent, name, 0) == 0 || errno == ENOENT ? 0 : -1;
        }
        return -1;
    }
    DIR *listing = fdopendir(fd);
    if (listing == nullptr) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const struct dirent *entry = readdir(listing);
        if (entry == nullptr) {
            break;
        }
        std::string each = entry->d_name;
        if (each != "." && each != "..") {
            names.push_back(each);
        }
    }
    int result = errno == 0 ? 0 : -1;
    int saved = errno;
    for (const std::string &each : names) {
        // A directory inside is not the copy's: unlinkat refuses it and it stays.
        if (unlinkat(dirfd(listing), each.c_str(), 0) != 0 && errno != ENOENT) {
            saved = errno;
            result = -1;
        }
    }
    closedir(listing);
    if (result != 0) {
        errno = saved;
        return -1;
    }
    return unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT ? 0 : -1;
}

int recovery_remove(const std::string &folder) {
    // The copy's folder and its LEVELS/ are opened as directories without
    // following a link: a recovery folder may come from anyone, and a link
    // in it must not lead the removal into another directory.
    std::string parent = folder.substr(0, folder.rfind('/'));
    std::string name = folder.substr(folder.rfind('/') + 1);
    int result = 0;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        result = remove_entry(fd, "LEVELS", true);
        int saved = errno;
        close(fd);
        errno = saved;
    } else if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR) {
        result = -1;
    }
    if (result == 0 && folder.find('/') != std::string::npos) {
        int up = open(parent.empty() ? "/" : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (up < 0) {
            result = errno == ENOENT ? 0 : -1;
        } else {
            // A link in the folder's place is removed itself; a folder left
            // with anything but the copy in it stays.
            struct stat status;
            if (fstatat(up, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
                result = unlinkat(up, name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0);
            } else if (errno != ENOENT) {
                result = -1;
            }
            int saved = errno;
            close(up);
            errno = saved;
        }
    }
    if (result != 0) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, folder.c_str());
        printf("%s\n", strerror(errno));
        return -1;
    }
    return 0;
}

// Only builds the name and creates nothing. The path's text decides the folder, so a data
// directory must be spelled as getcwd gives it to find the copies made through recovery_folder.
int recovery_folder_at(const std::string &data_directory, int n, std::string *folder) {
    std::string state;
    if (!user_state_directory(&state)) {
        return -1;
    }
    char level_n[32];
    snprintf(level_n, sizeof level_n, "level%03d", n);
    *folder = state + "/recovery/" + escaped(data_directory) + "/" + level_n;
    return 0;
}

void recovery_waiting_levels(const std::string &data_directory, std::vector<int> *levels) {
    levels->clear();
    std::string level_0;
    // Level 0 serves only to get at the parent folder, which is the same for each level of a data
    // directory.
    if (recovery_folder_at(data_directory, 0, &level_0) != 0) {
        return;
    }
    std::string parent = level_0.substr(0, level_0.rfind('/'));
    DIR *listing = opendir(parent.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const struct dirent *entry = readdir(listing)) {
        const char *name = entry->d_name;
        int n = 0;
        // Accepts exactly what recovery_folder_at writes for levels 0 to 999: "level042" passes,
        // and its digits build 0, 4 and then 42.
        bool copy = strlen(name) == 8 && strncmp(name, "level", 5) == 0;
        for (int i = 5; copy && i < 8; i++) {
            copy = name[i] >= '0' && name[i] <= '9';
            n = n * 10 + (name[i] - '0');
        }
        char level_n[level_name_size];
        level_file_name(level_n, n);
        struct stat status;
        if (copy && lstat((parent + "/" + name + "/" + level_n).c_str(), &status) == 0 &&
            S_ISREG(status.st_mode)) {
            levels->push_back(n);
        }
    }
    closedir(listing);
    // readdir gives the entries in no particular order.
    std::sort(levels->begin(), levels->end());
}

int recovery_remove_empty_parent(const std::string &folder) {
    std::string parent = folder.substr(0, folder.rfind('/'));
    // A folder that still holds something fails with ENOTEMPTY or EEXIST, depending on the system.
    // Both mean that other copies remain, which is not an error here.
    if (rmdir(parent.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST && errno != ENOENT) {
        printf("%s:%d\t%s\n", __FILE__, __LINE__, parent.c_str());
        printf("%s\n", strerror(errno));
        return -1;
    }
    return 0;
}

std::string recovery_open_command(const std::string &data_directory, int n) {
    bool plain = !data_directory.empty();
    for (char c : data_directory) {
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || strchr("/._-+,:@%=", c) != nullptr);
    }
    std::string quoted = data_directory;
    if (!plain) {
        quoted = "'";
        for (char c : data_directory) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        quoted += "'";
    }
    return "quorvedit --data " + quoted + " " + std::to_string(n) + " --recover";
}
