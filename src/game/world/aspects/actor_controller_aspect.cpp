#include "game/world/aspects/actor_controller_aspect.hpp"

#include "base/math/interpolation.hpp"
#include "base/math/rotation.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/thing_created.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolm::game::world::aspects {

namespace {

using vector = components::thing::vector;

constexpr std::int32_t ai_move = 0x1;
constexpr std::int32_t ai_turn = 0x8;

constexpr float radians_to_degrees = 57.29578f;

// The difference of two angles in degrees, the short way round: in
// [-180, 180].
float angle_between(float from, float to) {
    float const d = std::remainder(to - from, 360.0f);
    return d;
}

} // namespace

actor_controller_aspect::actor_controller_aspect(utility::component_system& cs) : inner_join_aspect(cs) {
    cs.bus.add_handler<events::thing_created>([this](events::thing_created& e) {
        if (e.tpl.type == flags::thing_type::actor) {
            this->cs.emplace_component<components::actor>(e.thing);
        }
    });
    cs.bus.add_handler<events::killed>([this](events::killed& e) {
        auto const actors = this->cs.find_component<components::actor>(e.thing);
        if (actors.empty()) {
            return;
        }
        for (auto& t : this->cs.find_component<components::thing>(e.thing)) {
            t.value.thrust = vector(0.0f, 0.0f, 0.0f);
        }
        // Over a copy of the addresses: each erase changes the entity's list.
        std::vector<components::actor const*> erased;
        for (auto const& a : actors) {
            erased.push_back(&a.value);
        }
        for (auto const* a : erased) {
            this->cs.erase_component(e.thing, *a);
        }
    });
}

void actor_controller_aspect::update(utility::time const& time, utility::entity_id, components::actor&,
                                     components::thing& thing) {
    auto const dt = static_cast<float>(time.get_elapsed_seconds());

    if ((thing.ai_mode & ai_turn) != 0) {
        vector const forward = thing.orient.transform(vector(0.0f, 1.0f, 0.0f));
        vector const look = thing.ai_look_direction;
        // A look position at the actor's own place (or straight above or
        // below it) gives no direction to turn to: the turn is done. The
        // angles need no normalising, atan2 is blind to the length.
        if (look.x() == 0.0f && look.y() == 0.0f) {
            thing.ai_mode &= ~ai_turn;
        } else {
            float const facing = std::atan2(forward.y(), forward.x()) * radians_to_degrees;
            float const wanted = std::atan2(look.y(), look.x()) * radians_to_degrees;
            // Across the 180 / -180 seam the two angles are near each other.
            if (std::abs(angle_between(facing, wanted)) <= 0.5f) {
                thing.ai_mode &= ~ai_turn;
            } else {
                auto const yaw = math::make_rotation(vector(0.0f, 0.0f, 1.0f), wanted - 90.0f);
                // A fraction beyond 0..1 would turn past the target or away.
                float const s = std::clamp(dt * thing.ai_move_speed, 0.0f, 1.0f);
                thing.orient = math::slerp(thing.orient, yaw, s);
            }
        }
    }

    if ((thing.ai_mode & ai_move) != 0) {
        vector d = thing.ai_move_target - thing.position;
        d = vector(d.x(), d.y(), 0.0f);
        float const distance = math::length(d);
        if (distance <= 0.005f) {
            thing.ai_mode &= ~ai_move;
            thing.thrust = vector(0.0f, 0.0f, 0.0f);
        } else {
            thing.thrust = d / distance * thing.ai_move_speed * dt * 6.0f;
        }
    }
}

} // namespace tolm::game::world::aspects
