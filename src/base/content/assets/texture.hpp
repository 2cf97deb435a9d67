#pragma once

#include "base/content/asset.hpp"
#include "base/math/box.hpp"

namespace tolm::content::assets {

// An OpenGL texture and its size in texels, from (0, 0) to (width, height).
class texture : public asset {
public:
    // The name that stands for no texture; it is never deleted.
    static constexpr unsigned int no_texture = 1281;

    texture(unsigned int id, math::box<2, int> const& size);
    texture(texture&& other) noexcept;
    ~texture() override;

    texture& operator=(texture&&) = delete;

    unsigned int get_id() const { return id; }
    math::box<2, int> const& get_size() const { return size; }

    // Binds to GL_TEXTURE_2D of the active texture unit.
    void bind_texture() const;

private:
    unsigned int id;
    math::box<2, int> size;
};

} // namespace tolm::content::assets
