#pragma once

#include "base/io/binary_input_stream.hpp"
#include "base/io/binary_output_stream.hpp"
#include "base/math/quaternion.hpp"
#include "base/math/vector.hpp"
#include "game/content/assets/thing_template.hpp"
#include "game/content/flags/move_type.hpp"
#include "game/content/flags/thing_type.hpp"
#include "game/world/physics/object_data.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace tolm::content::assets {
class material;
class model;
class puppet;
class script;
class soundclass;
class sprite;
} // namespace tolm::content::assets

namespace tolm::game::world::components {

// The main component of every thing. The first part is a copy of the thing's
// template, field for field; the second is run-time state that no template
// sets. Asset pointers refer to the level's content manager, template
// pointers into the level asset; null is none.
class thing {
public:
    static constexpr std::uint32_t type_id = 0x4916cda7;

    using frame = content::assets::thing_template::frame;
    using vector = math::vector<3, float>;

    // Copies the template; the creator sets the id, sector, position and
    // orientation right after.
    explicit thing(content::assets::thing_template const& tpl);

    // Nothing is stored: the defaults, with the vectors, the sector and the
    // thing id left as a new component has them.
    thing(io::deserialization_constructor_tag, io::binary_input_stream&);
    void serialize(io::binary_output_stream&) const {}

    // Template part.
    int sector = 0;
    vector position{};
    std::int32_t actorflags = 0;
    vector angvel{};
    std::int32_t attach_flags = 0;
    content::assets::script const* cog = nullptr;
    std::int32_t collide = 0;
    std::int32_t creatething = 0;
    float damage = 0.0f;
    std::int32_t damageclass = 0;
    std::int32_t explode = 0;
    vector eyeoffset{};
    // 0x200 sighted, 0x400 some cog is linked to the thing.
    std::int32_t thingflags = 0;
    std::int32_t fleshhit = 0;
    std::vector<frame> frames;
    float headpitch = 0.0f;
    float health = 100.0f;
    float height = 0.18f;
    float jumpspeed = 1.5f;
    float light = 0.0f;
    float lightintensity = 0.0f;
    vector lightoffset{};
    float mass = 2.0f;
    float maxheadpitch = 80.0f;
    float maxhealth = 100.0f;
    float maxlight = 1.0f;
    float maxrotthrust = 180.0f;
    float maxrotvel = 200.0f;
    float maxthrust = 2.0f;
    float maxvel = 1.0f;
    float mindamage = 0.0f;
    float minheadpitch = -80.0f;
    content::assets::model const* model3d = nullptr;
    flags::move_type move = flags::move_type::none;
    float movesize = 0.05f;
    math::quaternion<float> orient{};
    std::int32_t physflags = 0;
    content::assets::puppet const* puppet = nullptr;
    vector rotthrust{};
    float size = 0.05f;
    content::assets::soundclass const* soundclass = nullptr;
    content::assets::sprite const* sprite = nullptr;
    vector thrust{};
    float timer = 0.0f;
    flags::thing_type type = flags::thing_type::ghost;
    std::int32_t typeflags = 0;
    vector vel{};

    // Run-time part.
    physics::thing_object_data object_data{-1};
    bool path_paused = false;
    bool is_rotating_pivot = false;
    bool is_moving_to_frame = false;
    bool pivot_reverse = false;
    int current_frame = 0;
    int next_frame = 0;
    int goal_frame = 0;
    float path_progress = 0.0f;
    float path_speed = 0.0f;
    bool is_blocked = false;
    vector ai_move_target{};
    vector ai_look_direction{};
    float ai_move_speed = 1.0f;
    int attached_surface = -1;
    int attached_thing = -1;
    vector attached_thing_position{};
    int key_mix = -1;
    int capture_cog = -1;
    float age = 0.0f;
    int parent_thing = -1;
    content::assets::model const* weapon_mesh = nullptr;
    std::int32_t saber_flags = 0;
    std::int32_t ai_mode = 0;
    content::assets::material const* saber_base_material = nullptr;
    content::assets::material const* saber_tip_material = nullptr;
    float saber_base_radius = 0.003f;
    float saber_tip_radius = 0.001f;
    float saber_length = 0.1f;
    float saber_extension = 0.0f;
    std::array<content::assets::thing_template const*, 3> saber_templates{};
    bool saber_enabled = false;
    std::array<float, 3> saber_values{};
};

} // namespace tolm::game::world::components
