#pragma once

#include <SFML/System/Clock.hpp>
#include <cstdint>

namespace tolm {

// The main loop's two clocks: the frame clock, restarted after every drawn
// frame, and the game clock, never restarted.
class frame_clock {
public:
    virtual ~frame_clock() = default;

    // Starts both clocks from zero.
    virtual void start() = 0;
    // The frame clock's reading in microseconds; restarts it.
    virtual std::int64_t restart_frame_clock() = 0;
    // The frame clock's reading in whole milliseconds.
    virtual std::uint32_t get_frame_milliseconds() const = 0;
    // The game clock's reading in whole milliseconds.
    virtual std::uint32_t get_game_milliseconds() const = 0;
};

// The frame clock of the running program: two sf::Clocks.
class sfml_frame_clock : public frame_clock {
public:
    void start() override {
        frame.restart();
        game.restart();
    }
    std::int64_t restart_frame_clock() override { return frame.restart().asMicroseconds(); }
    std::uint32_t get_frame_milliseconds() const override {
        return static_cast<std::uint32_t>(frame.getElapsedTime().asMilliseconds());
    }
    std::uint32_t get_game_milliseconds() const override {
        return static_cast<std::uint32_t>(game.getElapsedTime().asMilliseconds());
    }

private:
    sf::Clock frame;
    sf::Clock game;
};

} // namespace tolm
