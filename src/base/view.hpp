#pragma once

#include "base/graphics/render_target.hpp"
#include "base/input/input_adapter.hpp"
#include "base/math/box.hpp"
#include "base/utility/time.hpp"

namespace tolm {

// Something the frame draws once per frame into the off-screen target.
class view {
public:
    virtual ~view() = default;

    virtual void resize(math::box<2, int> const&) {}
    virtual void draw(utility::time const&, math::box<2, int> const& /*view_size*/,
                      graphics::render_target&) {}
    // The adapter through which the view takes input, or none.
    virtual input::input_adapter* get_input_adapter() { return nullptr; }
};

} // namespace tolm
