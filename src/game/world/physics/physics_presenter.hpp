#pragma once

#include "base/math/vector.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/world/physics/contact.hpp"
#include "game/world/physics/physics_node_visitor.hpp"
#include "game/world/physics/segment_query_node_visitor.hpp"
#include "game/world/physics/sphere.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
class level_presenter;
namespace components {
class thing;
}
} // namespace tolm::game::world

namespace tolm::game::world::physics {

// Moves the level's things once per step: the broadphase, physics
// integration with contacts, path movement, attachments and touch events.
// Its scratch state also serves the segment query through sectors.
class physics_presenter {
public:
    using vector = math::vector<3, float>;
    // Accepts a surface index or a thing id.
    using filter = std::function<bool(int)>;

    // Sub-steps of one thing in one step, at most; the step's time left over
    // is not moved (a thing too fast for its move size goes on next step).
    static constexpr int max_sub_steps = 256;

    explicit physics_presenter(level_presenter& presenter);

    physics_presenter(physics_presenter const&) = delete;
    physics_presenter& operator=(physics_presenter const&) = delete;

    void start(level_model& model, utility::event_bus& bus);
    void update(utility::time const& time);

    // Physics offers scripts no verbs.
    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

    void physics_calculate_broadphase(double dt);
    void physics_thing_step(int id, components::thing& t, double dt);
    void physics_find_sector_resting_manifolds(physics::sphere const& sphere, int thing);
    void physics_find_thing_resting_manifolds(physics::sphere const& sphere, int thing);

    bool surface_needs_collision_response(int thing, int surface);
    bool thing_needs_collision_response(int thing, int other);

    // Path movement: advances a thing moving to a frame or about a pivot,
    // and tells the velocity of one of its points.
    void update_thing_path_moving(int id, components::thing& t, double dt);
    vector get_thing_path_moving_point_velocity(int id, vector const& point);

    // The nearest surface or thing that the segment meets, searched through
    // the sectors it crosses from the start sector, among those the filters
    // accept; nothing for a start sector that the level lacks. Things are
    // found in the sectors of the last broadphase.
    std::optional<contact> segment_query(segment const& s, int start_sector, filter const& surface_filter,
                                         filter const& thing_filter);

    // The contacts of the last sub-step.
    std::vector<contact> const& get_contacts() const { return contacts; }

private:
    // The sectors of a thing in the last broadphase, most recently found
    // first.
    template <typename F>
    void for_each_sector_of(int thing, F&& f) const;
    // The sorted, distinct things of the sectors.
    void gather_candidates(std::vector<int> const& sectors);
    template <typename V>
    void walk_model(V& visitor, components::thing const& t);
    // The living thing of the id, or null: from the things of the step's
    // start (forgotten as they are destroyed), else from the model.
    components::thing* thing_at(int id);

    level_presenter& presenter;
    level_model* model = nullptr;
    utility::event_bus* bus = nullptr;

    // The broadphase: per thing id, a range of thing_sectors (in finding
    // order); per sector, its things in finding order.
    std::vector<std::pair<std::size_t, std::size_t>> thing_sector_ranges;
    std::vector<int> thing_sectors;
    std::vector<std::vector<int>> sector_things;
    std::vector<int> candidates;
    // The thing whose candidates those are, while they are; -1 otherwise.
    int candidates_of = -1;
    std::vector<contact> contacts;
    // A sector is visited by the thing being sorted when its mark is the
    // current stamp.
    std::vector<unsigned int> broadphase_visited;
    unsigned int broadphase_stamp = 0;
    std::vector<int> broadphase_stack;
    std::set<std::pair<int, int>> touched_things;
    std::set<std::pair<int, int>> touched_surfaces;
    std::vector<bool> query_visited;
    std::vector<int> query_sectors;
    std::vector<int> query_stack;
    // The things of the pool at the start of a walk.
    std::vector<int> stepped;
    std::vector<components::thing*> things_by_id;
    std::vector<int> sectors_of_thing;
    physics_node_visitor node_visitor;
    segment_query_node_visitor query_visitor;
};

} // namespace tolm::game::world::physics
