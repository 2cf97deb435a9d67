#pragma once

namespace tolm::content::loaders {

// Uploads width x height RGBA bytes into a new repeating, linearly filtered
// GL texture and returns its name. A mipmapped texture has its levels
// generated and the largest anisotropy the driver offers. Fuzz builds have no
// GL context and return texture::no_texture.
unsigned int upload_rgba_texture(int width, int height, unsigned char const* rgba, bool mipmapped);

} // namespace tolm::content::loaders
