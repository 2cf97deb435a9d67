/*
 * Sets both clear values before glClear applies them: a light blue, and 1.0 as the farthest depth.
 */
#include "client/clear_screen_view.hpp"

#include <GL/glew.h>

namespace tolm::client {

void clear_screen_view::draw(utility::time const&, math::box<2, int> const&, graphics::render_target&) {
    glClearDepth(1.0);
    glClearColor(0.392f, 0.584f, 0.929f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace tolm::client
