// Outside programs run from a key ([commands] of the preferences): the line
// split into words as a shell quotes them but without a shell, the level's
// placeholders filled in inside the words, started without waiting, and
// reaped once per frame.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The placeholders, replaced inside every word (quoted or not) when the
// program starts: the data folder's absolute path, the level number, and
// the level number in at least three digits as the level's files write it.
extern const char *const launch_placeholder_data;
extern const char *const launch_placeholder_level;
extern const char *const launch_placeholder_level3;

// One command: its key, the line as the file wrote it, its words, and its
// program while it runs.
struct launch_struct {
    SDLKey sym;
    int mods;
    // The key as the title and the lines name it ("F5").
    std::string key;
    std::string text;
    std::vector<std::string> words;
    // The running program's process id, 0 when none runs.
    pid_t pid;
};

// Splits text into words: blanks separate them; '...' keeps everything
// inside as it is; "..." too, except that a backslash before \, ", $ or `
// stands for that character; outside quotes a backslash makes the next
// character an ordinary one. Nothing expands: no variables, no ~, no
// patterns, no commands. A ;, |, &, <, >, (, ), $ or ` outside quotes is
// refused, since without a shell it would not do what it does in one; so
// are an unknown {placeholder} in a word, an unclosed quote, a backslash at
// the end and a line without words. Returns 0, or -1 with *reason saying why.
int launch_split(const std::string &text, std::vector<std::string> *words, std::string *reason);

// The words with every placeholder filled in: the program's arguments.
std::vector<std::string> launch_arguments(const std::vector<std::string> &words,
                                          const std::string &data_folder, int level_number);

// Starts the program of arguments (arguments[0], found on the PATH) without
// a shell and without waiting: standard input, output and error are the
// editor's, every other descriptor is closed in it, and its signals start
// unblocked at their defaults. Returns 0 with *pid set, or -1 with *reason
// saying why it cannot start.
int launch_spawn(const std::vector<std::string> &arguments, pid_t *pid, std::string *reason);

// The path of the program a command names, from the user and never from a
// data folder: a name with a slash is taken as it is when absolute, else
// from preferences_folder (the preferences file's folder: "./my-checker" is
// the one beside the file); a bare name is searched in the PATH entries
// that are absolute paths of folders other than data_folder (an empty or
// relative entry, which would mean the working directory, is skipped) for
// an executable regular file. Returns 0 with *path, or -1 with *reason.
int launch_resolve(const std::string &program, const std::string &preferences_folder,
                   const std::string &data_folder, std::string *path, std::string *reason);

// How a program that ended ended, from waitpid's status: "status N" or
// "signal N (NAME)".
std::string launch_exit_text(int status);

// The commands in force, replacing any before (running programs of the old
// ones are still reaped).
void launch_set_commands(const std::vector<launch_struct> &commands);
std::vector<launch_struct> *launch_commands(void);

// The command whose key is sym with exactly the modifiers mods, or null.
launch_struct *launch_find(SDLKey sym, int mods);

// The key of command pressed in the editor: when its program still runs, a
// line says so and nothing starts; when edits are unsaved, a line says the
// level is saved first and it is saved (a failed save starts nothing); then
// the program starts, with the data folder ("" when unknown: a command that
// names it does not start) and the level number, and a line says so (or why
// it cannot start). Returns 0 when it started, else -1.
int launch_run(launch_struct *command, const std::string &data_folder, int level_number);

// launch_run with the working directory as the data folder (--data and the
// start screen make the data folder the working directory).
int launch_run_here(launch_struct *command, int level_number);

// Once per frame: each program that ended is reaped, with a line saying
// how it ended. Never waits.
void launch_reap(void);
