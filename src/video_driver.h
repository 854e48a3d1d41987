// Which video drivers of the display library give the editor a window: the
// text-mode ones draw the picture as characters into the terminal, and the
// off-screen ones show it nowhere; and how the library is asked to show it.
#pragma once

// Whether the editor may run on the video driver named driver (as
// SDL_VideoDriverName gives it). A driver without a window, text-mode
// (aalib, caca) or off-screen (offscreen, dummy), counts only when
// requested, the value of SDL_VIDEODRIVER (null when unset; a
// comma-separated list of names is accepted), names it; every other driver
// counts. Names compare without regard to case.
bool video_driver_shows_window(const char *driver, const char *requested);

// Before the display library starts: asks SDL 1.2 on top of SDL2
// (sdl12-compat) to show the window through its software renderer and
// without an OpenGL framebuffer, SDL_RENDER_DRIVER=software and
// SDL_FRAMEBUFFER_ACCELERATION=0, each only when the user has not set it.
// Through OpenGL (software OpenGL where there is no GPU) every update of the
// window, however small, converts and uploads the whole picture; the classic
// library reads neither. Returns 0, or -1 after a line when one could not be
// set (the library then chooses as it would).
int video_driver_prefer_software(void);

// What the editor asks the display library for, from the environment:
// video_driver_as_named when SDL_VIDEODRIVER (requested) names a driver, or
// else the window system's driver of the display that is set ("x11" for
// DISPLAY, "wayland" for WAYLAND_DISPLAY alone), so that no driver without a
// window is tried on the way; video_driver_no_display when neither is set (a
// text-mode driver would draw into the terminal). Empty values count as unset.
extern const char *const video_driver_as_named;
extern const char *const video_driver_no_display;
const char *video_driver_choose(const char *display, const char *wayland_display,
                                const char *requested);
