#pragma once

#include "base/content/assets/shader.hpp"
#include "base/graphics/gui_renderer.hpp"
#include "base/gui/widget.hpp"
#include "base/gui/widgets/panel.hpp"
#include "base/input/device_state.hpp"
#include "base/input/gui_input_adapter.hpp"
#include "base/view.hpp"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolm::gui {

// A view that owns a tree of widgets under a root panel: lays it out in the
// view's box, draws it through its sprite renderer with a depth that grows
// down the tree, and routes the mouse to the widget under the cursor and keys
// and text to the widget that holds the keyboard focus. Widgets are never
// removed; they live as long as the view.
class gui_view : public view {
public:
    // The shader must outlive the view; the devices are what the adapter
    // polls for buttons and keys.
    explicit gui_view(content::assets::shader const& shader,
                      input::device_state const& devices = input::sfml_device_state::get());
    ~gui_view() override;

    gui_view(gui_view const&) = delete;
    gui_view& operator=(gui_view const&) = delete;

    // Constructs a T from (this view, args...) as the newest child of parent.
    template <typename T, typename... ArgT>
    T& add_child(widget& parent, ArgT&&... args) {
        auto made = std::make_unique<T>(*this, std::forward<ArgT>(args)...);
        T& child = *made;
        children[&parent].push_back(std::move(made));
        return child;
    }

    // Sets the root's box and lays the tree out.
    void resize(math::box<2, int> const& view_size) override;
    // Lays the tree out again in the root's box.
    void layout();
    void draw(utility::time const& time, math::box<2, int> const& view_size,
              graphics::render_target& target) override;
    input::input_adapter* get_input_adapter() override { return &input_adapter; }

    // The visible widget that wants the mouse and contains the point, with
    // its depth, searching the widget at depth and its subtree; the deepest
    // wins, and of equal depths the earlier added sibling.
    std::pair<widget*, int> get_mouse_over_widget(math::vector<2, int> const& point, widget& from, int depth);

    void set_mouse_cursor_position(utility::time const& time, math::vector<2, int> const& point);
    bool wants_mouse_focus() const {
        return mouse_over_widget != nullptr || keyboard_focus_widget != nullptr;
    }
    bool wants_keyboard_focus() const { return keyboard_focus_widget != nullptr; }
    void on_mouse_button_down(utility::time const& time, math::vector<2, int> const& point, int button);
    void on_mouse_button_up(utility::time const& time, math::vector<2, int> const& point, int button);
    void on_keyboard_key_down(utility::time const& time, int key, bool shift, bool control, bool alt);
    void on_keyboard_key_up(utility::time const& time, int key, bool shift, bool control, bool alt);
    void on_keyboard_text_entered(utility::time const& time, char c);

    widgets::panel& get_root() { return root; }
    widgets::panel const& get_root() const { return root; }
    widget* get_mouse_over_widget() const { return mouse_over_widget; }
    widget* get_keyboard_focus_widget() const { return keyboard_focus_widget; }
    graphics::gui_renderer const& get_renderer() const { return renderer; }
    input::gui_input_adapter<gui_view> const& get_gui_input_adapter() const { return input_adapter; }

    // Calls f with each child of parent, the most recently added first. The
    // walk goes by index, so a child added meanwhile is skipped and nothing
    // it holds is invalidated.
    template <typename F>
    void for_each_child(widget const& parent, F&& f) {
        walk_children(parent, [&](widget& child) { f(child); });
    }
    template <typename F>
    void for_each_child(widget const& parent, F&& f) const {
        walk_children(parent, [&](widget const& child) { f(child); });
    }

private:
    template <typename F>
    void walk_children(widget const& parent, F&& f) const {
        auto const found = children.find(&parent);
        if (found == children.end()) {
            return;
        }
        std::vector<std::unique_ptr<widget>> const& list = found->second;
        for (std::size_t i = list.size(); i-- > 0;) {
            f(*list[i]);
        }
    }

    widgets::panel& make_root();
    void layout(widget& w, math::box<2, int> const& box);
    void draw(utility::time const& time, widget const& w, int depth);

    input::gui_input_adapter<gui_view> input_adapter;
    // Each widget's children in the order they were added; the root is the
    // one child of no parent.
    std::unordered_map<widget const*, std::vector<std::unique_ptr<widget>>> children;
    widgets::panel& root;
    graphics::gui_renderer renderer;
    widget* mouse_over_widget = nullptr;
    widget* keyboard_focus_widget = nullptr;
};

} // namespace tolm::gui
