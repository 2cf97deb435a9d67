// Loads arbitrary bytes as a 3DO model; the materials it names are answered
// with materials without cels. A loaded model's indices must all lie inside
// the lists they index, and its hierarchy must be a forest.
#include "game/content/assets/model.hpp"
#include "asset_file_system.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/loaders/model_loader.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using tolm::content::assets::model;

// Unlike a plain range check, this accepts any negative index, which stands for none in materials,
// meshes and node links.
bool inside(std::int64_t index, std::size_t size) {
    return index < 0 || static_cast<std::uint64_t>(index) < size;
}

void check(model const& mdl) {
    if (mdl.materials.size() != mdl.material_names.size()) {
        __builtin_trap();
    }
    for (auto const& geoset : mdl.geosets) {
        for (auto const& mesh : geoset.meshes) {
            // The list of texture vertices may not be empty even for an untextured mesh, and
            // normals pair with vertices by position, so the two counts must agree.
            if (mesh.texture_vertices.empty() || mesh.vertex_normals.size() != mesh.vertices.size()) {
                __builtin_trap();
            }
            for (auto const& face : mesh.faces) {
                if (!inside(face.material, mdl.materials.size())) {
                    __builtin_trap();
                }
                for (auto const& [vertex, texture_vertex] : face.vertices) {
                    // A face corner has no value for none: both indices must name an entry.
                    if (vertex >= mesh.vertices.size() || texture_vertex >= mesh.texture_vertices.size()) {
                        __builtin_trap();
                    }
                }
            }
        }
    }

    auto const& nodes = mdl.hierarchy_nodes;
    // Node meshes are checked against the first geoset only. Without geosets the count is 0, so
    // each node must have a negative mesh.
    std::size_t const meshes = mdl.geosets.empty() ? 0 : mdl.geosets.front().meshes.size();
    std::vector<int> visits(nodes.size(), 0);
    std::vector<std::int32_t> pending;
    for (auto const& node : nodes) {
        // Has to finish for all nodes before the walk, which uses child and sibling links as
        // indices without checking them again.
        if (!inside(node.mesh, meshes) || !inside(node.parent, nodes.size()) ||
            !inside(node.child, nodes.size()) || !inside(node.sibling, nodes.size())) {
            __builtin_trap();
        }
    }
    // Walking child and sibling links from every unlinked node reaches every
    // node exactly once.
    std::vector<bool> linked(nodes.size(), false);
    // Marks each node that some link points to; those left unmarked are the roots. If node 0 has
    // child 1 and node 1 has sibling 2, then 1 and 2 are marked and the walk starts from 0 alone.
    for (auto const& node : nodes) {
        for (std::int32_t const link : {node.child, node.sibling}) {
            if (link >= 0) {
                linked[static_cast<std::size_t>(link)] = true;
            }
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!linked[i]) {
            pending.push_back(static_cast<std::int32_t>(i));
        }
    }
    while (!pending.empty()) {
        auto const i = static_cast<std::size_t>(pending.back());
        pending.pop_back();
        // A node reached by two links, or by a cycle, comes up a second time and traps here, which
        // also keeps the loop from running forever.
        if (++visits[i] > 1) {
            __builtin_trap();
        }
        for (std::int32_t const link : {nodes[i].child, nodes[i].sibling}) {
            if (link >= 0) {
                pending.push_back(link);
            }
        }
    }
    // Catches what the walk cannot reach: if nodes 1 and 2 only link to each other, both are
    // marked, neither is a root, and their counts stay 0.
    for (int const count : visits) {
        if (count != 1) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::fuzz::asset_file_system files("3do/fuzz.3do", data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    tolm::content::assets::colormap const palette{};
    try {
        // Exceptions from a refused model are expected and end the run normally, while a trap in
        // check is not an exception and still stops the process.
        check(manager.load<model>("fuzz.3do", std::cref(palette)));
    } catch (tolm::exception const&) {
    }
    return 0;
}
