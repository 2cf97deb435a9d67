// Drops up to eight things of any type, position, velocity, size, move size
// and flags into a small level of three rooms and runs 200 physics steps.
// It traps on a non-finite position, velocity or orientation, and on a
// mover that should stay in the level (it starts clear of the walls, moves
// no more than its radius per sub-step and nothing else moves) but is found
// outside every sector. A step that does not end is the fuzzer's own timeout.
#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"
#include "game/world/physics/queries.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using vec3 = tolm::math::vector<3, float>;
using tolm::flags::thing_type;

struct input {
    std::uint8_t const* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;

    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    float real() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w = w << 8 | byte();
        }
        return std::bit_cast<float>(w);
    }
    // Mostly a number in [lo, hi], sometimes any float.
    float number(float lo, float hi) {
        if (byte() % 16 == 0) {
            return real();
        }
        return lo + (hi - lo) * static_cast<float>(byte()) / 255.0f;
    }
};

bool finite(vec3 const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool inside_some_sector(tolm::game::world::level_model const& model, vec3 const& p) {
    for (auto const& sector : model.sectors) {
        if (tolm::game::world::physics::point_inside_sector(p, model, sector)) {
            return true;
        }
    }
    return false;
}

// Whether the sphere lies in the level's box of rooms clear of its walls.
bool clear_of_walls(vec3 const& p, float radius) {
    return p.x() > radius && p.x() < 6.0f - radius && p.y() > radius && p.y() < 2.0f - radius &&
           p.z() > radius && p.z() < 2.0f - radius;
}

bool is_mover(tolm::game::world::components::thing const& t) {
    bool const type = t.type == thing_type::actor || t.type == thing_type::weapon ||
                      t.type == thing_type::corpse || t.type == thing_type::player;
    return type && (t.collide == 1 || t.collide == 2);
}

tolm::game::testing::level_world* make_world() {
    auto* w = new tolm::game::testing::level_world();
    tolm::game::testing::level_text level;
    level.rooms = 3;
    level.templates = {"thing none type=actor move=physics collide=1"};
    w->start(level.build());
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Kept to the end of the process, as the audio library's statics go
    // before it otherwise.
    static tolm::game::testing::level_world* world = make_world();
    auto& presenter = world->presenter();
    auto& model = world->model();
    input in{data, size, 0};

    std::vector<int> made;
    std::vector<int> kept_inside;
    int const count = 1 + in.byte() % 8;
    for (int i = 0; i < count; ++i) {
        int const sector = in.byte() % 3;
        vec3 const position(2.0f * static_cast<float>(sector) + in.number(0.0f, 2.0f), in.number(0.0f, 2.0f),
                            in.number(0.0f, 2.0f));
        // Where a thing is made is the creator's to check; physics starts
        // from finite positions.
        if (!finite(position)) {
            continue;
        }
        int const id = presenter.create_thing(0, static_cast<unsigned int>(sector), position, {});
        if (id < 0) {
            continue;
        }
        made.push_back(id);
        auto& t = model.get_thing(id);
        t.type = static_cast<thing_type>(in.byte() % 12);
        t.collide = in.byte() % 4;
        t.move = static_cast<tolm::flags::move_type>(in.byte() % 3);
        t.size = in.number(0.0f, 0.3f);
        t.movesize = in.number(0.0f, 0.3f);
        t.physflags = (in.byte() % 2 != 0 ? 0x1 : 0) | (in.byte() % 2 != 0 ? 0x1000 : 0);
        t.attach_flags = in.byte() % 4 == 0 ? in.byte() % 8 : 0;
        t.attached_thing = static_cast<int>(in.byte() % 10) - 1;
        t.vel = vec3(in.number(-20.0f, 20.0f), in.number(-20.0f, 20.0f), in.number(-20.0f, 20.0f));
        t.angvel = vec3(in.number(-720.0f, 720.0f), in.number(-720.0f, 720.0f), in.number(-720.0f, 720.0f));
        t.rotthrust = vec3(in.number(-90.0f, 90.0f), 0.0f, 0.0f);
        t.is_moving_to_frame = in.byte() % 8 == 0;
        if (is_mover(t) && t.move == tolm::flags::move_type::physics && t.attach_flags == 0 &&
            !t.is_moving_to_frame && std::isfinite(t.size) && t.size > 0.01f && std::isfinite(t.movesize) &&
            t.movesize > 0.0f && t.movesize <= t.size && clear_of_walls(position, t.size)) {
            kept_inside.push_back(id);
        }
    }

    // A thing at rest takes a step at once, and a push from another mover
    // can carry it farther than its radius in that step: the check holds
    // only where no other thing moves.
    int moving = 0;
    for (int const id : made) {
        moving += model.get_thing(id).move != tolm::flags::move_type::none ? 1 : 0;
    }
    if (moving > 1) {
        kept_inside.clear();
    }

    for (int s = 0; s < 200; ++s) {
        world->step();
        for (auto const& entry : model.ecs.get_pool<tolm::game::world::components::thing>()) {
            auto const& t = entry.value;
            auto const& q = t.orient;
            if (!finite(t.position) || !finite(t.vel) || !std::isfinite(q.w) || !std::isfinite(q.x) ||
                !std::isfinite(q.y) || !std::isfinite(q.z)) {
                __builtin_trap();
            }
        }
        for (int const id : kept_inside) {
            if (!inside_some_sector(model, model.get_thing(id).position)) {
                __builtin_trap();
            }
        }
    }

    for (int const id : made) {
        presenter.destroy_thing(id);
    }
    world->step();
    return 0;
}
