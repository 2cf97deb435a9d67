#pragma once

#include "base/content/assets/shader.hpp"
#include "base/content/content_manager.hpp"
#include "base/content/loaders/shader_loader.hpp"
#include "base/diagnostics/report.hpp"
#include "base/events/exit.hpp"
#include "base/events/exiting.hpp"
#include "base/events/resized.hpp"
#include "base/events/terminated.hpp"
#include "base/events/window_focus.hpp"
#include "base/frame_clock.hpp"
#include "base/graphics/default_render_target.hpp"
#include "base/graphics/texture_render_target.hpp"
#include "base/input/input_adapter.hpp"
#include "base/io/file_system.hpp"
#include "base/math/box.hpp"
#include "base/scale_to_view.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/maybe.hpp"
#include "base/utility/time.hpp"
#include "base/view.hpp"
#include "base/window_input.hpp"

#include <GL/glew.h>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Window.hpp>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace tolm {

// The program's spine: opens the window with its OpenGL context, owns the root
// event bus, a content manager, the render targets and the screen shader,
// keeps the views by layer, hosts the current presenter and runs the main
// loop. L is the view layer enumeration, P the presenter base and M the mapper
// whose get_presenter(place) makes the presenter of a place.
template <typename L, typename P, typename M>
class application {
public:
    application(diagnostics::report& report, io::file_system const& file_system, M const& mapper)
        : application(report, file_system, mapper, nullptr, nullptr) {}

    // The clock and the window input replace the program's own; both must
    // outlive the frame.
    application(diagnostics::report& report, io::file_system const& file_system, M const& mapper,
                frame_clock& clock, window_input& input)
        : application(report, file_system, mapper, &clock, &input) {}

    virtual ~application() {
        // The members' GL objects are released with this context current.
        window.setActive(true);
    }

    application(application const&) = delete;
    application& operator=(application const&) = delete;

    virtual void startup(utility::event_bus& bus, content::content_manager& content) = 0;
    virtual void shutdown() = 0;
    virtual void update(utility::time const&, math::box<2, int> const& /*view_size*/) {}

    // From (0, 0) to the window's current width and height.
    virtual math::box<2, int> get_view_size() const { return get_window_box(); }

    // Calls startup, then loops until the exit is accepted.
    void run() {
        root_bus.add_handler<events::exit>([this](events::exit&) { handle_exit(); });
        running = true;

        startup(root_bus, content);
        clock->start();

        view_size = get_view_size();
        for (auto& [layer, entry] : views) {
            if (view* v = get(entry)) {
                v->resize(view_size);
            }
        }
        *render_target = graphics::texture_render_target(view_size);
        *screen_target = graphics::default_render_target(get_window_box());

        accumulator = 0;
        while (running) {
            poll_events();
            draw_frame();
            run_due_steps();
        }
    }

    // Makes the place's presenter current unless the current one cannot stop.
    template <typename PlaceT>
    void set_place(PlaceT const& place) {
        if (presenter != nullptr && !presenter->can_stop()) {
            return;
        }
        if (presenter != nullptr) {
            presenter->stop();
        }

        presenter_bus = std::make_unique<utility::event_bus>(&root_bus);
        presenter = std::unique_ptr<P>(mapper->get_presenter(place));
        if (presenter != nullptr) {
            presenter->start(*presenter_bus);
        }
    }

    // Puts a view at a layer, replacing what the layer held, and resizes it to
    // the current view box; a null view leaves the layer empty. The frame does
    // not own the view.
    void set_view(L layer, view* v) {
        views[static_cast<int>(layer)] = utility::maybe<view*>(v);
        if (v != nullptr) {
            v->resize(view_size);
        }
    }

    // The view at a layer, null for an empty layer.
    view* get_view(L layer) const {
        auto const entry = views.find(static_cast<int>(layer));
        return entry != views.end() ? get(entry->second) : nullptr;
    }

    // The layers that hold a view, in drawing order.
    std::vector<L> get_layers() const {
        std::vector<L> layers;
        for (auto const& [layer, entry] : views) {
            if (get(entry) != nullptr) {
                layers.push_back(static_cast<L>(layer));
            }
        }
        return layers;
    }

    // (0, 0, 0, 0) until the loop starts, then the box the views are drawn in.
    math::box<2, int> const& get_view_box() const { return view_size; }

    sf::Window& get_window() { return window; }
    window_input& get_window_input() { return *input; }
    utility::event_bus& get_event_bus() { return root_bus; }
    content::content_manager& get_content_manager() { return content; }

private:
    application(diagnostics::report& report, io::file_system const& file_system, M const& mapper,
                frame_clock* injected_clock, window_input* injected_input)
        : report(report), file_system(file_system),
          window(sf::VideoMode(1280, 720, 32), "Tolm",
                 sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close,
                 sf::ContextSettings(24, 8, 0, 2, 0)),
          content(report, file_system), mapper(&mapper) {
        if (injected_clock == nullptr) {
            own_clock = std::make_unique<sfml_frame_clock>();
            injected_clock = own_clock.get();
        }
        if (injected_input == nullptr) {
            own_input = std::make_unique<sfml_window_input>();
            injected_input = own_input.get();
        }
        clock = injected_clock;
        input = injected_input;

        window.setActive(true);
        window.setVerticalSyncEnabled(true);

        if (glewInit() != GLEW_OK) {
            throw std::exception();
        }

        screen_shader = &content.load<content::assets::shader>("screen.glsl");
        diffuse_location = glGetUniformLocation(screen_shader->get_id(), "diffuse");

        render_target = std::make_unique<graphics::texture_render_target>(get_window_box());
        screen_target = std::make_unique<graphics::default_render_target>(get_window_box());
    }

    static view* get(utility::maybe<view*> const& entry) {
        return entry.has_value() ? entry.get_value() : nullptr;
    }

    math::box<2, int> get_window_box() const {
        sf::Vector2u const size = window.getSize();
        return {{0, 0}, {static_cast<int>(size.x), static_cast<int>(size.y)}};
    }

    // The time handed to draws and text input: the game clock's reading, and
    // the reading of the previous frame.
    utility::time make_frame_time() const {
        std::uint32_t const now = clock->get_game_milliseconds();
        std::uint32_t const since_frame = clock->get_frame_milliseconds();
        return utility::time(utility::timestamp(now),
                             utility::timestamp(since_frame <= now ? now - since_frame : 0));
    }

    input::input_adapter* find_keyboard_adapter() {
        input::input_adapter* found = nullptr;
        for (auto& [layer, entry] : views) {
            if (view* v = get(entry)) {
                if (input::input_adapter* adapter = v->get_input_adapter();
                    adapter != nullptr && adapter->wants_keyboard_focus()) {
                    found = adapter;
                }
            }
        }
        return found;
    }

    void handle_exit() {
        events::exiting exiting;
        exiting.cancel = false;
        root_bus.fire_event(exiting);
        if (exiting.cancel) {
            return;
        }
        root_bus.fire_event(events::terminated());
        running = false;
    }

    void poll_events() {
        sf::Event event;
        while (input->poll_event(window, event)) {
            switch (event.type) {
            case sf::Event::Closed:
                root_bus.fire_event(events::exit());
                break;

            case sf::Event::Resized:
                resize();
                break;

            case sf::Event::LostFocus:
                root_bus.fire_event(events::window_focus{false});
                break;

            case sf::Event::GainedFocus:
                root_bus.fire_event(events::window_focus{true});
                break;

            case sf::Event::TextEntered:
                handle_text(event.text.unicode);
                break;

            default:
                break;
            }
        }
    }

    void resize() {
        math::box<2, int> const new_size = get_view_size();
        if (new_size == view_size) {
            return;
        }
        view_size = new_size;
        root_bus.fire_event(events::resized{view_size});
        *render_target = graphics::texture_render_target(view_size);
        *screen_target = graphics::default_render_target(get_window_box());
        for (auto& [layer, entry] : views) {
            if (view* v = get(entry)) {
                v->resize(view_size);
            }
        }
    }

    void handle_text(std::uint32_t code) {
        char const byte = static_cast<char>(code & 0xFFu);
        if (byte < 32 || byte > 126) {
            return;
        }
        if (input::input_adapter* adapter = find_keyboard_adapter()) {
            adapter->handle_text_input(make_frame_time(), byte);
        }
    }

    void draw_frame() {
        utility::time const time = make_frame_time();

        window.setActive(true);
        render_target->static_set_render_target();
        for (auto& [layer, entry] : views) {
            if (view* v = get(entry)) {
                v->draw(time, view_size, *render_target);
            }
        }

        screen_target->static_set_render_target();
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);

        glUseProgram(screen_shader->get_id());
        glUniform1i(diffuse_location, 0);
        glActiveTexture(GL_TEXTURE0);
        render_target->bind_texture();

        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-1.0f, -1.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(1.0f, -1.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(1.0f, 1.0f, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex3f(-1.0f, 1.0f, 0.0f);
        glEnd();

        window.display();
    }

    // Adds the frame's time to the accumulator, sub-millisecond part included,
    // and runs one step per whole tick it holds.
    void run_due_steps() {
        accumulator += clock->restart_frame_clock();
        std::int64_t const tick_microseconds = std::int64_t{tick} * 1000;
        while (accumulator >= tick_microseconds) {
            step();
            accumulator -= tick_microseconds;
        }
    }

    void step() {
        std::uint32_t const now = clock->get_game_milliseconds();
        utility::time const time(utility::timestamp(now + tick), utility::timestamp(now));

        sf::Vector2u const window_size = window.getSize();
        math::vector<2, int> const position =
            scale_to_view(input->get_mouse_position(window), {window_size.x, window_size.y}, view_size);

        input::input_adapter* mouse_adapter = nullptr;
        input::input_adapter* keyboard_adapter = nullptr;
        for (auto& [layer, entry] : views) {
            view* v = get(entry);
            input::input_adapter* adapter = v != nullptr ? v->get_input_adapter() : nullptr;
            if (adapter == nullptr) {
                continue;
            }
            adapter->set_mouse_cursor_position(time, position);
            if (adapter->wants_mouse_focus()) {
                mouse_adapter = adapter;
            }
            if (adapter->wants_keyboard_focus()) {
                keyboard_adapter = adapter;
            }
        }

        if (mouse_adapter != nullptr) {
            input->set_mouse_cursor_visible(window, !mouse_adapter->hide_mouse_cursor());
            mouse_adapter->handle_mouse_input(time);
        }
        if (keyboard_adapter != nullptr) {
            keyboard_adapter->handle_keyboard_input(time);
        }
        if (presenter != nullptr) {
            presenter->update(time);
        }
        update(time, view_size);
    }

    // Members are declared so that the window outlives every GL object of the
    // frame: the content manager's assets and the render targets are released
    // before it closes, and none is made before its context is current.
    utility::event_bus root_bus;
    diagnostics::report& report;
    io::file_system const& file_system;
    std::uint32_t const tick = 16;

    std::unique_ptr<frame_clock> own_clock;
    std::unique_ptr<window_input> own_input;
    frame_clock* clock = nullptr;
    window_input* input = nullptr;

    sf::Window window;
    content::content_manager content;
    std::unique_ptr<graphics::default_render_target> screen_target;
    std::unique_ptr<graphics::texture_render_target> render_target;
    content::assets::shader const* screen_shader = nullptr;
    GLint diffuse_location = -1;

    math::box<2, int> view_size;
    std::map<int, utility::maybe<view*>> views;

    bool running = false;
    // Microseconds of frame time not yet run as steps.
    std::int64_t accumulator = 0;

    M const* mapper;
    std::unique_ptr<utility::event_bus> presenter_bus;
    std::unique_ptr<P> presenter;
};

} // namespace tolm
