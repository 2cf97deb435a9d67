#include "client/world/level_view.hpp"

namespace tolm::client::world {

level_view::level_view(content::content_manager&) {}

} // namespace tolm::client::world
