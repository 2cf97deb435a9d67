/*
 * Supplies generated wave files and a player to a level, and lets tests read sound components and
 * run the component system without a whole level step.
 */
#include "sound_world.hpp"

#include "audio_files.hpp"

#include <iterator>

namespace tolm::game::testing {

sound_world::sound_world() {
    add_file("sound/long.wav", wav_tone(10.0));
    add_file("sound/short.wav", wav_tone(0.01));
    add_file("sound/hum.wav", wav_tone(1.0));
    add_file("sound/drone.wav", wav_tone(1.0));
}

void sound_world::start(level_text level) {
    // Both lines go last, so the numbers of the level's own things stay as they were. In an empty
    // level the placed thing is 0.
    level.templates.push_back("player none type=player");
    level.things.push_back("player 1 1 1 0 0 0 0");
    level_world::start(level.build());
}

world::sounds::components::sound* sound_world::sound(utility::entity_id entity) {
    auto found = model().ecs.find_component<world::sounds::components::sound>(entity);
    return found.empty() ? nullptr : &found.begin()->value;
}

std::size_t sound_world::sound_count() {
    return model().ecs.get_pool<world::sounds::components::sound>().size();
}

std::size_t sound_world::entity_count() {
    return static_cast<std::size_t>(std::distance(model().ecs.begin(), model().ecs.end()));
}

void sound_world::pass(math::vector<3, float> listener) {
    model().camera_model.current.position = listener;
    // The first pass runs from 100000 to 100016, the next from 100016 to 100032, so passes join
    // without a gap.
    model().ecs.update(utility::time(clock + 16, clock));
    clock += 16;
}

} // namespace tolm::game::testing
