#pragma once

#include "base/content/asset.hpp"
#include "base/utility/flag_set.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/flags/key_flag.hpp"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace tolm::content::loaders {
class puppet_loader;
}

namespace tolm::content::assets {

// One animation slot of a puppet mode; empty until a file line fills it.
class puppet_submode {
public:
    content::assets::animation const* animation = nullptr;
    utility::flag_set<tolm::flags::key_flag> flags;
    std::uint32_t lo_priority = 0;
    std::uint32_t hi_priority = 0;
};

// The 64 slots of one mode, by tolm::flags::puppet_submode_type.
using puppet_mode = std::array<puppet_submode, 64>;

// A PUP file: the animations of six modes and the joint to node map.
class puppet : public asset {
public:
    using loader = loaders::puppet_loader;

    // By tolm::flags::puppet_mode_type, 0 to 5.
    std::array<puppet_mode, 6> modes{};
    // Joint number to model hierarchy node number.
    std::unordered_map<std::int32_t, std::int32_t> joints;
};

} // namespace tolm::content::assets
