/*
 * Turns play requests into entities carrying components::sound and leaves starting, easing,
 * attenuating and erasing them to sound_aspect. The play methods go through make_sound, which
 * enforces the limit on live sounds, and then add the placement and the ties on the thing. Stops
 * and changes write fields of the component, which the aspect acts on at its next pass. The
 * listener, the ambient sound and the music have no entities and are driven directly by update.
 * Call start first: the models it stores are used by everything here except load_sound, find_sound
 * and register_verbs.
 */
#include "game/world/sounds/sound_presenter.hpp"

#include "base/content/exception.hpp"
#include "base/content/loaders/sound_loader.hpp"
#include "base/exception.hpp"
#include "game/content/assets/soundclass.hpp"
#include "game/world/level_model.hpp"
#include "game/world/sounds/aspects/sound_aspect.hpp"
#include "game/world/sounds/aspects/thing_sound_aspect.hpp"
#include "game/world/sounds/audio.hpp"
#include "game/world/sounds/components/foley.hpp"
#include "game/world/sounds/components/sound.hpp"
#include "game/world/sounds/components/stop_when_destroyed.hpp"
#include "game/world/sounds/components/thing_sound.hpp"
#include "game/world/sounds/components/voice.hpp"
#include "game/world/sounds/sound_model.hpp"
#include "game/world/verb_registrar.hpp"

#include <SFML/Audio/Listener.hpp>
#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <cmath>

namespace tolm::game::world::sounds {

namespace {

using flag = flags::sound_flag;

// Radii given by scripts are divided by this before use.
constexpr float script_radius_scale = 10.5f;
// The radii that a negative one (or flag 0x2000, the maximum) takes.
constexpr float default_min_radius = 5.0f / script_radius_scale;
// Both defaults are divided already, because play_sound_pos works in world units: 25 / 10.5 is
// about 2.38, and the minimum 5 / 10.5 about 0.48.
constexpr float default_max_radius = 25.0f / script_radius_scale;

// Division keeps the sign, so a script radius of -1 arrives as about -0.095 and still selects the
// default in play_sound_pos.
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

// A radius that is not a number counts as a negative one.
float radius(float r) {
    return audio::finite_or(r, -1.0f);
}

} // namespace

sound_presenter::sound_presenter(content::content_manager& content) : content(content) {}

// Keeps plain pointers to both models, so they must outlive the presenter's use of them.
void sound_presenter::start(level_model& started, sound_model& started_sounds) {
    model = &started;
    sounds = &started_sounds;
    sounds->music.report = &content.get_report();
    // Comes first so that a following sound has this step's position before sound_aspect computes
    // its distance factor.
    model->ecs.emplace_aspect<aspects::thing_sound_aspect>();
    model->ecs.emplace_aspect<aspects::sound_aspect>(*model);
}

void sound_presenter::update(utility::time const& time) {
    auto const& camera = model->camera_model.current;
    auto const look = audio::position(camera.look);
    // A look vector of zero length (no camera yet) gives no direction.
    if (look.x != 0.0f || look.y != 0.0f || look.z != 0.0f) {
        sf::Listener::setDirection(look);
    }
    sf::Listener::setPosition(audio::position(camera.position));

    // A camera outside every sector hears no ambient sound.
    auto const* sector = model->find_sector(camera.sector);
    // Passed on at every update, so a change of sector or of its volume is picked up without any
    // event.
    set_ambient_sound(sector != nullptr ? sector->sound : nullptr,
                      sector != nullptr ? sector->sound_volume : 0);

    sounds->music.update(time.get_elapsed_seconds());
}

void sound_presenter::set_ambient_sound(content::assets::sound const* asset, float volume) {
    sf::Sound& ambient = sounds->ambient;
    // The same sound still running gets its volume adjusted and nothing more; going through the
    // last branch at each update would restart the loop over and over.
    if (asset != nullptr && ambient.getBuffer() == &asset->buffer &&
        ambient.getStatus() != sf::SoundSource::Stopped) {
        ambient.setVolume(audio::volume(volume));
    } else if (asset == nullptr) {
        ambient.stop();
    } else {
        ambient.setBuffer(asset->buffer);
        ambient.setLoop(true);
        ambient.setVolume(audio::volume(volume));
        ambient.setPosition(0.0f, 0.0f, 0.0f);
        // Relative to the listener at the origin, the sound stays with the camera as it moves.
        ambient.setRelativeToListener(true);
        ambient.setAttenuation(0.0f);
        ambient.play();
    }
}

content::assets::sound const* sound_presenter::find_sound(int id) const {
    if (id < 0) {
        return nullptr;
    }
    // The exception ends here, so a bad id from a script becomes a refused request for the caller.
    try {
        return &content.get_asset<content::assets::sound>(id);
    } catch (content::content_exception const&) {
        return nullptr;
    }
}

utility::entity_id sound_presenter::make_sound(content::assets::sound const& asset, float volume,
                                               sound_flags flags) {
    auto& ecs = model->ecs;
    // Sounds that are stopping still count until sound_aspect erases them. With 224 alive the next
    // request is refused before an entity exists, so nothing has to be undone.
    if (ecs.get_pool<components::sound>().size() >= max_sounds) {
        return -1;
    }
    utility::entity_id const entity = ecs.make_entity();
    auto& s = ecs.emplace_component<components::sound>(entity);
    s.audio.setBuffer(asset.buffer);
    s.audio.setVolume(audio::volume(volume));
    s.audio.setLoop(flags.contains(flag::loop));
    s.audio.setPitch(1.0f);
    // Turns off the library's own falloff; sound_aspect lowers the volume by distance instead, and
    // the two would otherwise add up.
    s.audio.setAttenuation(0.0f);
    // Needed besides the audio volume above, which sound_aspect overwrites from this eased value
    // at each pass. It is not clamped here: a volume of 2 at a distance factor of 0.5 plays at
    // full volume.
    s.volume.set(audio::finite_or(volume, 0.0f), 0.0f);
    s.pitch.set(1.0f, 0.0f);
    return entity;
}

utility::entity_id sound_presenter::make_sound(int sound, float volume, sound_flags flags) {
    auto const* asset = find_sound(sound);
    if (asset == nullptr) {
        return -1;
    }
    return make_sound(*asset, volume, flags);
}

utility::entity_id sound_presenter::play_sound_local(int sound, float volume, float panning,
                                                     sound_flags flags) {
    utility::entity_id const entity = make_sound(sound, volume, flags);
    if (entity == -1) {
        return -1;
    }
    // The entity was given its sound by make_sound just now, so begin() has a component to point
    // at.
    auto& s = *model->ecs.find_component<components::sound>(entity).begin();
    // Panning is a sideways offset from the listener, which is why the position has to be relative
    // to it.
    s.value.audio.setPosition(audio::finite_or(panning, 0.0f), 0.0f, 0.0f);
    s.value.audio.setRelativeToListener(true);
    s.value.audio.setMinDistance(1.0f);
    s.value.positional = false;
    return entity;
}

utility::entity_id sound_presenter::play_sound_pos(int sound, vector position, float volume, float min_radius,
                                                   float max_radius, sound_flags flags) {
    utility::entity_id const entity = make_sound(sound, volume, flags);
    if (entity == -1) {
        return -1;
    }
    auto& s = model->ecs.find_component<components::sound>(entity).begin()->value;
    // Sorting comes before the defaults, so a single negative radius ends up as the minimum
    // whichever argument held it. World radii of 3 and -1 give the default minimum and a maximum
    // of 3; two negative ones give both defaults.
    s.min_radius = std::min(radius(min_radius), radius(max_radius));
    s.max_radius = std::max(radius(min_radius), radius(max_radius));
    if (s.min_radius < 0.0f) {
        s.min_radius = default_min_radius;
    }
    if (s.max_radius < 0.0f || flags.contains(flag::default_max_radius)) {
        s.max_radius = default_max_radius;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        s.position[i] = audio::finite_or(position[i], 0.0f);
    }
    s.audio.setPosition(audio::position(s.position));
    s.audio.setRelativeToListener(false);
    s.audio.setMinDistance(s.min_radius);
    s.positional = true;
    return entity;
}

utility::entity_id sound_presenter::play_sound_thing(int sound, utility::entity_id thing, float volume,
                                                     float min_radius, float max_radius, sound_flags flags) {
    auto const* asset = find_sound(sound);
    auto* const target = model->find_thing(thing);
    if (asset == nullptr || target == nullptr) {
        return -1;
    }
    auto& ecs = model->ecs;
    // Looks at sounds tied by thing_sound only, so one played on the thing without follow_thing
    // does not count. Checked before the voice is stopped, so that a refused duplicate leaves the
    // current voice playing.
    if (flags.contains(flag::no_duplicate)) {
        for (auto const& follower : ecs.find_component<components::thing_sound>(thing)) {
            for (auto const& s : ecs.find_component<components::sound>(follower.value.sound)) {
                if (s.value.audio.getBuffer() == &asset->buffer) {
                    return -1;
                }
            }
        }
    }
    // Marks the old voice to stop at the next pass; its tie stays until its entity is erased.
    if (flags.contains(flag::voice)) {
        for (auto const& v : ecs.find_component<components::voice>(thing)) {
            stop_sound(v.value.sound, 0.0f);
        }
    }

    // Without follow_thing the sound stays at the position the thing has now.
    utility::entity_id const entity =
        play_sound_pos(sound, target->position, volume, min_radius, max_radius, flags);
    if (entity == -1) {
        return -1;
    }
    if (flags.contains(flag::follow_thing)) {
        ecs.emplace_component<components::thing_sound>(thing, entity);
    }
    if (flags.contains(flag::stop_with_thing)) {
        ecs.emplace_component<components::stop_when_destroyed>(thing, entity);
    }
    if (flags.contains(flag::voice)) {
        ecs.emplace_component<components::voice>(thing, entity);
    }
    return entity;
}

utility::entity_id sound_presenter::play_sound_class(utility::entity_id thing,
                                                     flags::sound_subclass_type subclass) {
    auto const* target = model->find_thing(thing);
    auto const index = static_cast<std::size_t>(subclass);
    // The index is unsigned, so a subclass below zero wraps to a huge value and fails the size
    // check too.
    if (target == nullptr || target->soundclass == nullptr || index >= target->soundclass->entries.size()) {
        return -1;
    }
    auto const& entry = target->soundclass->entries[index];
    if (entry.sound < 0) {
        return -1;
    }
    // Class sounds always follow their thing.
    sound_flags flags(static_cast<sound_flags::bits_type>(entry.flags));
    flags.add(flag::follow_thing);
    // The entry's radii go on undivided, unlike those that come through the script verbs.
    return play_sound_thing(entry.sound, thing, entry.volume, entry.min_radius, entry.max_radius, flags);
}

void sound_presenter::play_foley_loop_class(utility::entity_id thing, flags::sound_subclass_type subclass) {
    // Stopped even when the new entry plays nothing. The old foley tie is removed by sound_aspect
    // when the stopped entity is erased.
    stop_foley_loop(thing);
    utility::entity_id const entity = play_sound_class(thing, subclass);
    // Nothing played, nothing to tie: a tie to -1 would stay on the thing.
    if (entity != -1) {
        model->ecs.emplace_component<components::foley>(thing, entity);
    }
}

void sound_presenter::stop_foley_loop(utility::entity_id thing) {
    for (auto const& f : model->ecs.find_component<components::foley>(thing)) {
        stop_sound(f.value.sound, 0.0f);
    }
}

void sound_presenter::stop_sound(utility::entity_id sound, float delay) {
    // Also a delay that is not a number.
    if (!(delay > 0.0f)) {
        // A stop_delay of 0 means that no stop is pending, so an immediate stop needs a tiny
        // positive delay for sound_aspect to count down.
        delay = audio::minimal_delay;
    }
    // A later call replaces a delay that is still running.
    for (auto& s : model->ecs.find_component<components::sound>(sound)) {
        s.value.stop_delay = delay;
    }
}

void sound_presenter::change_sound_pitch(utility::entity_id sound, float pitch, float time) {
    for (auto& s : model->ecs.find_component<components::sound>(sound)) {
        s.value.pitch.set(audio::finite_or(pitch, 1.0f), time);
    }
}

void sound_presenter::change_sound_vol(utility::entity_id sound, float volume, float time) {
    for (auto& s : model->ecs.find_component<components::sound>(sound)) {
        s.value.volume.set(audio::finite_or(volume, 0.0f), time);
    }
}

// Takes script track numbers: 2, 4, 3 plays files 1, 2 and 3, then repeats 2 and 3.
void sound_presenter::play_song(int start, int end, int loop) {
    sounds->music.play_song(start, end, loop);
}

void sound_presenter::set_music_vol(float volume) {
    sounds->music.set_volume(volume);
}

int sound_presenter::load_sound(char const* name) {
    // The generic form gives equivalent separators one spelling, so a failed name is recognised
    // again however it was written. A null name becomes an empty key and is refused.
    std::string const key = boost::filesystem::path(name != nullptr ? name : "").generic_string();
    if (key.empty() || unloadable.contains(key)) {
        return -1;
    }
    try {
        return content.load_id<content::assets::sound>(key);
    } catch (tolm::exception const&) {
        // The content manager has reported why.
        unloadable.insert(key);
        return -1;
    }
}

void sound_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    using s = sound_presenter;
    // The two radius verbs bind the free functions above; bound to the members directly, script
    // radii would come out 10.5 times too large.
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
