/*
 * Builds a model from the text of a 3DO file. parse hands the tokenizer to read_sections, which
 * picks readers from the section map, and these fill separate parts of the model. An index is
 * checked while it is read if the size of the list it points into is already known; face materials
 * and node meshes wait for ValidateModel, after the last section. PostprocessModel comes last,
 * once the indices are known to hold: it loads the materials and completes meshes that have no
 * texture vertices.
 */
#include "game/content/loaders/model_loader.hpp"
#include "base/content/content_manager.hpp"
#include "base/io/exception.hpp"
#include "base/text/exception.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/loaders/read_number.hpp"
#include "game/content/loaders/section_reader.hpp"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/format.hpp>

#include <cstddef>
#include <functional>
#include <locale>
#include <string>
#include <unordered_map>
#include <utility>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const model_loader::asset_root_path = {"3do"};

namespace {

char const* const stage = "ModelLoader";
char const* const geometry_stage = "ModelLoader::ParseGeometryDefSection";
char const* const hierarchy_stage = "ModelLoader::ParseHierarchyDefSection";
char const* const validate_stage = "ModelLoader::ValidateModel";

using assets::model;

// Reads an index and refuses one at or beyond size; negative is allowed
// where it means none.
template <typename T>
T read_index(text::tokenizer& tokenizer, std::size_t size, char const* what, char const* index_stage,
             diagnostics::report& report) {
    text::token token;
    tokenizer.get_token(token);
    T const index = token.get_numeric_value<T>();
    // std::cmp_greater_equal compares by value whatever the signs. With a plain >= an int of -1
    // would turn into a huge unsigned number and be refused; here, with a size of 4, both -1 and 3
    // pass and 4 does not.
    if (std::cmp_greater_equal(index, size)) {
        report.add_error(index_stage, (boost::format("%s %d out of range") % what % index).str(),
                         token.location);
        throw io::file_corrupt_exception();
    }
    return index;
}

void ParseModelHeaderSection(model&, text::tokenizer& tokenizer, content_manager&,
                             diagnostics::report& report) {
    std::string const& magic = tokenizer.get_space_delimited_string();
    if (!boost::iequals(magic, "3DO")) {
        report.add_error("ModelLoader::ParseModelHeaderSection",
                         (boost::format("expected '3DO', found '%s'") % magic).str(),
                         tokenizer.get_internal_token().location);
        throw text::tokenizer_assertion_exception();
    }
    read_number<float>(tokenizer);
}

// Gathers the names only and leaves the loading to PostprocessModel. A face refers to a material
// by its place in this list, not by the label in front of the entry.
void ParseModelResourceSection(model& mdl, text::tokenizer& tokenizer, content_manager&,
                               diagnostics::report&) {
    tokenizer.assert_identifier("materials");
    unsigned int const count = read_number<unsigned int>(tokenizer);
    // Every list grows with the entries read, never by a count alone.
    for (unsigned int i = 0; i < count; ++i) {
        skip_entry_label(tokenizer);
        mdl.material_names.push_back(tokenizer.get_space_delimited_string());
    }
}

// Reads one face except its normal, which ParseMesh adds from a later block. Vertex and texture
// vertex indices can be checked at once because the mesh's own lists are complete by now; the
// material index is stored as read, since the section with the names may still follow.
void ParseFace(assets::model_face& face, assets::model_mesh const& mesh, std::size_t texture_vertex_count,
               text::tokenizer& tokenizer, diagnostics::report& report) {
    skip_entry_label(tokenizer);
    face.material = read_number<int>(tokenizer);
    face.type = read_number<unsigned int>(tokenizer);
    face.geometry_mode = read_number<unsigned int>(tokenizer);
    face.lighting_mode = read_number<unsigned int>(tokenizer);
    face.texture_mode = read_number<unsigned int>(tokenizer);
    face.extra_light = read_number<float>(tokenizer);
    unsigned int const count = read_number<unsigned int>(tokenizer);
    for (unsigned int i = 0; i < count; ++i) {
        auto const vertex =
            read_index<unsigned int>(tokenizer, mesh.vertices.size(), "vertex", geometry_stage, report);
        tokenizer.assert_punctuator(",");
        auto const texture_vertex = read_index<unsigned int>(tokenizer, texture_vertex_count,
                                                             "texture vertex", geometry_stage, report);
        face.vertices.emplace_back(vertex, texture_vertex);
    }
}

// Reads the blocks of a mesh in one fixed order, each opened by its keywords. The vertices must
// come before the faces, which are checked against them, and the faces before their normals, which
// are handed out to faces already in the list.
void ParseMesh(assets::model_mesh& mesh, text::tokenizer& tokenizer, diagnostics::report& report) {
    tokenizer.assert_identifier("MESH");
    mesh.num = read_number<int>(tokenizer);
    tokenizer.assert_identifier("NAME");
    tokenizer.skip_to_next_line();
    tokenizer.assert_identifier("RADIUS");
    mesh.radius = read_number<float>(tokenizer);
    tokenizer.assert_identifier("GEOMETRYMODE");
    mesh.geometry_mode = read_number<unsigned int>(tokenizer);
    tokenizer.assert_identifier("LIGHTINGMODE");
    mesh.lighting_mode = read_number<unsigned int>(tokenizer);
    tokenizer.assert_identifier("TEXTUREMODE");
    mesh.texture_mode = read_number<unsigned int>(tokenizer);

    tokenizer.assert_identifier("VERTICES");
    unsigned int const vertex_count = read_number<unsigned int>(tokenizer);
    for (unsigned int i = 0; i < vertex_count; ++i) {
        skip_entry_label(tokenizer);
        mesh.vertices.push_back(read_vector(tokenizer));
        // One more number follows the position of each vertex and is dropped; left unread, it
        // would be taken for the next label.
        read_number<float>(tokenizer);
    }

    tokenizer.assert_identifier("TEXTURE");
    tokenizer.assert_identifier("VERTICES");
    unsigned int const texture_vertex_count = read_number<unsigned int>(tokenizer);
    for (unsigned int i = 0; i < texture_vertex_count; ++i) {
        skip_entry_label(tokenizer);
        float const u = read_number<float>(tokenizer);
        float const v = read_number<float>(tokenizer);
        mesh.texture_vertices.emplace_back(u, v);
    }

    tokenizer.assert_identifier("VERTEX");
    tokenizer.assert_identifier("NORMALS");
    // This block has no count of its own: there is one normal for each vertex, in the same order,
    // so vertex_normals and vertices end up equally long.
    for (unsigned int i = 0; i < vertex_count; ++i) {
        skip_entry_label(tokenizer);
        mesh.vertex_normals.push_back(read_vector(tokenizer));
    }

    // A mesh without texture vertices gets (0, 0) in post-processing, so
    // texture vertex 0 is valid there.
    std::size_t const usable_texture_vertices = texture_vertex_count == 0 ? 1 : texture_vertex_count;
    tokenizer.assert_identifier("FACES");
    unsigned int const face_count = read_number<unsigned int>(tokenizer);
    for (unsigned int i = 0; i < face_count; ++i) {
        ParseFace(mesh.faces.emplace_back(), mesh, usable_texture_vertices, tokenizer, report);
    }

    tokenizer.assert_identifier("FACE");
    tokenizer.assert_identifier("NORMALS");
    for (auto& face : mesh.faces) {
        skip_entry_label(tokenizer);
        face.normal = read_vector(tokenizer);
    }
}

void ParseGeometryDefSection(model& mdl, text::tokenizer& tokenizer, content_manager&,
                             diagnostics::report& report) {
    tokenizer.assert_identifier("RADIUS");
    mdl.radius = read_number<float>(tokenizer);
    tokenizer.assert_identifier("INSERT");
    tokenizer.assert_identifier("OFFSET");
    mdl.insert_offset = read_vector(tokenizer);
    tokenizer.assert_identifier("GEOSETS");
    unsigned int const geoset_count = read_number<unsigned int>(tokenizer);
    for (unsigned int i = 0; i < geoset_count; ++i) {
        auto& geoset = mdl.geosets.emplace_back();
        tokenizer.assert_identifier("GEOSET");
        read_number<int>(tokenizer);
        tokenizer.assert_identifier("MESHES");
        unsigned int const mesh_count = read_number<unsigned int>(tokenizer);
        for (unsigned int j = 0; j < mesh_count; ++j) {
            ParseMesh(geoset.meshes.emplace_back(), tokenizer, report);
        }
    }
}

// The walk of a model follows child and sibling links from the roots: each
// node must be linked at most once and every node must be reached, or a walk
// would repeat nodes or never end.
void CheckHierarchyLinks(std::vector<assets::model_node> const& nodes,
                         std::vector<text::location> const& lines, diagnostics::report& report) {
    // How many child and sibling links lead into each node; 0 marks a root of the walk below.
    // read_index has already kept links below nodes.size(), so only negative ones must be stopped
    // from indexing.
    std::vector<unsigned int> link_count(nodes.size(), 0);
    // Reports at the label of the node, which is why lines must run parallel to nodes, and does
    // not return.
    auto refuse = [&](std::size_t node, char const* pattern) {
        report.add_error(hierarchy_stage, (boost::format(pattern) % node).str(), lines[node]);
        throw io::file_corrupt_exception();
    };
    for (auto const& node : nodes) {
        for (std::int32_t const link : {node.child, node.sibling}) {
            if (link >= 0 && ++link_count[static_cast<std::size_t>(link)] > 1) {
                refuse(static_cast<std::size_t>(link), "hierarchy node %d is linked more than once");
            }
        }
    }

    // With at most one link into each node, a walk from the unlinked nodes
    // visits each node once; what it misses hangs in a loop.
    std::vector<bool> reached(nodes.size(), false);
    // A stack of nodes still to visit. Suppose node 0 has no links, node 1 has child 2 and node 2
    // has sibling 1: the counts are 0, 1, 1, so the walk starts at 0 alone, misses 1 and 2, and
    // node 1 is reported.
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (link_count[i] == 0) {
            pending.push_back(i);
        }
    }
    // Ends because a node is pushed at most once: roots have no link into them, the others no more
    // than one.
    while (!pending.empty()) {
        std::size_t const i = pending.back();
        pending.pop_back();
        reached[i] = true;
        for (std::int32_t const link : {nodes[i].child, nodes[i].sibling}) {
            if (link >= 0) {
                pending.push_back(static_cast<std::size_t>(link));
            }
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!reached[i]) {
            refuse(i, "hierarchy node %d is linked in a loop");
        }
    }

    // A walk up the parents must reach a root: each node is entered once, and
    // meeting a node of the walk in progress closes a loop.
    enum : std::uint8_t { unvisited, on_walk, rooted };
    // State carries over between walks, so a walk stops at the first node already known to lead to
    // a root. With the parents of 1 and 2 pointing at each other, the walk from 1 marks 1 and 2,
    // meets 1 again as on_walk and refuses it.
    std::vector<std::uint8_t> state(nodes.size(), unvisited);
    std::vector<std::size_t> walk;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        walk.clear();
        for (std::int32_t j = static_cast<std::int32_t>(i);
             j >= 0 && state[static_cast<std::size_t>(j)] != rooted;
             j = nodes[static_cast<std::size_t>(j)].parent) {
            if (state[static_cast<std::size_t>(j)] == on_walk) {
                refuse(static_cast<std::size_t>(j), "hierarchy node %d is linked in a loop");
            }
            state[static_cast<std::size_t>(j)] = on_walk;
            walk.push_back(static_cast<std::size_t>(j));
        }
        for (std::size_t const k : walk) {
            state[k] = rooted;
        }
    }
}

// Reads the node lines and has CheckHierarchyLinks go through them before the model takes them
// over. A node's mesh index is stored unchecked here, since the geometry may come later in the
// file.
void ParseHierarchyDefSection(model& mdl, text::tokenizer& tokenizer, content_manager&,
                              diagnostics::report& report) {
    tokenizer.assert_identifier("hierarchy");
    tokenizer.assert_identifier("nodes");
    unsigned int const count = read_number<unsigned int>(tokenizer);

    // Read into a list of its own, which grows with the lines read, and
    // replace the model's: the same as resizing to the count and overwriting
    // every node, since all count lines must be there.
    std::vector<assets::model_node> nodes;
    std::vector<text::location> lines;
    for (unsigned int i = 0; i < count; ++i) {
        auto& node = nodes.emplace_back();
        text::token label;
        tokenizer.get_token(label);
        lines.push_back(label.location);
        // The label is read as a token because its location is needed for errors. Its number is
        // not used: links refer to nodes by their order in the file.
        label.get_numeric_value<int>();
        tokenizer.assert_punctuator(":");

        read_number<int>(tokenizer);
        node.type = utility::flag_set<flags::mesh_node_type>(read_number<unsigned int>(tokenizer));
        node.mesh = read_number<int>(tokenizer);
        // Links may point to nodes further down, so they are checked against count rather than the
        // nodes read so far. In a list of 3, node 0 may have child 2, but 3 is refused.
        node.parent = read_index<int>(tokenizer, count, "node", hierarchy_stage, report);
        node.child = read_index<int>(tokenizer, count, "node", hierarchy_stage, report);
        node.sibling = read_index<int>(tokenizer, count, "node", hierarchy_stage, report);
        node.num_children = read_number<int>(tokenizer);
        node.offset = read_vector(tokenizer);
        node.rotation = read_vector(tokenizer);
        node.pivot = read_vector(tokenizer);
        node.name = tokenizer.get_space_delimited_string();
    }

    CheckHierarchyLinks(nodes, lines, report);
    mdl.hierarchy_nodes = std::move(nodes);
}

using section_reader = void (*)(model&, text::tokenizer&, content_manager&, diagnostics::report&);

std::unordered_map<std::string, section_reader> const ModelLoaderSectionMap = {
    {"header", ParseModelHeaderSection},
    {"modelresource", ParseModelResourceSection},
    {"geometrydef", ParseGeometryDefSection},
    {"hierarchydef", ParseHierarchyDefSection},
};

// The indices that sections may give before the lists they index are read:
// face materials and node meshes (into the first geoset, which the game
// world poses and draws).
void ValidateModel(model const& mdl, text::location const& file, diagnostics::report& report) {
    diagnostics::error_location where = file;
    where.first_line = where.first_col = where.last_line = where.last_col = 0;

    // Without a geoset the count is 0, and a node passes only with a negative mesh.
    std::size_t const mesh_count = mdl.geosets.empty() ? 0 : mdl.geosets.front().meshes.size();
    for (std::size_t i = 0; i < mdl.hierarchy_nodes.size(); ++i) {
        std::int32_t const mesh = mdl.hierarchy_nodes[i].mesh;
        if (mesh >= 0 && static_cast<std::size_t>(mesh) >= mesh_count) {
            report.add_error(validate_stage,
                             (boost::format("mesh %d of hierarchy node %d out of range") % mesh % i).str(),
                             where);
            throw io::file_corrupt_exception();
        }
    }

    for (auto const& geoset : mdl.geosets) {
        for (auto const& mesh : geoset.meshes) {
            for (std::size_t i = 0; i < mesh.faces.size(); ++i) {
                std::int32_t const material = mesh.faces[i].material;
                // Unlike the node meshes, faces are checked in every geoset. With 3 names,
                // materials 0 to 2 pass, 3 is refused and negative ones are let through. The sign
                // is tested first, as the cast would make a negative index huge.
                if (material >= 0 && static_cast<std::size_t>(material) >= mdl.material_names.size()) {
                    report.add_error(validate_stage,
                                     (boost::format("material %d of face %d in mesh %d out of range") %
                                      material % i % mesh.num)
                                         .str(),
                                     where);
                    throw io::file_corrupt_exception();
                }
            }
        }
    }
}

void PostprocessModel(model& mdl, content_manager& manager, assets::colormap const& colormap,
                      diagnostics::report&) {
    for (auto const& name : mdl.material_names) {
        // Kept in step with material_names, so an index checked against the names also fits
        // materials. std::cref passes on a reference instead of a copy of the colormap.
        mdl.materials.push_back(&manager.load<assets::material>(name, std::cref(colormap)));
    }

    for (auto& geoset : mdl.geosets) {
        for (auto& mesh : geoset.meshes) {
            if (mesh.texture_vertices.empty()) {
                // Supplies the texture vertex 0 that ParseMesh let the faces of such a mesh use.
                mesh.texture_vertices.emplace_back(0.0f, 0.0f);
            }
        }
    }
}

} // namespace

model_loader::model_loader(assets::colormap const& colormap) : colormap(colormap) {}

std::unique_ptr<asset> model_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                           diagnostics::report& report) {
    auto result = std::make_unique<model>();

    text::token const end =
        read_sections(tokenizer, ModelLoaderSectionMap, stage, report,
                      [&](auto const& reader) { reader(*result, tokenizer, manager, report); });

    // Checking comes before post-processing, so no material is loaded for a model that is then
    // refused.
    ValidateModel(*result, end.location, report);
    PostprocessModel(*result, manager, colormap, report);
    return result;
}

} // namespace tolm::content::loaders
