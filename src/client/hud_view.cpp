#include "client/hud_view.hpp"

namespace tolm::client {

hud_view::hud_view(content::content_manager&) {}

} // namespace tolm::client
