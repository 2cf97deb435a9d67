#pragma once

#include "base/content/content_manager.hpp"
#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/flag_set.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/flags/sound_flag.hpp"
#include "game/content/flags/sound_subclass_type.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::sounds {

struct sound_model;

// Plays the level's sounds, each as a sound entity, keeps the listener on
// the camera, loops the camera sector's ambient sound and drives the music.
class sound_presenter {
public:
    using vector = math::vector<3, float>;
    using sound_flags = utility::flag_set<flags::sound_flag>;

    explicit sound_presenter(content::content_manager& content);

    sound_presenter(sound_presenter const&) = delete;
    sound_presenter& operator=(sound_presenter const&) = delete;

    // Adds the thing-sound and sound aspects, in that order.
    void start(level_model& model, sound_model& sounds);
    void update(utility::time const& time);

    utility::entity_id play_sound_local(int sound, float volume, float panning, sound_flags flags);
    utility::entity_id play_sound_pos(int sound, vector position, float volume, float min_radius,
                                      float max_radius, sound_flags flags);
    utility::entity_id play_sound_thing(int sound, utility::entity_id thing, float volume, float min_radius,
                                        float max_radius, sound_flags flags);
    utility::entity_id play_sound_class(utility::entity_id thing, flags::sound_subclass_type subclass);
    void stop_sound(utility::entity_id sound, float delay);
    void change_sound_pitch(utility::entity_id sound, float pitch, float time);
    void change_sound_vol(utility::entity_id sound, float volume, float time);
    void play_song(int start, int end, int loop);
    void set_music_vol(float volume);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    [[maybe_unused]] content::content_manager& content;
    level_model* model = nullptr;
    sound_model* sounds = nullptr;
};

} // namespace tolm::game::world::sounds
