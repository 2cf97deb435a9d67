#include "game/world/sounds/sound_presenter.hpp"

#include "game/world/sounds/aspects/sound_aspect.hpp"
#include "game/world/sounds/aspects/thing_sound_aspect.hpp"
#include "game/world/sounds/sound_model.hpp"
#include "game/world/verb_registrar.hpp"

namespace tolm::game::world::sounds {

namespace {

// Radii given by scripts are divided by this before use.
constexpr float script_radius_scale = 10.5f;

utility::entity_id play_pos(sound_presenter& p, int sound, sound_presenter::vector position, float volume,
                            float min_radius, float max_radius, sound_presenter::sound_flags flags) {
    return p.play_sound_pos(sound, position, volume, min_radius / script_radius_scale,
                            max_radius / script_radius_scale, flags);
}

utility::entity_id play_thing(sound_presenter& p, int sound, utility::entity_id thing, float volume,
                              float min_radius, float max_radius, sound_presenter::sound_flags flags) {
    return p.play_sound_thing(sound, thing, volume, min_radius / script_radius_scale,
                              max_radius / script_radius_scale, flags);
}

} // namespace

sound_presenter::sound_presenter(content::content_manager& content) : content(content) {}

void sound_presenter::start(level_model& started, sound_model& started_sounds) {
    model = &started;
    sounds = &started_sounds;
    model->ecs.emplace_aspect<aspects::thing_sound_aspect>();
    model->ecs.emplace_aspect<aspects::sound_aspect>(*model);
}

// Not built yet (see verb_registration.cpp).
void sound_presenter::update(utility::time const&) {}
utility::entity_id sound_presenter::play_sound_local(int, float, float, sound_flags) {
    return -1;
}
utility::entity_id sound_presenter::play_sound_pos(int, vector, float, float, float, sound_flags) {
    return -1;
}
utility::entity_id sound_presenter::play_sound_thing(int, utility::entity_id, float, float, float,
                                                     sound_flags) {
    return -1;
}
utility::entity_id sound_presenter::play_sound_class(utility::entity_id, flags::sound_subclass_type) {
    return -1;
}
void sound_presenter::stop_sound(utility::entity_id, float) {}
void sound_presenter::change_sound_pitch(utility::entity_id, float, float) {}
void sound_presenter::change_sound_vol(utility::entity_id, float, float) {}
void sound_presenter::play_song(int, int, int) {}
void sound_presenter::set_music_vol(float) {}

void sound_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    using s = sound_presenter;
    verb_registrar<s>(verbs, state, [](level_presenter& p) -> s& { return p.get_sounds(); })
        .add<&s::change_sound_pitch>("changesoundpitch")
        .add<&s::change_sound_vol>("changesoundvol")
        .add<&s::play_song>("playsong")
        .add<&s::play_sound_local>("playsoundlocal")
        .add<&play_pos>("playsoundpos")
        .add<&play_thing>("playsoundthing")
        .add<&s::set_music_vol>("setmusicvol")
        .add<&s::stop_sound>("stopsound");
}

} // namespace tolm::game::world::sounds
