#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace tolm::game::testing {

// The text of a level: a row of rooms along x, room r the box from (2r, 0, 0)
// to (2r + 2, 2, 2), with surfaces 6r to 6r + 5 (+x wall, -x wall, floor,
// ceiling, y = 0 wall, y = 2 wall; normals inward). The +x wall of room r
// and the -x wall of room r + 1 are adjoined (adjoins 2r and 2r + 1). Sector
// r is room r. Templates, things and cogs are the lines of their sections
// without the numbers, which are added: a template "name parent params", a
// thing "template x y z pitch yaw roll sector params" (each thing named
// "t<n>"), a cog "file values". sector_lines[r], where given, is added to
// sector r's block ("SOUND hum.wav 0.5").
//
// Surfaces have no material and no texture coordinates unless looks[s] gives
// surface s a material (an index of materials, lines "name.mat 1 1") and
// texture vertices (indices of texture_vertices, lines "u v", one per corner
// in the order above).
struct level_text {
    struct surface_look {
        int material = -1;
        std::array<int, 4> texture_vertices{-1, -1, -1, -1};
    };

    int rooms = 1;
    std::vector<std::string> sector_lines;
    std::vector<std::string> materials;
    std::vector<std::string> texture_vertices = {"0 0"};
    std::map<int, surface_look> looks;
    std::vector<std::string> templates;
    std::vector<std::string> things;
    std::vector<std::string> cogs;

    std::string build() const;
};

} // namespace tolm::game::testing
