#pragma once

#include "base/application.hpp"
#include "base/application_presenter.hpp"
#include "base/diagnostics/report.hpp"
#include "base/utility/randomizer.hpp"
#include "client/clear_screen_view.hpp"
#include "client/presenter_mapper.hpp"
#include "client/view_layer.hpp"
#include "game/content/vfs/virtual_file_system.hpp"
#include "game/level_state.hpp"

#include <memory>
#include <string>

namespace tolm::client {

class hud_view;

namespace world {
class level_view;
}

namespace action {
class action_view;
}

// The game: chooses the episode named on the command line, loads the named
// level with its scripts compiled against every verb, runs it in the frame's
// fixed-step loop and draws it in four layers.
class application : public tolm::application<view_layer, application_presenter, presenter_mapper> {
public:
    application(content::vfs::virtual_file_system& file_system, diagnostics::report& report,
                std::string episode_name, std::string level_name);
    // With a clock and a window input of the caller's, which outlive the
    // application.
    application(content::vfs::virtual_file_system& file_system, diagnostics::report& report,
                std::string episode_name, std::string level_name, frame_clock& clock, window_input& input);
    ~application() override;

    // Start-up in its fixed order: the print handler, the views, the verbs,
    // the episode, the level and its presenter, the place and the layers.
    void startup(utility::event_bus& bus, content::content_manager& content) override;
    void shutdown() override;
    // Steps the running level.
    void update(utility::time const& time, math::box<2, int> const& view_size) override;

    // The client's verbs, the script engine's system verbs, then the level's.
    void register_verbs();

    action::action_view& get_action_view() { return *action_view; }
    game::level_state& get_level_state() { return level_state; }

private:
    presenter_mapper mapper;
    clear_screen_view clear_screen;
    std::string episode_name;
    std::string level_name;
    content::vfs::virtual_file_system& file_system;
    diagnostics::report& report;
    utility::randomizer randomizer;
    std::unique_ptr<world::level_view> level_view;
    std::unique_ptr<hud_view> hud;
    std::unique_ptr<action::action_view> action_view;
    // Declared last, so destroyed first: the level goes before the views.
    game::level_state level_state;
};

} // namespace tolm::client
