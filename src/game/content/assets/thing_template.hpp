#pragma once

#include "base/content/content_manager.hpp"
#include "base/diagnostics/report.hpp"
#include "base/math/quaternion.hpp"
#include "base/math/vector.hpp"
#include "base/text/tokenizer.hpp"
#include "cog/compiler.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/flags/move_type.hpp"
#include "game/content/flags/thing_type.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolm::content::assets {

class model;
class puppet;
class script;
class soundclass;
class sprite;

// What every template parameter reader receives. templates maps lower-case
// template names to their index in the level.
class template_parser_args {
public:
    text::tokenizer& tokenizer;
    content_manager& manager;
    assets::colormap const& colormap;
    tolm::cog::compiler const& compiler;
    std::unordered_map<std::string, int> const& templates;
    diagnostics::report& report;
};

// One kind of thing of a level, and also the record of each placed thing.
// Flag fields hold their bits as read. Asset pointers refer to assets of the
// content manager that loaded the level; null is none. Template indices count
// in the level's templates, where 0 is "none".
class thing_template {
public:
    // A path frame: position, then orientation (pitch, yaw, roll).
    using frame = std::pair<math::vector<3, float>, math::vector<3, float>>;

    std::int32_t sector = 0;
    math::vector<3, float> position{};
    std::int32_t actorflags = 0;
    math::vector<3, float> angvel{};
    std::int32_t attach_flags = 0;
    content::assets::script const* cog = nullptr;
    std::int32_t collide = 0;
    std::int32_t creatething = 0;
    float damage = 0.0f;
    std::int32_t damageclass = 0;
    std::int32_t explode = 0;
    math::vector<3, float> eyeoffset{};
    std::int32_t flags = 0;
    std::int32_t fleshhit = 0;
    std::vector<frame> frames;
    float headpitch = 0.0f;
    float health = 100.0f;
    float height = 0.18f;
    float jumpspeed = 1.5f;
    float light = 0.0f;
    float lightintensity = 0.0f;
    math::vector<3, float> lightoffset{};
    float mass = 2.0f;
    float maxheadpitch = 80.0f;
    float maxhealth = 100.0f;
    float maxlight = 1.0f;
    float maxrotthrust = 180.0f;
    float maxrotvel = 200.0f;
    float maxthrust = 2.0f;
    float maxvel = 1.0f;
    float mindamage = 0.0f;
    float minheadpitch = -80.0f;
    content::assets::model const* model3d = nullptr;
    tolm::flags::move_type move = tolm::flags::move_type::none;
    float movesize = 0.05f;
    math::quaternion<float> orient{};
    std::int32_t physflags = 0;
    content::assets::puppet const* puppet = nullptr;
    math::vector<3, float> rotthrust{};
    float size = 0.05f;
    content::assets::soundclass const* soundclass = nullptr;
    content::assets::sprite const* sprite = nullptr;
    math::vector<3, float> thrust{};
    float timer = 0.0f;
    tolm::flags::thing_type type = tolm::flags::thing_type::ghost;
    std::int32_t typeflags = 0;
    math::vector<3, float> vel{};

    // Applies the name "=" value pairs up to the end of the line, left to
    // right, loading the assets they name through the manager. Unknown names
    // and bad values are warnings; a malformed vector, frame or pair throws
    // the tokenizer's exception.
    void parse_args(text::tokenizer& tokenizer, content_manager& manager, assets::colormap const& colormap,
                    tolm::cog::compiler const& compiler,
                    std::unordered_map<std::string, int> const& templates, diagnostics::report& report);
};

} // namespace tolm::content::assets
