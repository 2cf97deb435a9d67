/*
 * Draws once per pass, then runs the updates owed in whole ticks.
 */
#include "base/utility/game_loop.hpp"

namespace tolm::utility {

void game_loop::run() {
    running = true;
    std::uint32_t last_draw = 0;
    std::uint32_t last_update = 0;
    while (running) {
        std::uint32_t const now = clock.get_current_timestamp().milliseconds;
        draw(time(now, last_draw));
        last_draw = now;
        // With a tick of 20, 50 ms owed runs two updates and carries 10 over to later passes.
        while (now - last_update >= tick) {
            update(time(last_update + tick, last_update));
            last_update += tick;
        }
    }
}

} // namespace tolm::utility
