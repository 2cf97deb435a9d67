#pragma once

#include "base/view.hpp"

namespace tolm::client::action {

class action_presenter;

// Layer 3: draws nothing; its input adapter, the presenter's, takes the
// mouse and the keyboard.
class action_view : public view {
public:
    input::input_adapter* get_input_adapter() override;

    // Set when the presenter starts; none before.
    action_presenter* presenter = nullptr;
};

} // namespace tolm::client::action
