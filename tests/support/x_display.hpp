#pragma once

namespace tolm::test {

// Waits until the X server accepts a connection and holds that connection for
// the rest of the test process. An X server resets when its last client
// leaves and refuses connections while it does; with one connection held, the
// windows and contexts that tests open and close never meet a reset.
// Fails the calling test when no server answers within a few seconds.
void hold_x_display();

// Keeps the OpenGL driver that the current context loaded in memory until the
// process ends. The driver is a library loaded at run time and unloaded at
// exit; its static data then goes, and the leak checker would take what that
// data still points to for leaks.
void pin_gl_driver();

// Asks a window to close as a window manager's close button does (the
// WM_DELETE_WINDOW message). Fails the calling test when no server answers.
void request_window_close(unsigned long window);

} // namespace tolm::test
