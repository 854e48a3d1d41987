// The part of inih's interface the editor uses, for the browser build (whose
// toolchain has no inih): ini_parse_stream with inih's default settings.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*ini_handler)(void *user, const char *section, const char *name, const char *value);
typedef char *(*ini_reader)(char *str, int num, void *stream);

// Reads lines through reader (each at most 200 bytes, as inih's own
// INI_MAX_LINE): blank lines and those starting with ';' or '#' are skipped,
// "[name]" sets the section, "name = value" or "name : value" (both trimmed,
// the value cut at an inline " ;") calls handler; a continuation line (one
// starting with a space after a setting) calls it again with the same name.
// Returns 0, or the number of the first line that was none of these or
// whose handler returned 0.
int ini_parse_stream(ini_reader reader, void *stream, ini_handler handler, void *user);

#ifdef __cplusplus
}
#endif
