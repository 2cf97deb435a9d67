#pragma once

#include "base/math/matrix.hpp"

namespace tolm::client::world {

// A level program and the locations of its three matrices. The content
// manager owns the program; a uniform the program does not use has location
// -1, and setting it does nothing.
class level_shader {
public:
    level_shader(unsigned int program, int model_matrix_location, int view_matrix_location,
                 int projection_matrix_location);
    virtual ~level_shader() = default;

    // Upload to the active program, which must be this one.
    void set_model_matrix(math::matrix<4, float> const& m) const;
    void set_view_matrix(math::matrix<4, float> const& m) const;
    void set_projection_matrix(math::matrix<4, float> const& m) const;

    unsigned int get_program() const { return program; }

protected:
    unsigned int program;
    int model_matrix_location;
    int view_matrix_location;
    int projection_matrix_location;
};

} // namespace tolm::client::world
