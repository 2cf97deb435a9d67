#pragma once

#include "base/content/content_manager.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/flag_set.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/flags/key_flag.hpp"
#include "game/content/flags/puppet_submode_type.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::keys {

struct key_model;

// Plays keyframe animations on the models of things, mixed into three
// tracks per thing, and reports the markers they pass.
class key_presenter {
public:
    using key_flags = utility::flag_set<flags::key_flag>;

    explicit key_presenter(content::content_manager& content);

    key_presenter(key_presenter const&) = delete;
    key_presenter& operator=(key_presenter const&) = delete;

    void start(level_model& model, key_model& keys, utility::event_bus& bus);
    void update(utility::time const& time);

    int create_key_mix();
    int play_key(utility::entity_id thing, int key, int priority, key_flags flags);
    int play_mix_key(int mix, int key, int priority, key_flags flags);
    // The key of the thing's puppet entry for the submode, or -1.
    int play_mode(utility::entity_id thing, flags::puppet_submode_type submode);
    void stop_key(utility::entity_id thing, int key, float delay);
    void stop_all_mix_keys(int mix);
    // Frees every key of a thing that is being destroyed, and its mix.
    void expunge_thing_animations(utility::entity_id thing);
    float get_key_len(int key);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    [[maybe_unused]] content::content_manager& content;
    level_model* model = nullptr;
    key_model* keys = nullptr;
    utility::event_bus* bus = nullptr;
};

} // namespace tolm::game::world::keys
