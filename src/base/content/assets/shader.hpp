/*
 * Owns a linked program through its id: a move hands the id over and leaves zero behind, so only
 * the last holder's destructor deletes the program.
 */
#pragma once

#include "base/content/asset.hpp"

namespace tolm::content::loaders {
class shader_loader;
}

namespace tolm::content::assets {

// A linked OpenGL program.
class shader : public asset {
public:
    using loader = loaders::shader_loader;

    explicit shader(unsigned int id) : id(id) {}
    shader(shader&& other) noexcept : id(other.id) { other.id = 0; }
    ~shader() override;

    shader& operator=(shader&&) = delete;

    unsigned int get_id() const { return id; }

private:
    unsigned int id;
};

} // namespace tolm::content::assets
