// Which video drivers of the display library give the editor a window: the
// text-mode ones draw the picture as characters into the terminal, and the
// off-screen ones show it nowhere.
#pragma once

// Whether the editor may run on the video driver named driver (as
// SDL_VideoDriverName gives it). A driver without a window, text-mode
// (aalib, caca) or off-screen (offscreen, dummy), counts only when
// requested, the value of SDL_VIDEODRIVER (null when unset; a
// comma-separated list of names is accepted), names it; every other driver
// counts. Names compare without regard to case.
bool video_driver_shows_window(const char *driver, const char *requested);
