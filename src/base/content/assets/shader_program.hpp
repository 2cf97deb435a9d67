/*
 * Owns one compiled stage through its id, which the constructor takes over from the caller. A move
 * zeroes the source's id, so two objects never delete the same stage.
 */
#pragma once

#include "base/content/asset.hpp"

namespace tolm::content::loaders {
class shader_program_loader;
}

namespace tolm::content::assets {

// One compiled OpenGL shader stage.
class shader_program : public asset {
public:
    using loader = loaders::shader_program_loader;

    explicit shader_program(unsigned int id) : id(id) {}
    shader_program(shader_program&& other) noexcept : id(other.id) { other.id = 0; }
    ~shader_program() override;

    shader_program& operator=(shader_program&&) = delete;

    unsigned int get_id() const { return id; }

private:
    unsigned int id;
};

} // namespace tolm::content::assets
