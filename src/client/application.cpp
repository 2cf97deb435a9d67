/*
 * Builds the running game from an episode and a level name, then steps it. Start-up makes the
 * views, fills the verb table, compiles the level's scripts against it and connects the level's
 * presenter to the level view; later steps pass to that presenter through level_state.
 */
#include "client/application.hpp"

#include "base/events/print.hpp"
#include "client/action/action_place.hpp"
#include "client/action/action_view.hpp"
#include "client/client_verbs.hpp"
#include "client/hud_view.hpp"
#include "client/world/level_view.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/world/level_place.hpp"
#include "game/world/level_presenter.hpp"

#include <boost/algorithm/string/predicate.hpp>

#include <functional>
#include <iostream>
#include <locale>
#include <utility>

namespace tolm::client {

application::application(content::vfs::virtual_file_system& file_system, diagnostics::report& report,
                         std::string episode_name, std::string level_name)
    : tolm::application<view_layer, application_presenter, presenter_mapper>(report, file_system, mapper),
      mapper(*this), episode_name(std::move(episode_name)), level_name(std::move(level_name)),
      file_system(file_system), report(report) {}

application::application(content::vfs::virtual_file_system& file_system, diagnostics::report& report,
                         std::string episode_name, std::string level_name, frame_clock& clock,
                         window_input& input)
    : tolm::application<view_layer, application_presenter, presenter_mapper>(report, file_system, mapper, clock,
                                                                             input),
      mapper(*this), episode_name(std::move(episode_name)), level_name(std::move(level_name)),
      file_system(file_system), report(report) {}

// Defined here because the header only declares the view classes, and their unique_ptr members
// need the complete types to delete them.
application::~application() = default;

void application::startup(utility::event_bus& bus, content::content_manager& content) {
    bus.add_handler<events::print>([](events::print& event) { std::cout << event.text << std::endl; });

    // The views come first: the action presenter dereferences action_view when it starts.
    hud = std::make_unique<hud_view>(content);
    level_view = std::make_unique<world::level_view>(content);
    action_view = std::make_unique<action::action_view>();

    register_verbs();

    set_view(view_layer::clear_screen, &clear_screen);

    // Every match replaces the one before: the last mounted episode wins.
    for (auto const& episode : file_system.episodes) {
        // The comparison ignores case; if no episode matches, current_episode keeps its earlier
        // value.
        if (boost::algorithm::iequals(episode->get_episode().get_name(), episode_name, std::locale())) {
            file_system.current_episode = episode.get();
        }
    }

    auto level_content = std::make_shared<content::content_manager>(report, file_system);
    content::assets::level const* level = nullptr;
    {
        // The copy shares the verb table, so the level's scripts call the
        // verbs registered above.
        cog::compiler const compiler = level_state.compiler;
        // The compiler goes in by reference and dies with this block, so nothing may keep that
        // reference after the load.
        level = &level_content->load<content::assets::level>(level_name, std::cref(compiler));
    }
    level_state.current = std::make_unique<game::world::level_presenter>(
        level_state, game::world::level_place{level_content, *level});

    set_place(action::action_place{});

    level_state.current->start(bus);

    // Both pointers are set before the view goes to its layer, and are not owned by it. Replacing
    // level_state.current would leave them dangling unless they are set again.
    level_view->presenter = level_state.current.get();
    level_view->model = &level_state.current->get_model();
    set_view(view_layer::level, level_view.get());
    set_view(view_layer::hud, hud.get());
}

void application::shutdown() {}

void application::update(utility::time const& time, math::box<2, int> const&) {
    // No level exists until start-up has made one.
    if (level_state.current != nullptr) {
        level_state.current->update(time);
    }
}

void application::register_verbs() {
    // The random verbs keep a reference to the randomizer, which is declared before level_state
    // and so outlives the verb table in it.
    client::register_verbs(level_state, randomizer);
}

} // namespace tolm::client
