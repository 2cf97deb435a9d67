#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "base/utility/time.hpp"
#include "cog/message_id.hpp"
#include "cog/message_type.hpp"
#include "game/content/flags/standing_material_type.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/physics/contact.hpp"

#include <optional>

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Walks, stands, falls, jumps and lands the player and actors. Each pass it
// looks straight down from a character for the ground: a character that
// stands is held at its model's insert offset above the ground by a spring
// on its velocity and walks along the ground by its thrust; one with no
// ground under it falls under the physics step's gravity with some air
// control. It tells scripts what a character steps onto and off, the sound
// and animation aspects what it stands on and when it jumps or lands, turns
// killed characters into corpses and draws or sheathes their sabers.
//
// A character without a model has no insert offset to stand by: its sweeps
// find nothing and it falls, under physics alone.
class character_controller_aspect
    : public utility::inner_join_aspect<components::character, components::thing> {
public:
    using vector = components::thing::vector;
    using contact = physics::contact;

    // Adds a character component to every actor and player made (and a
    // player component to the player); hears "killed".
    character_controller_aspect(utility::component_system& cs, level_presenter& presenter);

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id id, components::character&,
                components::thing& thing) override;

    void update_standing(utility::entity_id id, components::thing& thing, double dt);
    void update_falling(utility::entity_id id, components::thing& thing, double dt);

    // The nearest ground below the character, down to 1.5 insert offsets
    // when it walks and one when it falls (crouched: its size).
    std::optional<contact> run_walking_sweep(utility::entity_id id, components::thing& thing, double dt);
    std::optional<contact> run_falling_sweep(utility::entity_id id, components::thing& thing, double dt);

    // Attaches the character to a floor surface or a thing that can be
    // stood on, with "entered" and the new standing material; anything else
    // makes it fall and gives false. The land forms also announce landing.
    bool step_on_surface(utility::entity_id id, components::thing& thing, unsigned int surface,
                         contact const& c);
    bool step_on_thing(utility::entity_id id, components::thing& thing, int other, contact const& c);
    bool land_on_surface(utility::entity_id id, components::thing& thing, unsigned int surface,
                         contact const& c);
    bool land_on_thing(utility::entity_id id, components::thing& thing, int other, contact const& c);

    void set_is_falling(utility::entity_id id, components::thing& thing);
    void jump(utility::entity_id id, components::thing& thing);
    flags::standing_material_type get_standing_material(components::thing& thing);
    void on_killed(utility::entity_id id, components::thing& thing, utility::entity_id killer);

private:
    std::optional<contact> sweep(utility::entity_id id, components::thing& thing, vector const& reach);
    void send(cog::message_id message, int sender, flags::message_type sender_type,
              utility::entity_id source);

    level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
