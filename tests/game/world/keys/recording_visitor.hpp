#pragma once

#include "base/math/matrix.hpp"
#include "game/content/assets/model.hpp"
#include "game/world/keys/mesh_walk.hpp"

#include <vector>

namespace tolm::game::testing {

// A mesh visitor that records every mesh it is handed, with its transform
// and the depth of the saved matrices at that moment.
struct recording_visitor : world::keys::mesh_matrix_stack {
    struct visit {
        int mesh;
        int node;
        math::matrix<4, float> transform;
        std::size_t depth;
    };

    void visit_mesh(content::assets::model const&, int mesh, int node) {
        visits.push_back({mesh, node, current, saved.size()});
    }

    // The node of each visit, in order.
    std::vector<int> nodes() const {
        std::vector<int> order;
        for (auto const& v : visits) {
            order.push_back(v.node);
        }
        return order;
    }

    // Where the mesh of the node's visit puts a point.
    math::vector<3, float> place(int node, math::vector<3, float> const& p) const {
        for (auto const& v : visits) {
            if (v.node == node) {
                return v.transform.transform(p);
            }
        }
        return {-1e9f, -1e9f, -1e9f};
    }

    std::vector<visit> visits;
};

} // namespace tolm::game::testing
