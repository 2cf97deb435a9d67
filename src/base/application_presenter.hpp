#pragma once

#include "base/place/presenter.hpp"
#include "base/utility/time.hpp"

namespace tolm {

// A presenter that the frame updates on every step.
class application_presenter : public place::presenter {
public:
    virtual void update(utility::time const&) {}
};

} // namespace tolm
