/*
 * Plays animation keys on the mixes of things: keys are started into a pool, and each update moves
 * them on, reports the markers they passed and lets every track of a mix take its strongest key.
 * start must come before the operations on keys and mixes, because the model, pool and bus
 * pointers are null until then. An update first runs the stop timers, then notes what the tracks
 * showed, advances the keys and lastly sets up fades. Marker handlers run in the midst of this and
 * may start or stop keys, so a key is looked up again after its markers went out. Pose queries
 * only read what the tracks hold.
 */
#include "game/world/keys/key_presenter.hpp"

#include "base/content/exception.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/events/animation_marker.hpp"
#include "game/world/level_model.hpp"
#include "game/world/verb_registrar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolm::game::world::keys {

namespace {

constexpr auto free_at_end = static_cast<std::uint32_t>(flags::key_flag::free_at_end);

} // namespace

key_presenter::key_presenter(content::content_manager& content) : content(content) {}

void key_presenter::start(level_model& started, key_model& started_keys, utility::event_bus& started_bus) {
    model = &started;
    keys = &started_keys;
    bus = &started_bus;
}

// Turns a content_exception into null, so that a bad key number ends in the caller's failure
// value. Exceptions of other types pass through.
content::assets::animation const* key_presenter::find_animation(int key) const {
    try {
        return &content.get_asset<content::assets::animation>(key);
    } catch (content::content_exception const&) {
        return nullptr;
    }
}

key_mix const* key_presenter::find_mix(int mix) const {
    // keys is null until start, and a pose asked for before then finds no mix.
    return keys == nullptr ? nullptr : keys->find_mix(mix);
}

int key_presenter::create_key_mix() {
    return keys->mixes.emplace(key_mix{}).get_index();
}

int key_presenter::GetThingMixId(utility::entity_id thing) {
    components::thing* const t = model->find_thing(thing);
    if (t == nullptr) {
        return -1;
    }
    // A living thing's mix is freed only with the thing; the check keeps a
    // mix id that somehow names nothing from being used.
    if (t->key_mix < 0 || keys->find_mix(t->key_mix) == nullptr) {
        key_mix mix;
        // advance_key reads the thing from the mix to say whose markers were passed.
        mix.thing = thing;
        t->key_mix = keys->mixes.emplace(mix).get_index();
    }
    return t->key_mix;
}

// The common end of the ways to start a key; callers have already checked the mix and the
// animation. The key keeps only the animation's address, so the asset must stay loaded for as long
// as the key plays.
int key_presenter::start_key(int mix, content::assets::animation const& animation,
                             std::array<std::int32_t, 3> priority, key_flags flags) {
    if (keys->key_count >= key_model::max_keys) {
        return -1;
    }
    key_state state;
    state.mix = mix;
    state.animation = &animation;
    state.flags = flags;
    // The serial orders keys by age, which settles equal priorities, and tells advance_key whether
    // a slot still holds the same key.
    state.serial = keys->next_serial++;
    state.priority = priority;
    int const slot = keys->keys.emplace(state).get_index();
    // The list grows with the slots and does not shrink, so a reused slot keeps its raised
    // generation.
    if (static_cast<std::size_t>(slot) >= keys->generations.size()) {
        keys->generations.resize(static_cast<std::size_t>(slot) + 1, 0);
    }
    ++keys->key_count;
    // Slot 5 at generation 2 gives 2 * 65536 + 5 = 131077.
    return keys->get_key_id(slot);
}

void key_presenter::free_key(int slot) {
    keys->keys.erase(slot);
    auto& generation = keys->generations[static_cast<std::size_t>(slot)];
    // Raising the generation makes ids kept for the ended key fail the comparison in find_key.
    // 0x7FFF wraps to 0, so an id comes round again after 32768 keys in the same slot.
    generation = static_cast<std::uint16_t>((generation + 1) & key_model::generation_mask);
    --keys->key_count;
}

int key_presenter::play_key(utility::entity_id thing, int key, int priority, key_flags flags) {
    // Refused before the mix is made, so a refusal changes nothing.
    auto const* const animation = find_animation(key);
    if (animation == nullptr || model->find_thing(thing) == nullptr) {
        return -1;
    }
    return start_key(GetThingMixId(thing), *animation, {priority, priority, priority}, flags);
}

int key_presenter::play_mix_key(int mix, int key, int priority, key_flags flags) {
    auto const* const animation = find_animation(key);
    if (animation == nullptr || keys->find_mix(mix) == nullptr) {
        return -1;
    }
    return start_key(mix, *animation, {priority, priority, priority}, flags);
}

int key_presenter::play_mode(utility::entity_id thing, flags::puppet_submode_type submode) {
    components::thing* const t = model->find_thing(thing);
    if (t == nullptr || t->puppet == nullptr) {
        return -1;
    }
    components::puppet_animations const* puppet = nullptr;
    for (auto const& c : model->ecs.find_component<components::puppet_animations>(thing)) {
        puppet = &c.value;
    }
    if (puppet == nullptr) {
        return -1;
    }
    // A negative mode or submode would become a huge index in these casts, so the single upper
    // bound check below refuses it too.
    auto const mode = static_cast<std::size_t>(puppet->mode);
    auto const slot = static_cast<std::size_t>(submode);
    auto const& modes = t->puppet->modes;
    if (mode >= modes.size() || slot >= modes[mode].size()) {
        return -1;
    }
    auto const& entry = modes[mode][slot];
    if (entry.animation == nullptr) {
        return -1;
    }
    auto const first = static_cast<std::int32_t>(entry.lo_priority);
    auto const second = static_cast<std::int32_t>(entry.hi_priority);
    // The order is track 0, 1, 2: a lo_priority of 2 and a hi_priority of 5 give {5, 2, 5}. Nodes
    // on track 0 thus follow the high priority, those on track 1 the low one.
    return start_key(GetThingMixId(thing), *entry.animation, {second, first, std::max(first, second)},
                     entry.flags);
}

void key_presenter::stop_key(utility::entity_id, int key, float delay) {
    key_state* const state = keys->find_key(key);
    if (state == nullptr) {
        return;
    }
    // The key plays on while its timer runs, and a later call with a delay replaces the time left.
    // A NaN delay fails this test and frees the key at once.
    if (delay > 0.0f) {
        state->stop_timer = delay;
    } else {
        // find_key has matched the generation, so the low 16 bits name the slot of this very key.
        free_key(key & (key_model::max_keys - 1));
    }
}

void key_presenter::stop_all_mix_keys(int mix) {
    if (keys->find_mix(mix) == nullptr) {
        return;
    }
    // Steps past each key before freeing it: the walk goes on by index.
    for (auto it = keys->keys.begin(); it != keys->keys.end();) {
        auto& element = *it++;
        if (element.get_value().mix == mix) {
            free_key(element.get_index());
        }
    }
}

void key_presenter::expunge_thing_animations(utility::entity_id thing) {
    components::thing const* const t = model->find_thing(thing);
    if (t == nullptr || keys->find_mix(t->key_mix) == nullptr) {
        return;
    }
    // The keys must go before the mix: stop_all_mix_keys returns early for a mix that is no longer
    // in the pool, which would leave them playing without one.
    stop_all_mix_keys(t->key_mix);
    keys->mixes.erase(t->key_mix);
}

float key_presenter::get_key_len(int key) {
    auto const* const animation = find_animation(key);
    if (animation == nullptr) {
        return 0.0f;
    }
    // A rate too small for a float would give a length without bound.
    float const length = static_cast<float>(animation->frame_count) / static_cast<float>(animation->frame_rate);
    // This also catches 0 frames at a rate of 0, which divides to NaN. 30 frames at a rate of 15
    // give 2 seconds.
    return std::isfinite(length) ? length : 0.0f;
}

void key_presenter::DispatchAllMarkers(utility::entity_id thing, markers const& list, double from, double to,
                                       bool wrap, double frame_count) {
    marker_window const window(from, to, wrap, frame_count);
    // The list belongs to an animation asset, which no handler changes.
    for (auto const& [frame, type] : list) {
        if (window.selects(frame)) {
            DispatchMarker(thing, type);
        }
    }
}

void key_presenter::DispatchMarker(utility::entity_id thing, flags::key_marker_type type) {
    bus->fire_event(events::animation_marker(thing, type));
}

void key_presenter::update(utility::time const& time) {
    double const dt = time.get_elapsed_seconds();

    // Every pool walk below goes on by index against the live pool, so keys
    // freed or started on the way (by marker handlers) are seen as they are.
    for (auto it = keys->keys.begin(); it != keys->keys.end();) {
        auto& element = *it++;
        key_state& state = element.get_value();
        // A timer of 0 means that no stop is pending. Timers run before the keys advance, so a key
        // whose time is up in this step neither moves nor fires markers any more.
        if (state.stop_timer > 0.0f) {
            state.stop_timer = static_cast<float>(state.stop_timer - static_cast<float>(dt));
            if (!(state.stop_timer > 0.0f)) {
                free_key(element.get_index());
            }
        }
    }

    // Entries outlive their mixes, so the marks are cleared here and set again just for the mixes
    // now in the pool. A mix that a handler makes during this update at an unmarked index is
    // passed over when the fades are set up.
    for (auto& entry : shown) {
        entry.kept = false;
    }
    for (auto& element : keys->mixes) {
        auto const index = static_cast<std::size_t>(element.get_index());
        if (index >= shown.size()) {
            shown.resize(index + 1);
        }
        shown[index].kept = true;
        auto& tracks = element.get_value().tracks;
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            key_mix_track& track = tracks[t];
            shown[index].animation[t] = track.animation;
            shown[index].frame[t] = track.frame;
            // Resetting the priority makes the keys compete for the track afresh in each step. The
            // animation and frame stay, so a track that no key takes goes on showing its last
            // frame.
            track.priority = std::numeric_limits<std::int32_t>::min();
            // The weight falls by 2 per second, so a fade that starts at 0.5 lasts a quarter of a
            // second. Dropping the previous animation at 0 keeps get_track_pose from blending with
            // a negative weight.
            track.blend -= 2.0 * dt;
            if (!(track.blend > 0.0)) {
                track.previous_animation = nullptr;
            }
        }
    }

    // Keys started from here on, by marker handlers, wait for the next update.
    std::uint32_t const first_new = keys->next_serial;
    for (auto it = keys->keys.begin(); it != keys->keys.end();) {
        int const slot = (*it++).get_index();
        advance_key(slot, dt, first_new);
    }

    // A track whose winning key shows another animation than the track
    // showed before the step fades that one out. Deciding this once the
    // winner is known keeps a weaker key that came first in the pool from
    // starting a fade of its own.
    for (auto& element : keys->mixes) {
        auto const index = static_cast<std::size_t>(element.get_index());
        if (index >= shown.size() || !shown[index].kept) {
            continue;
        }
        auto& tracks = element.get_value().tracks;
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            key_mix_track& track = tracks[t];
            // Animations are compared, not keys: a new key of the same animation takes over
            // without a fade.
            if (track.animation != shown[index].animation[t]) {
                track.previous_animation = shown[index].animation[t];
                track.previous_frame = shown[index].frame[t];
                // The new animation starts at half weight rather than none. A fade still under way
                // is replaced, and a track that showed nothing before gets a null previous
                // animation and so no blend.
                track.blend = 0.5;
            }
        }
    }
}

void key_presenter::advance_key(int slot, double dt, std::uint32_t first_new) {
    key_state* state = &keys->keys.get_pool_object(slot).get_value();
    std::uint32_t const serial = state->serial;
    // True for serials from first_new up to next_serial. With first_new 10 and next_serial 12,
    // serial 11 gives 1 < 2 and waits, while serial 9 wraps to 4294967295 and goes on. The
    // unsigned differences keep this right when the serial counter itself wraps.
    if (serial - first_new < keys->next_serial - first_new) {
        return;
    }

    double const old = state->time;
    state->time = old + state->speed * dt;
    if (state->animation != nullptr) {
        auto const& animation = *state->animation;
        double const n = animation.frame_count;
        double const from = old * animation.frame_rate;
        double const to = state->time * animation.frame_rate;
        // Stored before the markers go out, because the state pointer may no longer be valid once
        // handlers have run.
        state->frame = get_step_frame(state->flags, to, animation.frame_count);
        // Judged on the frames played, so that a key that rests on frame 0
        // past its end ends as well.
        bool const ends = (state->flags.get_bits() & free_at_end) != 0 && to >= n;

        if (key_mix const* const mix = keys->find_mix(state->mix)) {
            // Only a key without flags loops, the same condition that get_step_frame uses. The
            // times passed are not reduced, so the window can tell a whole loop from no movement.
            DispatchAllMarkers(mix->thing, animation.markers, from, to, state->flags.get_bits() == 0, n);
        }
        // A handler may have stopped this key, and a newer key taken its
        // slot; either way it takes no further part.
        auto* const element = keys->keys.try_get_pool_object(slot);
        if (element == nullptr || element->get_value().serial != serial) {
            return;
        }
        state = &element->get_value();
        // An ending key has fired its last markers but does not compete for the tracks in this
        // step.
        if (ends) {
            free_key(slot);
            return;
        }
    }

    // Looked up afresh, since a handler may have ended the mix too.
    key_mix* const mix = keys->find_mix(state->mix);
    if (mix == nullptr) {
        // Mixes end only together with their keys; a key without one has
        // nothing to pose.
        free_key(slot);
        return;
    }
    for (std::size_t t = 0; t < mix->tracks.size(); ++t) {
        key_mix_track& track = mix->tracks[t];
        std::int32_t const priority = state->priority[t];
        // The outcome does not depend on pool order: of two keys with priority 3 and serials 7 and
        // 9, the one with 9 wins whichever comes first.
        if (priority > track.priority || (priority == track.priority && state->serial > track.serial)) {
            track.animation = state->animation;
            track.frame = state->frame;
            track.priority = priority;
            track.serial = state->serial;
        }
    }
}

node_pose key_presenter::get_animation_frame(content::assets::animation const& animation, int node,
                                             double frame) const {
    return get_animation_pose(animation, node, frame);
}

node_pose key_presenter::get_track_pose(key_mix_track const& track, int node) {
    if (track.animation == nullptr) {
        return {};
    }
    node_pose const current = get_animation_pose(*track.animation, node, track.frame);
    if (track.previous_animation == nullptr) {
        return current;
    }
    // The previous animation is held still at the frame it last showed while it fades; only the
    // current one moves.
    node_pose const previous = get_animation_pose(*track.previous_animation, node, track.previous_frame);
    return blend_poses(current, previous, static_cast<float>(track.blend));
}

node_pose key_presenter::get_node_frame(int mix, int node,
                                        utility::flag_set<flags::mesh_node_type> type) const {
    key_mix const* const posed = find_mix(mix);
    if (posed == nullptr) {
        return {};
    }
    return get_track_pose(posed->tracks[static_cast<std::size_t>(get_node_track(type))], node);
}

void key_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    using k = key_presenter;
    // The lambda leads the registrar from the level's presenter to its keys. Each of the four
    // methods refuses numbers that name nothing, as scripts may pass any.
    verb_registrar<k>(verbs, state, [](level_presenter& p) -> k& { return p.get_keys(); })
        .add<&k::get_key_len>("getkeylen")
        .add<&k::play_key>("playkey")
        .add<&k::play_mode>("playmode")
        .add<&k::stop_key>("stopkey");
}

} // namespace tolm::game::world::keys
