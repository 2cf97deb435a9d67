#pragma once

// A small client of the application frame for tests: scripted clock and
// window input, recording views, adapters and presenters, and an application
// over them that opens a real window and loads the engine's own screen shader.

#include "base/application.hpp"
#include "base/application_presenter.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/graphics/texture_render_target.hpp"
#include "base/io/native_file_system.hpp"
#include "support/resource_folder.hpp"
#include "support/x_display.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolm::test {

enum class test_layer { clear = 0, low = 1, middle = 2, high = 3 };

// Frame durations in microseconds, in order, then `after` for every further
// frame. The game clock reads the sum of the frames so far.
class scripted_clock : public frame_clock {
public:
    std::deque<std::int64_t> frames;
    std::int64_t after = 16000;

    void start() override { ++starts; }
    std::int64_t restart_frame_clock() override {
        std::int64_t frame = after;
        if (!frames.empty()) {
            frame = frames.front();
            frames.pop_front();
        }
        total += frame;
        return frame;
    }
    std::uint32_t get_frame_milliseconds() const override { return 0; }
    std::uint32_t get_game_milliseconds() const override { return static_cast<std::uint32_t>(total / 1000); }

    int starts = 0;
    std::int64_t total = 0;
};

// The loop ran on long past what a test scripted.
class runaway_loop : public std::runtime_error {
public:
    runaway_loop() : std::runtime_error("the main loop did not end") {}
};

// Serves the events scripted for each iteration (counted from 0), runs the
// actions scripted for it before its events, and records what the frame set.
class scripted_input : public window_input {
public:
    std::map<int, std::vector<sf::Event>> events;
    std::map<int, std::function<void()>> actions;
    math::vector<2, int> mouse_position{0, 0};

    bool poll_event(sf::Window&, sf::Event& event) override {
        if (!polling) {
            polling = true;
            if (iteration > 1000) {
                throw runaway_loop();
            }
            if (auto action = actions.find(iteration); action != actions.end()) {
                action->second();
            }
            if (auto scripted = events.find(iteration); scripted != events.end()) {
                pending.assign(scripted->second.begin(), scripted->second.end());
            }
        }
        if (!pending.empty()) {
            event = pending.front();
            pending.pop_front();
            return true;
        }
        polling = false;
        ++iteration;
        return false;
    }
    math::vector<2, int> get_mouse_position(sf::Window const&) const override { return mouse_position; }
    void set_mouse_cursor_visible(sf::Window&, bool visible) override { cursor_visible.push_back(visible); }
    // The cursor goes where it is put.
    void set_mouse_position(sf::Window&, math::vector<2, int> const& position) override {
        mouse_position = position;
        placed.push_back(position);
    }
    bool is_key_pressed(int key) const override { return keys.count(key) != 0; }
    bool is_mouse_button_pressed(int button) const override { return buttons.count(button) != 0; }

    // The iteration now running: its events have been polled.
    int current_iteration() const { return iteration - 1; }

    int iteration = 0;
    std::vector<bool> cursor_visible;
    std::vector<math::vector<2, int>> placed;
    // The keys and buttons held.
    std::set<int> keys;
    std::set<int> buttons;

private:
    bool polling = false;
    std::deque<sf::Event> pending;
};

inline sf::Event make_event(sf::Event::EventType type) {
    sf::Event event{};
    event.type = type;
    return event;
}

inline sf::Event make_text_event(std::uint32_t code) {
    sf::Event event = make_event(sf::Event::TextEntered);
    event.text.unicode = code;
    return event;
}

inline sf::Event make_resize_event(unsigned int width, unsigned int height) {
    sf::Event event = make_event(sf::Event::Resized);
    event.size.width = width;
    event.size.height = height;
    return event;
}

// Records every call it receives.
class recording_adapter : public input::input_adapter {
public:
    recording_adapter(bool mouse, bool hide, bool keyboard) : mouse(mouse), hide(hide), keyboard(keyboard) {}

    void set_mouse_cursor_position(utility::time const&, math::vector<2, int> const& position) override {
        positions.push_back(position);
    }
    bool wants_mouse_focus() const override { return mouse; }
    bool hide_mouse_cursor() const override { return hide; }
    bool wants_keyboard_focus() const override { return keyboard; }
    void handle_mouse_input(utility::time const&) override { ++mouse_inputs; }
    void handle_keyboard_input(utility::time const&) override { ++keyboard_inputs; }
    void handle_text_input(utility::time const&, char c) override { text.push_back(c); }

    bool mouse;
    bool hide;
    bool keyboard;
    std::vector<math::vector<2, int>> positions;
    int mouse_inputs = 0;
    int keyboard_inputs = 0;
    std::string text;
};

// A view that records its resizes and draws and runs an optional drawing.
class recording_view : public view {
public:
    explicit recording_view(std::string name, std::vector<std::string>* log = nullptr)
        : name(std::move(name)), log(log) {}

    void resize(math::box<2, int> const& size) override {
        resizes.push_back(size);
        if (log != nullptr) {
            log->push_back("resize " + name);
        }
    }

    void draw(utility::time const& time, math::box<2, int> const& view_size,
              graphics::render_target& target) override {
        draw_times.push_back(time);
        draw_sizes.push_back(view_size);
        target_sizes.push_back(target.get_size());
        if (auto* texture_target = dynamic_cast<graphics::texture_render_target*>(&target)) {
            framebuffers.push_back(texture_target->get_framebuffer());
            textures.push_back(texture_target->get_texture());
        }
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        bound_framebuffers.push_back(static_cast<unsigned int>(bound));
        if (log != nullptr) {
            log->push_back("draw " + name);
        }
        if (drawing) {
            drawing();
        }
    }

    input::input_adapter* get_input_adapter() override { return adapter; }

    std::string name;
    std::vector<std::string>* log;
    input::input_adapter* adapter = nullptr;
    std::function<void()> drawing;

    std::vector<math::box<2, int>> resizes;
    std::vector<utility::time> draw_times;
    std::vector<math::box<2, int>> draw_sizes;
    std::vector<math::box<2, int>> target_sizes;
    std::vector<unsigned int> framebuffers;
    std::vector<unsigned int> textures;
    std::vector<unsigned int> bound_framebuffers;
};

// A place names the presenter the mapper makes for it; a negative number
// makes none.
struct test_place {
    int number;
};

class test_presenter : public application_presenter {
public:
    test_presenter(int number, std::vector<std::string>& log, bool stoppable)
        : number(number), log(log), stoppable(stoppable) {}
    ~test_presenter() override { log.push_back("destroy " + std::to_string(number)); }

    void start(utility::event_bus& new_bus) override {
        bus = &new_bus;
        log.push_back("start " + std::to_string(number));
        // Reached by every event of the tree while this presenter's bus lives.
        new_bus.add_handler<events::window_focus>([this](events::window_focus&) {
            this->log.push_back("focus seen by " + std::to_string(number));
        });
    }
    bool can_stop() override { return stoppable; }
    void stop() override { log.push_back("stop " + std::to_string(number)); }
    void update(utility::time const& time) override { updates.push_back(time); }

    int number;
    std::vector<std::string>& log;
    bool stoppable;
    utility::event_bus* bus = nullptr;
    std::vector<utility::time> updates;
};

class test_mapper {
public:
    std::unique_ptr<application_presenter> get_presenter(test_place const& place) const {
        log->push_back("map " + std::to_string(place.number));
        if (announce_on != nullptr) {
            announce_on->fire_event(events::window_focus{true});
        }
        if (place.number < 0) {
            return nullptr;
        }
        auto made = std::make_unique<test_presenter>(place.number, *log, stoppable);
        last = made.get();
        return made;
    }

    std::vector<std::string>* log = nullptr;
    bool stoppable = true;
    // When set, every mapping fires a focus event on this bus first, which
    // the presenters whose buses are still attached see.
    utility::event_bus* announce_on = nullptr;
    mutable test_presenter* last = nullptr;
};

class test_application : public application<test_layer, application_presenter, test_mapper> {
public:
    test_application(diagnostics::report& report, io::file_system const& file_system,
                     test_mapper const& mapper, frame_clock& clock, window_input& input)
        : application(report, file_system, mapper, clock, input) {}

    void startup(utility::event_bus& bus, content::content_manager& content) override {
        startup_bus = &bus;
        startup_content = &content;
        if (on_startup) {
            on_startup(bus);
        }
    }
    void shutdown() override { ++shutdowns; }
    void update(utility::time const& time, math::box<2, int> const& view_size) override {
        updates.push_back(time);
        update_sizes.push_back(view_size);
        if (on_update) {
            on_update();
        }
    }
    math::box<2, int> get_view_size() const override {
        return forced_view_size.has_value() ? forced_view_size.get_value() : application::get_view_size();
    }

    std::function<void(utility::event_bus&)> on_startup;
    std::function<void()> on_update;
    utility::maybe<math::box<2, int>> forced_view_size;

    utility::event_bus* startup_bus = nullptr;
    content::content_manager* startup_content = nullptr;
    int shutdowns = 0;
    std::vector<utility::time> updates;
    std::vector<math::box<2, int>> update_sizes;
};

// Builds a test application over a scripted clock and input.
class frame_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        hold_x_display();
        ASSERT_FALSE(HasFatalFailure());
        mapper.log = &log;
        app = std::make_unique<test_application>(report, files, mapper, clock, input);
        pin_gl_driver();
    }

    void TearDown() override { app.reset(); }

    // Ends the loop by a close event at the given iteration.
    void close_at(int iteration) { input.events[iteration].push_back(make_event(sf::Event::Closed)); }

    diagnostics::stored_report report;
    io::native_file_system files{resource_folder()};
    std::vector<std::string> log;
    test_mapper mapper;
    scripted_clock clock;
    scripted_input input;
    std::unique_ptr<test_application> app;
};

} // namespace tolm::test
