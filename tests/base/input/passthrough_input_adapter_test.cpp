/*
 * Checks that the passthrough adapter claims mouse and keyboard focus, hides the cursor and
 * forwards device polling to the object it wraps.
 */
#include "base/input/passthrough_input_adapter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the wrapped object and logs the current time of each polling call. It has no
// cursor or text handler, so the adapter can only compile if it forwards nothing else.
class device_poller {
public:
    void handle_mouse_input(tolm::utility::time const& time) {
        mouse.push_back(time.get_current().milliseconds);
    }
    void handle_keyboard_input(tolm::utility::time const& time) {
        keyboard.push_back(time.get_current().milliseconds);
    }
    std::vector<std::uint32_t> mouse;
    std::vector<std::uint32_t> keyboard;
};

TEST(passthrough_input_adapter, takes_every_focus_hides_the_cursor_and_passes_polling_on) {
    device_poller poller;
    tolm::input::passthrough_input_adapter<device_poller> adapter(poller);
    tolm::input::input_adapter& base = adapter;

    EXPECT_TRUE(base.wants_mouse_focus());
    EXPECT_TRUE(base.wants_keyboard_focus());
    EXPECT_TRUE(base.hide_mouse_cursor());

    // These two calls carry times 1 and 2. Neither value may turn up in the logs compared below.
    base.set_mouse_cursor_position(tolm::utility::time(1, 0), {5, 5});
    base.handle_text_input(tolm::utility::time(2, 0), 'q');
    base.handle_mouse_input(tolm::utility::time(32, 16));
    base.handle_keyboard_input(tolm::utility::time(48, 32));

    EXPECT_EQ(poller.mouse, std::vector<std::uint32_t>{32});
    EXPECT_EQ(poller.keyboard, std::vector<std::uint32_t>{48});
}

} // namespace
