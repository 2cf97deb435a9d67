#pragma once

#include "base/content/content_manager.hpp"
#include "base/math/quaternion.hpp"
#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/flag_set.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/flags/key_flag.hpp"
#include "game/content/flags/key_marker_type.hpp"
#include "game/content/flags/mesh_node_type.hpp"
#include "game/content/flags/puppet_submode_type.hpp"
#include "game/world/keys/key_frames.hpp"
#include "game/world/keys/key_model.hpp"
#include "game/world/keys/mesh_walk.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::keys {

// Plays keyframe animations (keys) on the models of things. Each animated
// thing has one key mix; any number of keys play on it, and each of its
// three tracks shows the key of the highest priority for that track, the
// newest among equals, cross-fading from the animation it showed before.
// Keys report the markers they pass as animation_marker events.
//
// It also walks a model's node hierarchy, posed from a mix or at rest, for
// the visitors of mesh_walk.hpp: physics contacts and segment queries walk a
// thing's model with visit_mesh_node (from node 0, the visitor's current
// matrix set to the thing's placement) or visit_mesh_hierarchy (which applies
// the placement itself), and the level view draws things and the
// first-person model through visit_mesh_node.
//
// Ids from scripts are checked: a thing, key number (animation asset), key
// id or mix id that names nothing makes an operation do nothing and return
// its failure value (-1, or 0 for a length).
class key_presenter {
public:
    using key_flags = utility::flag_set<flags::key_flag>;
    using vector = math::vector<3, float>;
    using quaternion = math::quaternion<float>;
    using markers = std::vector<std::pair<double, flags::key_marker_type>>;

    explicit key_presenter(content::content_manager& content);

    key_presenter(key_presenter const&) = delete;
    key_presenter& operator=(key_presenter const&) = delete;

    void start(level_model& model, key_model& keys, utility::event_bus& bus);
    // Counts down stop timers, advances every key by the step, fires the
    // markers it passed, frees the keys that ended and lets the tracks take
    // their keys.
    void update(utility::time const& time);

    // A mix of no thing (its markers are reported for thing 0).
    int create_key_mix();
    // The thing's mix, made on first use; -1 for an id that names no thing.
    int GetThingMixId(utility::entity_id thing);
    // Start a key of the animation asset `key`; the new key's id, or -1. A
    // key is first advanced by the next update.
    int play_key(utility::entity_id thing, int key, int priority, key_flags flags);
    int play_mix_key(int mix, int key, int priority, key_flags flags);
    // The key of the thing's puppet entry for the submode in its mode, or -1.
    int play_mode(utility::entity_id thing, flags::puppet_submode_type submode);
    // Frees the key after delay seconds, or at once for a delay not above 0.
    // The thing is not used.
    void stop_key(utility::entity_id thing, int key, float delay);
    void stop_all_mix_keys(int mix);
    // Frees every key of a thing that is being destroyed, and its mix.
    void expunge_thing_animations(utility::entity_id thing);
    // Seconds; 0 for a number that names no animation, or a length that a
    // float cannot hold.
    float get_key_len(int key);

    // Fires the markers of one step from frame `from` to `to`, in the
    // animation's order; each handler runs before the next marker is looked
    // at.
    void DispatchAllMarkers(utility::entity_id thing, markers const& list, double from, double to, bool wrap,
                            double frame_count);
    void DispatchMarker(utility::entity_id thing, flags::key_marker_type type);

    // A node's pose in an animation at a frame.
    node_pose get_animation_frame(content::assets::animation const& animation, int node, double frame) const;
    // A node's pose from the track of the mix that its type chooses, blended
    // with the track's previous animation; the zero pose for a mix not in
    // use or a track without an animation.
    node_pose get_node_frame(int mix, int node, utility::flag_set<flags::mesh_node_type> type) const;

    // Walks the model placed at position and orientation.
    template <mesh_visitor V>
    void visit_mesh_hierarchy(V& visitor, content::assets::model const& model, vector const& position,
                              quaternion const& orientation, int mix, content::assets::puppet const* puppet,
                              float head_pitch) const;
    // Walks the model from a node, relative to the visitor's current matrix.
    // A negative mix, or one not in use, shows the model at rest.
    template <mesh_visitor V>
    void visit_mesh_node(V& visitor, content::assets::model const& model, int mix, int node,
                         content::assets::puppet const* puppet, float head_pitch) const;

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    content::assets::animation const* find_animation(int key) const;
    key_mix const* find_mix(int mix) const;
    int start_key(int mix, content::assets::animation const& animation, std::array<std::int32_t, 3> priority,
                  key_flags flags);
    void free_key(int slot);
    void advance_key(int slot, double dt, std::uint32_t first_new);
    static node_pose get_track_pose(key_mix_track const& track, int node);

    // What each track of a mix showed before the step's keys took it, by mix
    // id; kept marks the mixes of the running update.
    struct shown_tracks {
        std::array<content::assets::animation const*, 3> animation{};
        std::array<double, 3> frame{};
        bool kept = false;
    };

    content::content_manager& content;
    level_model* model = nullptr;
    key_model* keys = nullptr;
    utility::event_bus* bus = nullptr;
    std::vector<shown_tracks> shown;
};

template <mesh_visitor V>
void key_presenter::visit_mesh_hierarchy(V& visitor, content::assets::model const& model,
                                         vector const& position, quaternion const& orientation, int mix,
                                         content::assets::puppet const* puppet, float head_pitch) const {
    visitor.push_matrix();
    visitor.concatenate_matrix(get_placement_matrix(position, orientation));
    visit_mesh_node(visitor, model, mix, 0, puppet, head_pitch);
    visitor.pop_matrix();
}

template <mesh_visitor V>
void key_presenter::visit_mesh_node(V& visitor, content::assets::model const& model, int mix, int node,
                                    content::assets::puppet const* puppet, float head_pitch) const {
    key_mix const* const posed = mix < 0 ? nullptr : find_mix(mix);
    if (posed == nullptr) {
        auto rest = [](int, content::assets::model_node const& n) { return node_pose{n.rotation, n.offset}; };
        walk_mesh_nodes(visitor, model, node, rest, puppet, head_pitch);
        return;
    }
    auto from_mix = [posed](int index, content::assets::model_node const& n) {
        return get_track_pose(posed->tracks[static_cast<std::size_t>(get_node_track(n.type))], index);
    };
    walk_mesh_nodes(visitor, model, node, from_mix, puppet, head_pitch);
}

} // namespace tolm::game::world::keys
