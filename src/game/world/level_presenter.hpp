#pragma once

#include "base/content/content_manager.hpp"
#include "base/math/quaternion.hpp"
#include "base/math/vector.hpp"
#include "base/place/presenter.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/flag_set.hpp"
#include "base/utility/time.hpp"
#include "cog/message_id.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/thing_template.hpp"
#include "game/content/flags/armed_mode.hpp"
#include "game/content/flags/damage_flag.hpp"
#include "game/content/flags/geometry_mode.hpp"
#include "game/world/level_place.hpp"
#include "game/world/physics/contact.hpp"
#include "game/world/physics/queries.hpp"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {

class level_model;
struct thing_ref;
struct sector_ref;
struct surface_ref;

namespace components {
class thing;
}
namespace animations {
class animation_presenter;
}
namespace camera {
class camera_presenter;
}
namespace inventory {
class inventory_presenter;
}
namespace keys {
class key_presenter;
}
namespace physics {
class physics_presenter;
}
namespace scripts {
class script_presenter;
}
namespace sounds {
class sound_presenter;
}

// The controller of one running level. It owns the level model and one
// presenter per gameplay area, starts and updates them in a fixed order,
// creates, moves and destroys things, and carries out what the player's
// actions and the level's verbs ask for. Every level verb reaches it through
// the level state.
class level_presenter : public place::presenter {
public:
    using vector = math::vector<3, float>;
    using quaternion = math::quaternion<float>;

    level_presenter(level_state& state, level_place const& place);
    ~level_presenter() override;

    level_presenter(level_presenter const&) = delete;
    level_presenter& operator=(level_presenter const&) = delete;

    // Loads "items.dat", builds the model, adds the aspects, starts the
    // presenters, populates the world, runs one update of zero elapsed time
    // and sends "loading" to every script instance. Called once.
    void start(utility::event_bus& bus) override;
    // One simulation step.
    void update(utility::time const& time);

    bool is_started() const { return model != nullptr; }
    // These need a started presenter.
    level_model& get_model() { return *model; }
    level_model const& get_model() const { return *model; }
    utility::event_bus& get_event_bus() { return *bus; }
    content::content_manager& get_content() { return *content; }
    level_state& get_level_state() { return state; }
    physics::physics_presenter& get_physics() { return *physics; }
    animations::animation_presenter& get_animations() { return *animations; }
    scripts::script_presenter& get_scripts() { return *scripts; }
    sounds::sound_presenter& get_sounds() { return *sounds; }
    keys::key_presenter& get_keys() { return *keys; }
    inventory::inventory_presenter& get_inventory() { return *inventory; }
    camera::camera_presenter& get_camera() { return *camera; }

    // The asset of the level's content manager with that id, or null when
    // the id names no asset or one of another type.
    template <typename T>
    T const* find_asset(int id) const;

    float get_level_time() const;
    float get_game_time() const;
    int get_local_player_thing() const;

    // Things: creation, placement and destruction.

    // The new thing's id. The sector must be an index of the level's sector
    // list.
    int create_thing(content::assets::thing_template const& tpl, unsigned int sector, vector const& position,
                     quaternion const& orient);
    // -1, creating nothing, for a template or sector that the level lacks.
    int create_thing(int index, unsigned int sector, vector const& position, quaternion const& orient);
    int create_thing(std::string const& name, unsigned int sector, vector const& position,
                     quaternion const& orient);
    // At another thing, moved by the model's insert offset, with the other
    // thing's frames appended; -1 for a template or thing that the level
    // lacks.
    int create_thing_at_thing(int index, int thing);
    void initialize_world();
    // Moves a thing and sends the sector messages of the move.
    void adjust_thing_pos(int thing, vector const& position);
    // Places a thing without messages.
    void set_thing_pos(int thing, vector const& position, quaternion const& orient, int sector);
    void update_thing_sector(int id, components::thing& t, vector const& old_position);
    void attach_thing_to_thing(int thing, int other);
    void detach_thing(int thing);
    // Queues the thing for destruction at the end of the step; any id may be
    // queued, one that names no thing then is ignored.
    void destroy_thing(int thing);
    void real_destroy_thing(int thing);

    // The player's actions and what the level view reports.
    void translate_camera(vector const& v);
    void yaw_camera(double angle);
    void pitch_camera(double angle);
    void jump();
    void fly();
    void crouch(bool on);
    void respawn();
    void activate();
    void damage();
    // Always 0. A damager of -1 (none) is read nowhere.
    float damage_thing(utility::entity_id thing, float amount, utility::flag_set<flags::damage_flag> flags,
                       utility::entity_id damager);
    void thing_sighted(int thing);

    // Thing verbs.
    float get_thing_health(thing_ref t);
    void heal_thing(thing_ref t, float amount);
    vector get_thing_pos(thing_ref t);
    vector get_thing_lvec(thing_ref t);
    int get_thing_parent(thing_ref t);
    int get_thing_sector(thing_ref t);
    int get_thing_type(thing_ref t);
    void set_thing_light(thing_ref t, float light, float time);
    void jk_set_weapon_mesh(thing_ref t, int model3d);
    void set_armed_mode(thing_ref t, flags::armed_mode mode);
    void take_item(thing_ref item, thing_ref taker);
    int get_major_mode(utility::entity_id thing);
    int fire_projectile(thing_ref firer, int tpl, int sound, int submode, vector const& offset,
                        vector const& error, float p7, int p8, float p9, float p10);
    void set_thing_rot_vel(thing_ref t, vector const& velocity);
    void apply_force(thing_ref t, vector const& force);
    vector get_thing_thrust(thing_ref t);
    bool is_thing_moving(thing_ref t);
    int create_thing_at_pos(int tpl, int sector, vector const& position, vector const& orientation);

    // Path movement and line of sight.
    int get_cur_frame(thing_ref t);
    void jump_to_frame(thing_ref t, int frame, int sector);
    void move_to_frame(thing_ref t, int frame, float speed);
    void path_move_pause(thing_ref t);
    void path_move_resume(thing_ref t);
    void rotate_pivot(thing_ref t, int frame, float time);
    void stop_thing(thing_ref t);
    bool has_los(thing_ref from, thing_ref to);

    // Sector and surface verbs.
    int first_thing_in_sector(sector_ref s);
    int next_thing_in_sector(thing_ref t);
    void set_sector_adjoins(sector_ref s, bool visible);
    void set_sector_light(sector_ref s, float light, float time);
    void sector_sound(sector_ref s, int sound, float volume);
    void set_sector_thrust(sector_ref s, vector const& thrust);
    void set_sector_colormap(sector_ref s, int colormap);
    void set_sector_tint(sector_ref s, vector const& tint);
    void set_adjoin_flags(surface_ref s, int flags);
    void clear_adjoin_flags(surface_ref s, int flags);
    int get_face_geo_mode(surface_ref s);
    void set_face_geo_mode(surface_ref s, flags::geometry_mode mode);
    vector get_surface_center(surface_ref s);
    int get_surface_sector(surface_ref s);
    void set_surface_mat(surface_ref s, int material);
    void add_dynamic_tint(int player, vector const& colour);

    // AI, saber, time, output, sound loading and level end.
    void ai_set_move_pos(thing_ref t, vector const& position);
    void ai_set_move_thing(thing_ref t, thing_ref target);
    void ai_set_move_frame(thing_ref t, int frame);
    void ai_set_move_speed(thing_ref t, float speed);
    void ai_set_look_pos(thing_ref t, vector const& position);
    void ai_set_look_frame(thing_ref t, int frame);
    void jk_disable_saber(thing_ref t);
    void jk_enable_saber(thing_ref t, float first, float second, float third);
    void jk_set_saber_info(thing_ref t, int base_material, int tip_material, float base_radius,
                           float tip_radius, float length, int template1, int template2, int template3);
    void jk_end_level(bool success);
    void print(char const* text);
    void print_int(int value);
    void jk_print_uni_string(int destination, int string);
    int load_sound(char const* name);

    // Registers every level verb: the presenters' verbs, then the level
    // presenter's own.
    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    // Sets the thing's sector and files it under that sector.
    void move_to_sector(int id, components::thing& t, int sector);
    // The nearest linked surface or thing other than the player within half
    // a look vector of the current view.
    std::optional<physics::contact> trace_in_front();
    void send_sector_message(cog::message_id message, int sector, int thing);
    void send_surface_message(cog::message_id message, int surface, int thing);

    // Scratch of the sector walk of a moved thing.
    physics::adjoin_path adjoin_path;
    std::set<int> things_to_destroy;
    level_state& state;
    level_place place;
    utility::event_bus* bus = nullptr;
    std::shared_ptr<content::content_manager> content;
    std::unique_ptr<level_model> model;
    std::unique_ptr<physics::physics_presenter> physics;
    std::unique_ptr<animations::animation_presenter> animations;
    std::unique_ptr<scripts::script_presenter> scripts;
    std::unique_ptr<sounds::sound_presenter> sounds;
    std::unique_ptr<keys::key_presenter> keys;
    std::unique_ptr<inventory::inventory_presenter> inventory;
    std::unique_ptr<camera::camera_presenter> camera;
};

template <typename T>
T const* level_presenter::find_asset(int id) const {
    try {
        return &content->get_asset<T>(id);
    } catch (content::content_exception const&) {
        return nullptr;
    }
}

} // namespace tolm::game::world
