/*
 * Deletes the OpenGL shader stage, unless a move left the id zero.
 */
#include "base/content/assets/shader_program.hpp"

#include <GL/glew.h>

namespace tolm::content::assets {

shader_program::~shader_program() {
    if (id != 0) {
        glDeleteShader(id);
    }
}

} // namespace tolm::content::assets
