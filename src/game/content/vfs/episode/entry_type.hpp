#pragma once

namespace tolm::content::vfs::episode {

// The kind of an episode entry: the words CUT, LEVEL and DECIDE.
enum class entry_type { cut = 0, level = 1, decide = 2 };

} // namespace tolm::content::vfs::episode
