#pragma once

#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "game/content/loaders/model_loader.hpp"
#include "support/memory_file_system.hpp"

#include <functional>
#include <string>

// A small KEY and 3DO pair for the keyframe and mesh walk tests, as text.
namespace tolm::game::testing {

// Ten frames at ten per second, markers at frames 0, 5 and 9.95, node 0
// turning by 10 degrees of yaw a frame from frame 0 and back from frame 5,
// node 1 without keyframes.
inline std::string const turning_key = "SECTION: HEADER\n"
                                       "FLAGS 0\nTYPE 0\nFRAMES 10\nFPS 10\nJOINTS 2\n"
                                       "SECTION: MARKERS\n"
                                       "MARKERS 3\n"
                                       "0 1\n"
                                       "5 2\n"
                                       "9.95 8\n"
                                       "SECTION: KEYFRAME NODES\n"
                                       "NODES 2\n"
                                       "NODE 0\nMESH NAME root\nENTRIES 2\n"
                                       "0: 0 0 0 0 0 0 0 0 0.1 0 0 0 10 0\n"
                                       "1: 5 0 0 0.5 0 0 50 0 0 0.5 0 0 -10 0\n"
                                       "NODE 1\nMESH NAME arm\nENTRIES 0\n";

// Five nodes: 0 (mesh 0) at (1, 0, 0) turned 90 degrees of yaw, with the
// children 1 (mesh 1, pitched 90, pivot (0, 0, 1)) and 2 (no mesh, rolled
// 90, at (0, 0, 3)); 1 has the child 3 (mesh 2, at (1, 0, 0)), 2 the child 4
// (mesh 0, at (0, 1, 0), pivot (1, 0, 0)). Node types: 0 is 0x1 (track 0), 1
// is 0x20 (track 1), the others 0 (track 2).
inline std::string const five_node_model = "SECTION: HEADER\n3DO 2.1\n"
                                           "SECTION: GEOMETRYDEF\n"
                                           "RADIUS 1\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 3\n"
                                           "MESH 0\nNAME a\nRADIUS 1\nGEOMETRYMODE 4\nLIGHTINGMODE 3\n"
                                           "TEXTUREMODE 0\nVERTICES 1\n0: 0 0 0 0\nTEXTURE VERTICES 0\n"
                                           "VERTEX NORMALS\n0: 0 0 1\nFACES 0\nFACE NORMALS\n"
                                           "MESH 1\nNAME b\nRADIUS 1\nGEOMETRYMODE 4\nLIGHTINGMODE 3\n"
                                           "TEXTUREMODE 0\nVERTICES 1\n0: 0 0 0 0\nTEXTURE VERTICES 0\n"
                                           "VERTEX NORMALS\n0: 0 0 1\nFACES 0\nFACE NORMALS\n"
                                           "MESH 2\nNAME c\nRADIUS 1\nGEOMETRYMODE 4\nLIGHTINGMODE 3\n"
                                           "TEXTUREMODE 0\nVERTICES 1\n0: 0 0 0 0\nTEXTURE VERTICES 0\n"
                                           "VERTEX NORMALS\n0: 0 0 1\nFACES 0\nFACE NORMALS\n"
                                           "SECTION: HIERARCHYDEF\nHIERARCHY NODES 5\n"
                                           "0: 0 0x1 0 -1 1 -1 2 1 0 0 0 90 0 0 0 0 root\n"
                                           "1: 0 0x20 1 0 3 2 1 0 2 0 90 0 0 0 0 1 arm\n"
                                           "2: 0 0 -1 0 4 -1 1 0 0 3 0 0 90 0 0 0 leg\n"
                                           "3: 0 0 2 1 -1 -1 0 1 0 0 0 0 0 0 0 0 hand\n"
                                           "4: 0 0 0 2 -1 -1 0 0 1 0 0 0 0 1 0 0 foot\n";

// A content manager over files in memory that keeps its diagnostics.
struct asset_files {
    asset_files() { files.add("3do/key/turn.key", turning_key).add("3do/five.3do", five_node_model); }

    content::assets::animation const& load_key(std::string const& name = "turn.key") {
        return manager.load<content::assets::animation>(name);
    }

    content::assets::model const& load_model(std::string const& name = "five.3do") {
        return manager.load<content::assets::model>(name, std::cref(palette));
    }

    test::memory_file_system files;
    diagnostics::stored_report report;
    content::content_manager manager{report, files};
    content::assets::colormap const palette{};
};

} // namespace tolm::game::testing
