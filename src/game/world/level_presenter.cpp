/*
 * Brings a level to life and advances it step by step. Construction only wires up the presenters;
 * start builds the model they share, populates the world and tells the scripts. Each update then
 * runs the presenters, the aspects, the clocks and the tint fade, and last destroys the things
 * queued up to then.
 */
#include "game/world/level_presenter.hpp"

#include "game/content/assets/inventory.hpp"
#include "game/content/loaders/inventory_loader.hpp"
#include "game/level_state.hpp"
#include "game/world/animations/animation_presenter.hpp"
#include "game/world/aspects/actor_controller_aspect.hpp"
#include "game/world/aspects/character_controller_aspect.hpp"
#include "game/world/aspects/dispatch_class_sound_aspect.hpp"
#include "game/world/aspects/item_controller_aspect.hpp"
#include "game/world/aspects/puppet_animation_aspect.hpp"
#include "game/world/aspects/thing_controller_aspect.hpp"
#include "game/world/aspects/weapon_controller_aspect.hpp"
#include "game/world/camera/camera_presenter.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"

namespace tolm::game::world {

// Members initialize in declaration order, so content is set before sounds and keys dereference
// it. Presenters given *this receive an object whose model is still null, so they cannot use
// get_model() in their constructors.
level_presenter::level_presenter(level_state& state, level_place const& place)
    : state(state), place(place), content(place.content),
      physics(std::make_unique<physics::physics_presenter>(*this)),
      animations(std::make_unique<animations::animation_presenter>(*this)),
      scripts(std::make_unique<scripts::script_presenter>(state)),
      sounds(std::make_unique<sounds::sound_presenter>(*content)),
      keys(std::make_unique<keys::key_presenter>(*content)),
      inventory(std::make_unique<inventory::inventory_presenter>(*this)),
      camera(std::make_unique<camera::camera_presenter>(*this)) {}

// The presenters go first, then the model with its component system (whose
// aspects and handlers go with it), then the content manager they all use.
level_presenter::~level_presenter() = default;

void level_presenter::start(utility::event_bus& started) {
    bus = &started;
    auto const& items = content->load<content::assets::inventory>("items.dat", state.compiler);
    model = std::make_unique<level_model>(*bus, place.level, items);

    auto& ecs = model->ecs;
    ecs.emplace_aspect<aspects::thing_controller_aspect>(*this);
    ecs.emplace_aspect<aspects::actor_controller_aspect>();
    ecs.emplace_aspect<aspects::character_controller_aspect>(*this);
    ecs.emplace_aspect<aspects::item_controller_aspect>(*this);
    ecs.emplace_aspect<aspects::weapon_controller_aspect>(*this);
    ecs.emplace_aspect<aspects::dispatch_class_sound_aspect>(*this);
    ecs.emplace_aspect<aspects::puppet_animation_aspect>(*this);

    // Every presenter has its model before initialize_world runs, so creating things there can
    // already rely on them.
    physics->start(*model, *bus);
    keys->start(*model, model->key_model, *bus);
    camera->start(*model, model->camera_model);
    animations->start(*model);
    scripts->start(*model, model->script_model);
    sounds->start(*model, model->sound_model);
    inventory->start(*model, model->inventory_model);

    initialize_world();
    // This step also empties the destruction queue, so things queued while populating are dealt
    // with before the scripts receive "loading".
    update(utility::time());

    cog::vm::value const zero(0);
    scripts->send_message_to_all(cog::message_id::loading, -1, -1, flags::message_type::none, -1,
                                 flags::message_type::none, zero, zero, zero, zero);
}

void level_presenter::update(utility::time const& time) {
    double const dt = time.get_elapsed_seconds();
    physics->update(time);
    camera->update(time);
    scripts->update(time);
    sounds->update(time);
    keys->update(time);
    inventory->update(time);
    model->ecs.update(time);

    // The clocks advance after the presenters and aspects have run, so code in the first step of
    // 0.05 seconds still reads 0, and the next step reads 0.05.
    model->game_time += dt;
    model->level_time += dt;

    // A tint that is not a number fades to 0 as well.
    float const fade = static_cast<float>(1.0 - dt);
    // A step of 0.1 seconds takes 0.5 to 0.45. A step longer than one second makes the factor
    // negative, and the comparison turns that into 0.
    for (float& c : model->dynamic_tint) {
        float const faded = c * fade;
        c = faded > 0.0f ? faded : 0.0f;
    }

    // A destroyed handler may queue further things: they stay queued for the
    // end of the next step, and this walk goes over the ids queued so far.
    std::set<int> queued;
    // Being a set, the queue destroys an id once however often it was queued, in ascending id
    // order rather than the order of the requests.
    queued.swap(things_to_destroy);
    for (int const id : queued) {
        real_destroy_thing(id);
    }
}

float level_presenter::get_level_time() const {
    return static_cast<float>(model->level_time);
}

float level_presenter::get_game_time() const {
    return static_cast<float>(model->game_time);
}

int level_presenter::get_local_player_thing() const {
    return model->local_player;
}

} // namespace tolm::game::world
