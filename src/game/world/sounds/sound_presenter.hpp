#pragma once

#include "base/content/assets/sound.hpp"
#include "base/content/content_manager.hpp"
#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/flag_set.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/flags/sound_flag.hpp"
#include "game/content/flags/sound_subclass_type.hpp"

#include <cstddef>
#include <set>
#include <string>

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::sounds {

struct sound_model;

// Plays the level's sounds, each as a sound entity of the level's component
// system with one components::sound, tied to things by the thing_sound,
// stop_when_destroyed, voice and foley components; keeps the listener on the
// camera, loops the camera sector's ambient sound and drives the music.
//
// Sound ids are asset ids of the level's content manager. An id that names
// no sound, a thing id that names no thing and a subclass outside a sound
// class are refused: nothing plays and the play operations return -1.
class sound_presenter {
public:
    using vector = math::vector<3, float>;
    using sound_flags = utility::flag_set<flags::sound_flag>;

    // The sound entities that may live at once. The audio library has a
    // fixed number of voices (256, the ambient sound and the music among
    // them); a voice made beyond it would not exist and would alias another
    // one, so a play request beyond this is refused.
    static constexpr std::size_t max_sounds = 224;

    explicit sound_presenter(content::content_manager& content);

    sound_presenter(sound_presenter const&) = delete;
    sound_presenter& operator=(sound_presenter const&) = delete;

    // Adds the thing-sound and sound aspects, in that order.
    void start(level_model& model, sound_model& sounds);
    // Places the listener at the camera, plays the camera sector's ambient
    // sound and moves the music on.
    void update(utility::time const& time);

    // Plays, adjusts or stops (for none) the looping ambient sound.
    void set_ambient_sound(content::assets::sound const* asset, float volume);

    // Radii are in world units, in either order; a negative one takes its
    // default. Playback starts at the sound aspect's next pass.
    utility::entity_id play_sound_local(int sound, float volume, float panning, sound_flags flags);
    utility::entity_id play_sound_pos(int sound, vector position, float volume, float min_radius,
                                      float max_radius, sound_flags flags);
    utility::entity_id play_sound_thing(int sound, utility::entity_id thing, float volume, float min_radius,
                                        float max_radius, sound_flags flags);
    // The thing's sound class entry for the subclass, following the thing;
    // -1 when the thing has no class or the entry no sound.
    utility::entity_id play_sound_class(utility::entity_id thing, flags::sound_subclass_type subclass);
    // Replaces the thing's foley loop with the class entry's sound.
    void play_foley_loop_class(utility::entity_id thing, flags::sound_subclass_type subclass);
    void stop_foley_loop(utility::entity_id thing);

    // Stops the sound entity once the delay has run out, at the sound
    // aspect's next pass for a delay of 0 or less. An entity without a sound
    // is left alone, as by the two changes below.
    void stop_sound(utility::entity_id sound, float delay);
    // Ease the pitch or the volume (0 to 1) to a new value over time seconds.
    void change_sound_pitch(utility::entity_id sound, float pitch, float time);
    void change_sound_vol(utility::entity_id sound, float volume, float time);

    void play_song(int start, int end, int loop);
    void set_music_vol(float volume);

    // The id of the sound file, loaded through the content manager on first
    // use; -1 when it cannot be loaded. A name that failed is not tried (or
    // reported) again.
    int load_sound(char const* name);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    // The sound asset of an id, or null when it names none.
    content::assets::sound const* find_sound(int id) const;
    // A new sound entity playing the asset, or -1 when too many live.
    utility::entity_id make_sound(content::assets::sound const& asset, float volume, sound_flags flags);
    // A new sound entity playing the sound of an id, or -1 when the id names
    // none or too many live.
    utility::entity_id make_sound(int sound, float volume, sound_flags flags);

    content::content_manager& content;
    level_model* model = nullptr;
    sound_model* sounds = nullptr;
    std::set<std::string> unloadable;
};

} // namespace tolm::game::world::sounds
