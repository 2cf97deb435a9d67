#pragma once

// Small valid files of the formats that templates and levels name.
#include <string>

namespace tolm::test {

// One triangle of material 0 in one node.
inline std::string triangle_model(std::string const& material) {
    return "SECTION: HEADER\n"
           "3DO 2.1\n"
           "SECTION: MODELRESOURCE\n"
           "MATERIALS 1\n"
           "0: " +
           material +
           "\n"
           "SECTION: GEOMETRYDEF\n"
           "RADIUS 1\n"
           "INSERT OFFSET 0 0 0\n"
           "GEOSETS 1\n"
           "GEOSET 0\n"
           "MESHES 1\n"
           "MESH 0\n"
           "NAME triangle\n"
           "RADIUS 1\n"
           "GEOMETRYMODE 4\n"
           "LIGHTINGMODE 3\n"
           "TEXTUREMODE 0\n"
           "VERTICES 3\n"
           "0: 0 0 0 0\n"
           "1: 1 0 0 0\n"
           "2: 0 1 0 0\n"
           "TEXTURE VERTICES 1\n"
           "0: 0 0\n"
           "VERTEX NORMALS\n"
           "0: 0 0 1\n"
           "1: 0 0 1\n"
           "2: 0 0 1\n"
           "FACES 1\n"
           "0: 0 0 4 3 0 0 3 0,0 1,0 2,0\n"
           "FACE NORMALS\n"
           "0: 0 0 1\n"
           "SECTION: HIERARCHYDEF\n"
           "HIERARCHY NODES 1\n"
           "0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 triangle\n";
}

// Ten frames at 15 per second of one node.
inline std::string still_animation() {
    return "SECTION: HEADER\nFLAGS 0 TYPE 0 FRAMES 10 FPS 15 JOINTS 1\n"
           "SECTION: KEYFRAME NODES\nNODES 1\nNODE 0\nMESH NAME triangle\nENTRIES 1\n"
           "0: 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
}

// Mode 0 standing and walking on the two keys.
inline std::string two_key_puppet(std::string const& stand, std::string const& walk) {
    return "mode=0\nstand " + stand + " 0 1 2\nwalk " + walk + " 0x4 3 4\njoints\n0=0\nend\n";
}

inline std::string sprite_of(std::string const& material) {
    return material + " 2 0.5 0.75 0x3 2 1 0.25 0.1 -0.2 3\n";
}

} // namespace tolm::test
