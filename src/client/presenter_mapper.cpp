/*
 * Builds a new action presenter over the held application at each call; the caller owns it.
 */
#include "client/presenter_mapper.hpp"

#include "client/action/action_presenter.hpp"

namespace tolm::client {

std::unique_ptr<application_presenter> presenter_mapper::get_presenter(action::action_place const&) const {
    return std::make_unique<action::action_presenter>(app);
}

} // namespace tolm::client
