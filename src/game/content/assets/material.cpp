/*
 * Builds a material cel by wrapping two texture names that share one box.
 */
#include "game/content/assets/material.hpp"

namespace tolm::content::assets {

material_cel::material_cel(unsigned int diffuse_name, unsigned int light_name, math::box<2, int> const& box)
    : diffuse(diffuse_name, box), light(light_name, box) {}

} // namespace tolm::content::assets
