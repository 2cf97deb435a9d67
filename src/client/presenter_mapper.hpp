#pragma once

#include "base/application_presenter.hpp"

#include <memory>

namespace tolm::client {

class application;

namespace action {
struct action_place;
}

// Makes the presenter of the client's one place.
class presenter_mapper {
public:
    explicit presenter_mapper(application& app) : app(app) {}

    std::unique_ptr<application_presenter> get_presenter(action::action_place const& place) const;

private:
    application& app;
};

} // namespace tolm::client
