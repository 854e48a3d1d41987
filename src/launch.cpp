// Outside programs run from a key: splitting their line into words,
// filling in the placeholders, starting them without a shell, and reaping
// them once per frame without waiting.
#include "launch.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "message.h"
#include "platform.h"
#include "session.h"
#include "user_state.h"

// The editor's own environment, handed to every started program unchanged.
extern char **environ;

const char *const launch_placeholder_data = "{data}";
const char *const launch_placeholder_level = "{level}";
const char *const launch_placeholder_level3 = "{level3}";

// The commands in force, and those replaced while their program ran (still
// to be reaped).
static std::vector<launch_struct> commands;
// An entry here can no longer be found by a key. It stays only until launch_reap has collected its
// program, then it is erased.
static std::vector<launch_struct> replaced;

// Compares the whole text, braces included, so {Level} or {level2} is not known.
static bool placeholder_known(const std::string &name) {
    return name == launch_placeholder_data || name == launch_placeholder_level ||
           name == launch_placeholder_level3;
}

// A {name} in word that is no placeholder, or "".
static std::string unknown_placeholder(const std::string &word) {
    // The search resumes one character after each opening brace, not after the closing one, so in
    // {{level} the second brace still gets its turn.
    for (size_t open = word.find('{'); open != std::string::npos; open = word.find('{', open + 1)) {
        size_t close = open + 1;
        while (close < word.size() &&
               (isalnum(static_cast<unsigned char>(word[close])) != 0 || word[close] == '_')) {
            close++;
        }
        // Only braces around at least one letter, digit or underscore count as a placeholder. {}
        // and {a b} are ordinary text and reach the program as written.
        if (close < word.size() && word[close] == '}' && close > open + 1) {
            std::string name = word.substr(open, close - open + 1);
            if (!placeholder_known(name)) {
                return name;
            }
        }
    }
    return "";
}

// Walks text once, building the current word in word. The words are checked for placeholders only
// after the whole line has split, so words may already be filled when -1 is returned; a caller
// must go by the result.
int launch_split(const std::string &text, std::vector<std::string> *words, std::string *reason) {
    words->clear();
    std::string word;
    // Tells an empty word from no word. In a '' b the quotes add no characters but set this, so
    // the line gives three words, the second one empty.
    bool in_word = false;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            if (in_word) {
                words->push_back(word);
                word.clear();
                in_word = false;
            }
            i++;
        } else if (c == '\'') {
            size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) {
                *reason = "a ' without its closing '";
                return -1;
            }
            // Appends to the word under way and does not end it, so a'b c'd is the single word ab
            // cd.
            word += text.substr(i + 1, close - i - 1);
            in_word = true;
            i = close + 1;
        } else if (c == '"') {
            i++;
            while (i < text.size() && text[i] != '"') {
                // Before any other character the backslash itself is kept: "a\n" stays a,
                // backslash, n, while "a\"b" becomes a"b.
                if (text[i] == '\\' && i + 1 < text.size() &&
                    strchr("\\\"$`", text[i + 1]) != nullptr) {
                    i++;
                }
                word += text[i];
                i++;
            }
            // The loop stops either on the closing quote or at the end of text; only the end means
            // that the quote was never closed.
            if (i == text.size()) {
                *reason = "a \" without its closing \"";
                return -1;
            }
            in_word = true;
            i++;
        } else if (c == '\\') {
            if (i + 1 == text.size()) {
                *reason = "a \\ at the end, before nothing";
                return -1;
            }
            word += text[i + 1];
            in_word = true;
            i += 2;
        } else if (strchr(";|&<>()$`", c) != nullptr) {
            *reason = std::string("a ") + c +
                      " outside quotes: no shell runs the line, so it would be passed on as it "
                      "is; quote it to mean that";
            return -1;
        } else {
            word += c;
            in_word = true;
            i++;
        }
    }
    // The last word has no blank after it to end it, so it is added here.
    if (in_word) {
        words->push_back(word);
    }
    if (words->empty()) {
        *reason = "no program named";
        return -1;
    }
    // Non-null where programs cannot be started, and then its text is the reason. It is tested
    // after the splitting, so a mistake in the line is reported first.
    if (platform_no_programs != nullptr) {
        *reason = platform_no_programs;
        return -1;
    }
    // The quotes are gone by now, so an unknown placeholder is refused inside single quotes as
    // well.
    for (const std::string &each : *words) {
        std::string unknown = unknown_placeholder(each);
        if (!unknown.empty()) {
            *reason = "unknown placeholder " + unknown + " (the placeholders are " +
                      launch_placeholder_data + ", " + launch_placeholder_level + " and " +
                      launch_placeholder_level3 + ")";
            return -1;
        }
    }
    return 0;
}

// word with every placeholder replaced, left to right; what replaces one is
// never looked at again.
static std::string filled(const std::string &word, const std::string &data_folder,
                          int level_number) {
    // Large enough for any 32-bit int: at most eleven characters with the sign, and the
    // terminating null.
    char level3[16];
    // Three digits is a minimum: 7 becomes 007, and 1234 stays 1234.
    snprintf(level3, sizeof level3, "%03d", level_number);
    // values and names are parallel: the entry at k in one belongs to the entry at k in the other,
    // so a new placeholder needs both, and the loop's bound raised.
    const std::string values[3] = {data_folder, std::to_string(level_number), level3};
    const char *const names[3] = {launch_placeholder_data, launch_placeholder_level,
                                  launch_placeholder_level3};
    std::string out;
    size_t i = 0;
    while (i < word.size()) {
        bool replaced_one = false;
        for (int k = 0; k < 3 && !replaced_one; k++) {
            // The closing brace is part of the comparison, so {level} does not match the start of
            // {level3} and the order of names does not matter. With level 7, x{level}-{level3}
            // becomes x7-007.
            if (word.compare(i, strlen(names[k]), names[k]) == 0) {
                out += values[k];
                i += strlen(names[k]);
                replaced_one = true;
            }
        }
        if (!replaced_one) {
            out += word[i];
            i++;
        }
    }
    return out;
}

// Each word gives exactly one argument. Filling happens after the splitting, so a data folder with
// blanks or quotes in its path still stays inside its argument.
std::vector<std::string> launch_arguments(const std::vector<std::string> &words,
                                          const std::string &data_folder, int level_number) {
    std::vector<std::string> arguments;
    for (const std::string &word : words) {
        arguments.push_back(filled(word, data_folder, level_number));
    }
    return arguments;
}

int launch_spawn(const std::vector<std::string> &arguments, pid_t *pid, std::string *reason) {
    if (arguments.empty() || arguments[0].empty()) {
        *reason = "no program named";
        return -1;
    }
    // The pointers borrow the strings of arguments, which must stay unchanged until the spawn call
    // returns.
    std::vector<char *> argv;
    for (const std::string &argument : arguments) {
        argv.push_back(const_cast<char *>(argument.c_str()));
    }
    // The spawn call finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    // The posix_spawn functions return the error number instead of setting errno, hence
    // strerror(error) throughout.
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0) {
        *reason = strerror(error);
        return -1;
    }
    error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        *reason = strerror(error);
        return -1;
    }
    // The program gets the editor's standard input, output and error, and
    // nothing else the editor holds open (the display's connection, the lock
    // of LEVELS/ while a save runs).
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    // From here each step runs only if those before it succeeded, and every outcome passes the two
    // destroy calls below, so a new step belongs in this chain and must not return early.
    if (error == 0) {
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    if (error == 0) {
        // A signal the editor ignores would otherwise stay ignored in the new program, since that
        // setting survives the start of a program.
        error = posix_spawnattr_setsigdefault(&attributes, &all);
    }
    if (error == 0) {
        // The signal mask is inherited too; the empty set leaves nothing blocked.
        error = posix_spawnattr_setsigmask(&attributes, &none);
    }
    if (error == 0) {
        // Without these flags the two signal sets above would be stored but not applied.
        error =
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    if (error == 0) {
        // A program name with a slash is started as it stands, with no search of PATH. launch_run
        // passes the path launch_resolve found, which has one.
        error = posix_spawnp(pid, argv[0], &actions, &attributes, argv.data(), environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        *reason = strerror(error);
        return -1;
    }
    return 0;
}

// The real path of path, or "" when it has none.
static std::string real_or_empty(const std::string &path) {
    // With a null buffer realpath allocates the result, so it is copied and then freed; freeing
    // null does nothing.
    char *real = realpath(path.c_str(), nullptr);
    std::string found = real != nullptr ? real : "";
    free(real);
    return found;
}

int launch_resolve(const std::string &program, const std::string &preferences_folder,
                   const std::string &data_folder, std::string *path, std::string *reason) {
    if (program.empty()) {
        *reason = "no program named";
        return -1;
    }
    // A name with a slash is not checked for existence here; if it cannot be run, launch_spawn
    // gives the reason.
    if (program.find('/') != std::string::npos) {
        if (program[0] == '/') {
            *path = program;
            return 0;
        }
        // A relative folder would make the result depend on the working directory, so it is
        // refused like an unknown one.
        if (preferences_folder.empty() || preferences_folder[0] != '/') {
            *reason = "a relative program needs the preferences file's folder, which is not known";
            return -1;
        }
        *path = preferences_folder + "/" + program;
        return 0;
    }
    const char *search = getenv("PATH");
    // An unset PATH reads as one empty entry, which is skipped, so the search ends as not found.
    std::string entries = search != nullptr ? search : "";
    // Resolved to a real path so that an entry reaching the same folder through a symbolic link or
    // .. is recognised too.
    std::string data = data_folder.empty() ? real_or_empty(".") : real_or_empty(data_folder);
    size_t at = 0;
    for (;;) {
        size_t colon = entries.find(':', at);
        std::string entry =
            entries.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        // The working directory, or the data folder by any name, is a pack's.
        if (!entry.empty() && entry[0] == '/' && (data.empty() || real_or_empty(entry) != data)) {
            std::string candidate = entry + "/" + program;
            struct stat status;
            // stat follows symbolic links, so a link to a regular file counts. The type has to be
            // tested because a folder can pass the X_OK test as well.
            if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                *path = candidate;
                return 0;
            }
        }
        // Tested after the entry was tried, so the last one, which has no colon behind it, is not
        // missed.
        if (colon == std::string::npos) {
            break;
        }
        at = colon + 1;
    }
    *reason = "not found in the absolute folders of PATH";
    return -1;
}

std::string launch_exit_text(int status) {
    if (WIFEXITED(status)) {
        return "status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        int signal_number = WTERMSIG(status);
        const char *name = strsignal(signal_number);
        return "signal " + std::to_string(signal_number) + " (" +
               (name != nullptr ? name : "unknown") + ")";
    }
    return "status word " + std::to_string(status);
}

// Running entries must be copied to replaced before commands is overwritten, or their process ids
// would be lost and the programs never reaped. Pointers from launch_find into the old list must
// not be used after this.
void launch_set_commands(const std::vector<launch_struct> &next) {
    for (const launch_struct &command : commands) {
        if (command.pid != 0) {
            replaced.push_back(command);
        }
    }
    commands = next;
    // A process id copied in with next is dropped: a new entry starts out as not running.
    for (launch_struct &command : commands) {
        command.pid = 0;
    }
}

std::vector<launch_struct> *launch_commands(void) {
    return &commands;
}

// The modifiers must be equal, unlike in keys_lookup, where extra ones may be held. If two
// commands share a key, the first in the list wins.
launch_struct *launch_find(SDLKey sym, int mods) {
    for (launch_struct &command : commands) {
        if (command.sym == sym && command.mods == mods) {
            return &command;
        }
    }
    return nullptr;
}

int launch_run(launch_struct *command, const std::string &data_folder, int level_number) {
    const char *key = command->key.c_str();
    const char *program = command->words.empty() ? "" : command->words[0].c_str();
    // The id stays set until launch_reap has seen the end, so a program that ended since the last
    // reaping still counts as running.
    if (command->pid != 0) {
        message_print("%s: %s still runs (process %d); it is not started again", key, program,
                      static_cast<int>(command->pid));
        return -1;
    }
    if (session_unsaved()) {
        message_print("%s: level %d has unsaved edits; saving it before %s starts", key,
                      level_number, program);
        session_save();
        // A failed save (or a level that did not load, which is never saved)
        // would have the program see files without the edits.
        if (session_unsaved()) {
            message_print("%s: the level was not saved, so %s was not started", key, program);
            return -1;
        }
    }
    std::vector<std::string> arguments =
        launch_arguments(command->words, data_folder, level_number);
    std::string reason;
    bool needs_folder = false;
    // Looks at the words as written, since in the filled arguments the placeholder is already
    // gone.
    for (const std::string &word : command->words) {
        needs_folder = needs_folder || word.find(launch_placeholder_data) != std::string::npos;
    }
    if (needs_folder && data_folder.empty()) {
        message_print("%s:%d\t%s: %s cannot start: the data folder's path is not known", __FILE__,
                      __LINE__, key, program);
        return -1;
    }
    // The preferences file's folder (src/preferences keeps its file there).
    std::string preferences_folder;
    // Matters only for a program named by a relative path; launch_resolve refuses that one when
    // the folder is empty.
    user_state_config_directory(&preferences_folder);
    std::string resolved;
    // Needs at least one word in command; launch_split refuses a line without any.
    if (launch_resolve(arguments[0], preferences_folder, data_folder, &resolved, &reason) != 0) {
        message_print("%s:%d\t%s: %s cannot start: %s", __FILE__, __LINE__, key, program,
                      reason.c_str());
        return -1;
    }
    arguments[0] = resolved;
    if (launch_spawn(arguments, &command->pid, &reason) != 0) {
        // The id is not to be relied on after a failed start, and any value but 0 would block the
        // key as if a program were running.
        command->pid = 0;
        message_print("%s:%d\t%s: %s cannot start: %s", __FILE__, __LINE__, key, program,
                      reason.c_str());
        return -1;
    }
    message_print("%s: %s started (process %d)", key, program, static_cast<int>(command->pid));
    return 0;
}

// Reaps command's program when it ended; true when it did (or is gone).
static bool reaped(launch_struct *command) {
    if (command->pid == 0) {
        return true;
    }
    int status = 0;
    // WNOHANG makes waitpid return 0 at once while the program still runs.
    pid_t done = waitpid(command->pid, &status, WNOHANG);
    if (done == 0) {
        return false;
    }
    const char *program = command->words.empty() ? "" : command->words[0].c_str();
    // An interrupted call says nothing about the program, so it is asked again at the next
    // reaping.
    if (done < 0 && errno == EINTR) {
        return false;
    }
    // Any other failure gives the process up: the id is cleared below, so the line is printed once
    // and not in every frame.
    if (done < 0) {
        message_print("%s:%d\t%s: %s (process %d) cannot be waited for: %s", __FILE__, __LINE__,
                      command->key.c_str(), program, static_cast<int>(command->pid),
                      strerror(errno));
    } else {
        message_print("%s: %s ended with %s", command->key.c_str(), program,
                      launch_exit_text(status).c_str());
    }
    // Lets the key start the program again, and keeps a later wait from using a number the system
    // may have given to another process.
    command->pid = 0;
    return true;
}

// When the working directory cannot be read the folder is passed as "", which stops only a command
// that uses the data placeholder.
int launch_run_here(launch_struct *command, int level_number) {
    char folder[PATH_MAX];
    return launch_run(command, getcwd(folder, sizeof folder) != nullptr ? folder : "",
                      level_number);
}

void launch_reap(void) {
    for (launch_struct &command : commands) {
        reaped(&command);
    }
    // Erasing moves the next entry into place i, so i advances only when nothing was erased;
    // otherwise that entry would be skipped.
    for (size_t i = 0; i < replaced.size();) {
        if (reaped(&replaced[i])) {
            replaced.erase(replaced.begin() + static_cast<long>(i));
        } else {
            i++;
        }
    }
}
