#include "support/x_display.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <thread>

namespace tolm::test {

namespace {

// The window library already loads the X client library; it is reached by
// name so that the tests need no link of their own to it.
using open_display_function = void* (*)(char const*);

void* open_display() {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        return nullptr;
    }
    auto open = reinterpret_cast<open_display_function>(dlsym(library, "XOpenDisplay"));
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

void hold_x_display() {
    static void* const display = open_display();
    ASSERT_NE(display, nullptr) << "no X server answered; run the tests under xvfb-run";
}

} // namespace tolm::test
