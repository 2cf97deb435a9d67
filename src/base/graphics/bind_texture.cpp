/*
 * Forwards to the texture's own bind_texture, giving callers a free function.
 */
#include "base/graphics/bind_texture.hpp"

namespace tolm::graphics {

void bind_texture(content::assets::texture const& texture) {
    texture.bind_texture();
}

} // namespace tolm::graphics
