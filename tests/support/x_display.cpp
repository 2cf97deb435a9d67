#include "support/x_display.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <thread>

// Last: its macros (None, Bool) would rename names of the headers above.
#include <X11/Xlib.h>

namespace tolm::test {

namespace {

// The window library already loads the X client library; its functions are
// reached by name so that the tests need no link of their own to it.
template <typename F>
F* x_function(char const* name) {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    return library != nullptr ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
}

void* open_display() {
    auto* open = x_function<decltype(XOpenDisplay)>("XOpenDisplay");
    if (open == nullptr) {
        return nullptr;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (void* display = open(nullptr)) {
            return display;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

int pin_driver(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

} // namespace

void pin_gl_driver() {
    dl_iterate_phdr(pin_driver, nullptr);
}

void request_window_close(unsigned long window) {
    auto* open = x_function<decltype(XOpenDisplay)>("XOpenDisplay");
    auto* intern = x_function<decltype(XInternAtom)>("XInternAtom");
    auto* send = x_function<decltype(XSendEvent)>("XSendEvent");
    auto* close = x_function<decltype(XCloseDisplay)>("XCloseDisplay");
    ASSERT_TRUE(open != nullptr && intern != nullptr && send != nullptr && close != nullptr);
    Display* display = open(nullptr);
    ASSERT_NE(display, nullptr);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = intern(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(intern(display, "WM_DELETE_WINDOW", False));
    send(display, window, False, NoEventMask, &event);
    // Closing the connection sends what it holds.
    close(display);
}

void hold_x_display() {
    static void* const display = open_display();
    ASSERT_NE(display, nullptr) << "no X server answered; run the tests under xvfb-run";
}

} // namespace tolm::test
