/*
 * Hands out the presenter's input adapter, or null until a presenter is set.
 */
#include "client/action/action_view.hpp"

#include "client/action/action_presenter.hpp"

namespace tolm::client::action {

input::input_adapter* action_view::get_input_adapter() {
    return presenter != nullptr ? &presenter->get_input_adapter() : nullptr;
}

} // namespace tolm::client::action
