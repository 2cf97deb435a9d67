#pragma once

#include "base/utility/time.hpp"

#include <cstdint>

namespace tolm::utility {

// A fixed-step loop over a clock: each iteration draws once with the time
// since the last draw, then updates once per whole tick since the last update.
class game_loop {
public:
    game_loop(timestamp_factory& clock, std::uint32_t tick) : clock(clock), tick(tick) {}
    virtual ~game_loop() = default;

    game_loop(game_loop const&) = delete;
    game_loop& operator=(game_loop const&) = delete;

    // Loops until stop() has been called; the flag is tested before each iteration.
    void run();
    void stop() { running = false; }

protected:
    virtual void update(time const& time) = 0;
    virtual void draw(time const& time) = 0;

private:
    timestamp_factory& clock;
    std::uint32_t const tick;
    bool running = false;
};

} // namespace tolm::utility
