/*
 * Supplies a leaf of fixed size, a plain container and an event recorder that tests hang into a
 * widget tree. The view passes itself as the first constructor argument when it adds one, so tests
 * give only the remaining arguments.
 */
#pragma once

// Small widgets for the GUI tests.

#include "base/gui/gui_view.hpp"

#include <string>
#include <vector>

namespace tolm::test {

// A leaf of a fixed content size; its minimum size adds its margins, as text
// does.
class block : public gui::widget {
public:
    block(gui::gui_view&, int width, int height) : width(width), height(height) {}

    math::box<2, int> get_minimum_size(gui::gui_view const&) const override {
        // The box starts at the origin, so its far corner is the size: a width of 20 with margins
        // of 3 and 4 gives 27.
        return {{0, 0}, {width + margin.left + margin.right, height + margin.top + margin.bottom}};
    }

    int width;
    int height;
};

// A container by the base rules alone, without fill.
class container : public gui::widget {
public:
    explicit container(gui::gui_view&) {}
};

// Records every event it receives into a shared log as "name event ...".
class probe : public gui::widget {
public:
    probe(gui::gui_view&, std::string name, std::vector<std::string>& log, bool mouse = true,
          bool keyboard = false)
        : name(std::move(name)), log(log), mouse(mouse), keyboard(keyboard) {}

    // True makes the probe a target that hides its children from the mouse; false lets the search
    // go on into them.
    bool wants_mouse_input() const override { return mouse; }
    bool wants_keyboard_focus() const override { return keyboard; }
    void on_mouse_over(utility::time const&) override { say("over"); }
    void on_mouse_out(utility::time const&) override { say("out"); }
    void on_mouse_down(utility::time const&, math::vector<2, int> const& p, int button) override {
        // The button is written as its SFML number, so a left press at 5,6 reads "down 5,6 b0".
        say("down " + point(p) + " b" + std::to_string(button));
    }
    void on_mouse_up(utility::time const&, math::vector<2, int> const& p, int button) override {
        say("up " + point(p) + " b" + std::to_string(button));
    }
    void on_gain_keyboard_focus(utility::time const&) override { say("gain"); }
    void on_lost_keyboard_focus(utility::time const&) override { say("lost"); }
    void on_text_entered(utility::time const&, char c) override { say(std::string("text ") + c); }
    void on_key_down(utility::time const&, int key, bool shift, bool control, bool alt) override {
        say("key down " + key_text(key, shift, control, alt));
    }
    void on_key_up(utility::time const&, int key, bool shift, bool control, bool alt) override {
        say("key up " + key_text(key, shift, control, alt));
    }

    std::string name;
    // Held by reference, so it must outlive the probe. Sharing one log is what makes the order of
    // events across several probes visible.
    std::vector<std::string>& log;
    bool mouse;
    bool keyboard;

private:
    void say(std::string const& what) { log.push_back(name + " " + what); }
    static std::string point(math::vector<2, int> const& p) {
        return std::to_string(p.x()) + "," + std::to_string(p.y());
    }
    // Modifiers are added in the fixed order shift, control, alt, whatever order they went down
    // in, so expected strings can be written out.
    static std::string key_text(int key, bool shift, bool control, bool alt) {
        return std::to_string(key) + (shift ? " shift" : "") + (control ? " control" : "") + (alt ? " alt" : "");
    }
};

} // namespace tolm::test
