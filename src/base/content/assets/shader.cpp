/*
 * Deletes the OpenGL program, unless a move left the id zero.
 */
#include "base/content/assets/shader.hpp"

#include <GL/glew.h>

namespace tolm::content::assets {

shader::~shader() {
    if (id != 0) {
        glDeleteProgram(id);
    }
}

} // namespace tolm::content::assets
