#include "game/world/keys/key_presenter.hpp"

#include "game/world/verb_registrar.hpp"

namespace tolm::game::world::keys {

key_presenter::key_presenter(content::content_manager& content) : content(content) {}

void key_presenter::start(level_model& started, key_model& started_keys, utility::event_bus& started_bus) {
    model = &started;
    keys = &started_keys;
    bus = &started_bus;
}

// Not built yet (see verb_registration.cpp).
void key_presenter::update(utility::time const&) {}
int key_presenter::create_key_mix() {
    return -1;
}
int key_presenter::play_key(utility::entity_id, int, int, key_flags) {
    return -1;
}
int key_presenter::play_mix_key(int, int, int, key_flags) {
    return -1;
}
int key_presenter::play_mode(utility::entity_id, flags::puppet_submode_type) {
    return -1;
}
void key_presenter::stop_key(utility::entity_id, int, float) {}
void key_presenter::stop_all_mix_keys(int) {}
void key_presenter::expunge_thing_animations(utility::entity_id) {}
float key_presenter::get_key_len(int) {
    return 0.0f;
}

void key_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    using k = key_presenter;
    verb_registrar<k>(verbs, state, [](level_presenter& p) -> k& { return p.get_keys(); })
        .add<&k::get_key_len>("getkeylen")
        .add<&k::play_key>("playkey")
        .add<&k::play_mode>("playmode")
        .add<&k::stop_key>("stopkey");
}

} // namespace tolm::game::world::keys
