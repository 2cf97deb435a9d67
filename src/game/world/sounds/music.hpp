#pragma once

namespace tolm::game::world::sounds {

// The level's music player; silent until a script plays a song.
class music {};

} // namespace tolm::game::world::sounds
