/*
 * Runs the game loop on a scripted clock and compares the draws and updates it makes with lists
 * worked out by hand. The clock feeds readings to the loop, the loop calls back into a recorder,
 * and the recorder stops the loop from inside a draw, without which run would not return.
 */
#include "base/utility/game_loop.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace {

using tolm::utility::time;
using tolm::utility::timestamp;

class scripted_timestamps : public tolm::utility::timestamp_factory {
public:
    explicit scripted_timestamps(std::deque<std::uint32_t> readings) : readings(std::move(readings)) {}

    // The last reading is kept and repeated, so the loop can ask for the time more often than the
    // script is long. The script must hold at least one reading, because front of an empty deque
    // is undefined.
    timestamp get_current_timestamp() override {
        std::uint32_t const now = readings.front();
        if (readings.size() > 1) {
            readings.pop_front();
        }
        return now;
    }

    std::deque<std::uint32_t> readings;
};

// Records (current, previous) of every draw and update; stops after a number of draws.
class recording_loop : public tolm::utility::game_loop {
public:
    recording_loop(tolm::utility::timestamp_factory& clock, std::uint32_t tick, int draw_limit)
        : game_loop(clock, tick), draw_limit(draw_limit) {}

    using reading = std::pair<std::uint32_t, std::uint32_t>;
    std::vector<reading> draws;
    std::vector<reading> updates;

protected:
    void update(time const& t) override {
        updates.emplace_back(t.get_current().milliseconds, t.get_span().get_start().milliseconds);
    }
    void draw(time const& t) override {
        draws.emplace_back(t.get_current().milliseconds, t.get_span().get_start().milliseconds);
        if (static_cast<int>(draws.size()) == draw_limit) {
            stop();
        }
    }

private:
    int draw_limit;
};

TEST(game_loop, draws_once_per_iteration_and_updates_once_per_whole_tick) {
    // With a tick of 10, reading 5 gives no update, 20 gives those for 10 and 20, 21 gives none,
    // and 70 gives the five from 30 to 70. Draws carry the raw readings, updates the multiples of
    // the tick.
    scripted_timestamps clock({5, 20, 21, 70});
    recording_loop loop(clock, 10, 4);

    loop.run();

    using r = recording_loop::reading;
    EXPECT_EQ(loop.draws, (std::vector<r>{{5, 0}, {20, 5}, {21, 20}, {70, 21}}));
    EXPECT_EQ(loop.updates,
              (std::vector<r>{{10, 0}, {20, 10}, {30, 20}, {40, 30}, {50, 40}, {60, 50}, {70, 60}}));
}

TEST(game_loop, a_stop_during_an_iteration_still_runs_its_updates) {
    // The only draw calls stop, yet the one whole tick of 16 in 30 is still updated; the 14 left
    // over are too few for a second.
    scripted_timestamps clock({30});
    recording_loop loop(clock, 16, 1);

    loop.run();

    EXPECT_EQ(loop.draws.size(), 1U);
    EXPECT_EQ(loop.updates.size(), 1U);
}

} // namespace
