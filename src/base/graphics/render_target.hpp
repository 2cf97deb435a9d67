#pragma once

#include "base/math/box.hpp"

namespace tolm::graphics {

// A destination of OpenGL drawing with a screen box. Binding a target sets the
// viewport to (0, 0) and the box's width and height.
class render_target {
public:
    explicit render_target(math::box<2, int> const& size) : size(size) {}

    virtual void set_render_target() = 0;
    virtual ~render_target() = default;

    math::box<2, int> const& get_size() const { return size; }

protected:
    render_target(render_target const&) = default;
    render_target& operator=(render_target const&) = default;

    math::box<2, int> size;
};

} // namespace tolm::graphics
