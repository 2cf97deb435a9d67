#include "game/world/sounds/aspects/sound_aspect.hpp"

#include "base/events/destroyed.hpp"
#include "game/world/level_model.hpp"
#include "game/world/sounds/audio.hpp"
#include "game/world/sounds/components/foley.hpp"
#include "game/world/sounds/components/stop_when_destroyed.hpp"
#include "game/world/sounds/components/thing_sound.hpp"
#include "game/world/sounds/components/voice.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace tolm::game::world::sounds::aspects {

namespace {

// Removes every tie of type T, on any entity, to the sound entity. The ties
// are collected first: erasing while walking the pool would break the walk.
template <typename T>
void untie(utility::component_system& cs, utility::entity_id sound) {
    std::vector<std::pair<utility::entity_id, T const*>> ties;
    for (auto const& entry : cs.get_pool<T>()) {
        if (entry.value.sound == sound) {
            ties.emplace_back(entry.entity, &entry.value);
        }
    }
    for (auto const& [entity, tie] : ties) {
        cs.erase_component(entity, *tie);
    }
}

// Gives every sound that a tie of type T on the entity names the minimal
// stop delay.
template <typename T>
void stop_tied(utility::component_system& cs, utility::entity_id entity) {
    for (auto const& tie : cs.find_component<T>(entity)) {
        for (auto& sound : cs.find_component<components::sound>(tie.value.sound)) {
            sound.value.stop_delay = audio::minimal_delay;
        }
    }
}

} // namespace

sound_aspect::sound_aspect(utility::component_system& cs, level_model& model)
    : inner_join_aspect(cs), model(model) {
    cs.bus.add_handler<events::destroyed>([this](events::destroyed& e) { destroyed(e.entity); });
}

void sound_aspect::update(utility::time const& time, utility::entity_id entity, components::sound& sound) {
    auto const dt = static_cast<float>(time.get_elapsed_seconds());
    if (sound.stop_delay > 0.0f) {
        sound.stop_delay -= dt;
        if (sound.stop_delay <= 0.0f) {
            sound.audio.stop();
            // A sound stopped before its first pass is over too: it is
            // erased below instead of being started.
            sound.started = true;
        }
    }

    if (sound.started && sound.audio.getStatus() == sf::SoundSource::Stopped) {
        // Erasing during the join is safe: the join checks every slot first.
        cs.erase_entity(entity);
        return;
    }

    sound.volume.update(dt);
    sound.pitch.update(dt);

    float factor = 1.0f;
    if (sound.positional && sound.max_radius > sound.min_radius) {
        float const d = math::length(model.camera_model.current.position - sound.position);
        factor = std::clamp((d - sound.max_radius) / (sound.min_radius - sound.max_radius), 0.0f, 1.0f);
    }
    sound.audio.setVolume(audio::volume(factor * sound.volume.value));
    sound.audio.setPitch(audio::pitch(sound.pitch.value));

    if (!sound.started) {
        sound.started = true;
        sound.audio.play();
    }
}

// Runs before the component system removes the entity's own components.
void sound_aspect::destroyed(utility::entity_id entity) {
    for (auto& sound : cs.find_component<components::sound>(entity)) {
        sound.value.audio.stop();
    }
    untie<components::thing_sound>(cs, entity);
    untie<components::voice>(cs, entity);
    untie<components::foley>(cs, entity);
    // Also the ties that would stop it with a thing: left behind, they would
    // pile up on the thing and, once the id is handed out again, stop
    // another sound.
    untie<components::stop_when_destroyed>(cs, entity);
    stop_tied<components::foley>(cs, entity);
    stop_tied<components::stop_when_destroyed>(cs, entity);
}

} // namespace tolm::game::world::sounds::aspects
