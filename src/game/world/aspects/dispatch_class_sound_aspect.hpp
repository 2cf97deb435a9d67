#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "base/utility/randomizer.hpp"
#include "game/content/flags/key_marker_type.hpp"
#include "game/content/flags/sound_subclass_type.hpp"
#include "game/content/flags/standing_material_type.hpp"
#include "game/world/components/class_sounds.hpp"
#include "game/world/components/thing.hpp"

#include <array>
#include <optional>
#include <vector>

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// The subclass that a standing material plays, by material number; none
// for material 0 (not standing).
using material_map = std::array<std::optional<flags::sound_subclass_type>, 7>;

extern material_map const character_left_walk_map;
extern material_map const character_right_walk_map;
extern material_map const character_left_run_map;
extern material_map const character_right_run_map;
extern material_map const character_land_map;
extern material_map const character_jump_map;

// Turns world events into the class sounds of things whose template has a
// sound class: the create sound, footsteps by animation markers and the
// standing material, jumps and landings by material, one of two death
// sounds at random, and the subclasses that class_sound events name.
//
// A thing's create sound is played at this aspect's next pass rather than
// at once, before the sound aspects of that step start it: a sound entity
// made while the level places its things would take the id that the next
// placed thing must get.
class dispatch_class_sound_aspect
    : public utility::inner_join_aspect<components::class_sounds, components::thing> {
public:
    dispatch_class_sound_aspect(utility::component_system& cs, level_presenter& presenter);

    // Plays the create sounds of the things made since the last pass.
    void update(utility::time time) override;
    using inner_join_aspect::update;

    // The subclass that the map gives for the material, played on the thing.
    void dispatch_from_map(material_map const& map, utility::entity_id thing,
                           flags::standing_material_type material);
    // The sound of one animation marker.
    void handle_animation_marker(utility::entity_id thing, components::class_sounds& sounds,
                                 flags::key_marker_type marker);

private:
    // Calls f with each class_sounds component of the thing. Playing a sound
    // makes a sound entity and ties, never class_sounds components, so the
    // walk stays valid.
    template <typename F>
    void each_class(utility::entity_id thing, F f);

    void play(utility::entity_id thing, flags::sound_subclass_type subclass);

    level_presenter& presenter;
    utility::randomizer random;
    std::vector<utility::entity_id> created;
};

} // namespace tolm::game::world::aspects
