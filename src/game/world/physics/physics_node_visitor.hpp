#pragma once

#include "game/content/assets/model.hpp"
#include "game/world/keys/mesh_walk.hpp"
#include "game/world/physics/contact.hpp"
#include "game/world/physics/sphere.hpp"

#include <set>
#include <utility>
#include <vector>

namespace tolm::game::world::physics {

class physics_presenter;

// Gathers the contacts of a moving sphere with the faces of a posed model:
// a contact per face the sphere reaches (when the mover collides with the
// model's owner) and, in every case, the touch of the two things.
class physics_node_visitor : public keys::mesh_matrix_stack {
public:
    physics_node_visitor(physics_presenter& presenter, std::vector<contact>& contacts,
                         std::set<std::pair<int, int>>& touched_things)
        : presenter(presenter), contacts(contacts), touched_things(touched_things) {}

    void visit_mesh(content::assets::model const& model, int mesh, int node);

    bool needs_response = false;
    int mover = -1;
    int owner = -1;
    physics::sphere sphere{};

private:
    physics_presenter& presenter;
    std::vector<contact>& contacts;
    std::set<std::pair<int, int>>& touched_things;
};

} // namespace tolm::game::world::physics
