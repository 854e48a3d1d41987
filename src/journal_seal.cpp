// The per-user key of the journals' seals and the seal itself, computed with
// Nettle's HMAC-SHA256 (plain functions: no configuration, no system call).
#include "journal_seal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "binary.h"
#include "user_state.h"

const char *const journal_seal_key_name = "journal-key";

static std::string because(const char *doing) {
    return std::string(doing) + ": " + strerror(errno);
}

// Reads the key at path. 0 with *key, 1 when there is none, -1 with *reason.
static int read_key(const std::string &path, std::vector<Uint8> *key, std::string *reason) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return 1;
        }
        *reason = path + ": " + because("cannot open the key of the journals' seals");
        return -1;
    }
    struct stat status;
    Uint8 bytes[journal_seal_key_size + 1];
    ssize_t got = -1;
    if (fstat(fd, &status) != 0) {
        *reason = path + ": " + because("cannot look at the key of the journals' seals");
    } else if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
        *reason = path + ": the key of the journals' seals is not a file of this user's";
    } else if ((status.st_mode & 077) != 0) {
        *reason = path + ": the key of the journals' seals may be read by others";
    } else if ((got = read(fd, bytes, sizeof bytes)) !=
               static_cast<ssize_t>(journal_seal_key_size)) {
        *reason = got < 0 ? path + ": " + because("cannot read the key of the journals' seals")
                          : path + ": the key of the journals' seals is not " +
                                std::to_string(journal_seal_key_size) + " bytes";
        got = -1;
    }
    close(fd);
    if (got < 0 || reason->size() > 0) {
        return -1;
    }
    key->assign(bytes, bytes + journal_seal_key_size);
    return 0;
}

// Makes a new key at path: written whole under a name of its own, then
// linked to path, so that two editors starting at once agree on one key.
static int make_key(const std::string &directory, const std::string &path, std::string *reason) {
    Uint8 bytes[journal_seal_key_size];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        *reason = because("cannot draw a key for the journals' seals");
        return -1;
    }
    std::string temporary =
        directory + "/." + journal_seal_key_name + "-" + std::to_string(getpid());
    unlink(temporary.c_str());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = temporary + ": " + because("cannot create the key of the journals' seals");
        return -1;
    }
    bool written = binary_write_all(fd, bytes, sizeof bytes) && fsync(fd) == 0;
    int saved = errno;
    written = close(fd) == 0 && written;
    if (!written) {
        errno = saved;
        *reason = temporary + ": " + because("cannot write the key of the journals' seals");
        unlink(temporary.c_str());
        return -1;
    }
    // Another editor that made one first has its key kept.
    if (link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        *reason = path + ": " + because("cannot put the key of the journals' seals in place");
        unlink(temporary.c_str());
        return -1;
    }
    unlink(temporary.c_str());
    binary_sync_directory(directory.c_str());
    return 0;
}

int journal_seal_key(std::vector<Uint8> *key, std::string *reason) {
    // Read again each time: it is one small file, and what is on disk is the key.
    std::string directory;
    if (!user_state_directory(&directory)) {
        *reason = "no home directory to keep the key of the journals' seals in";
        return -1;
    }
    std::string path = directory + "/" + journal_seal_key_name;
    reason->clear();
    int found = read_key(path, key, reason);
    if (found == 1) {
        if (user_state_make_directories(directory) != 0) {
            *reason = directory + ": cannot make the folder of the key of the journals' seals";
            return -1;
        }
        if (make_key(directory, path, reason) != 0) {
            return -1;
        }
        found = read_key(path, key, reason);
    }
    if (found != 0) {
        if (found == 1) {
            *reason = path + ": the key of the journals' seals is gone";
        }
        return -1;
    }
    return 0;
}

void journal_seal_compute(const std::vector<Uint8> &key, const Uint8 *data, size_t size,
                          unsigned long long device, unsigned long long inode,
                          Uint8 seal[journal_seal_size]) {
    // The folder's identity after the record, so that a journal sealed for
    // one of the user's folders is not acted on in another.
    std::vector<Uint8> message(data, data + size);
    binary_put_u32(&message, static_cast<Uint32>(device));
    binary_put_u32(&message, static_cast<Uint32>(device >> 32));
    binary_put_u32(&message, static_cast<Uint32>(inode));
    binary_put_u32(&message, static_cast<Uint32>(inode >> 32));
    struct hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, key.size(), key.data());
    hmac_sha256_update(&context, message.size(), message.data());
    hmac_sha256_digest(&context, journal_seal_size, seal);
}

bool journal_seal_equal(const Uint8 a[journal_seal_size], const Uint8 b[journal_seal_size]) {
    return memeql_sec(a, b, journal_seal_size) != 0;
}
