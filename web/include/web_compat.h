// Declarations the browser's C library lacks, included before every source
// of the browser build; web_libraries.cpp defines them as the browser can.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The browser's SDL_FillRect paints the canvas itself and refuses a locked
// surface; the editor fills its locked 8-bit picture as SDL 1.2 does, in
// its pixels: this name replaces it everywhere, the display library's
// header included.
#define SDL_FillRect web_fill_rect

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
#endif
// Always fails with EINVAL, as on a file system without RENAME_NOREPLACE:
// callers then look at the new name themselves.
int renameat2(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
              unsigned int flags);

// The browser runs no outside program (src/platform says so before any is
// tried); the one file action glibc adds is declared for the code that
// would set it up, and fails with ENOSYS.
int posix_spawn_file_actions_addclosefrom_np(void *actions, int from);

#ifdef __cplusplus
}
#endif
