#pragma once

#include "base/content/assets/texture.hpp"

namespace tolm::graphics {

// Binds the texture to GL_TEXTURE_2D of the active texture unit.
void bind_texture(content::assets::texture const& texture);

} // namespace tolm::graphics
