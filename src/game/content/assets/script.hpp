#pragma once

#include "base/content/asset.hpp"
#include "cog/script.hpp"

namespace tolm::content::loaders {
class script_loader;
}

namespace tolm::content::assets {

// A COG file, compiled. Level cogs, thing classes and inventory bins share one
// asset per file name and content manager.
class script : public asset {
public:
    using loader = loaders::script_loader;

    cog::script compiled;
};

} // namespace tolm::content::assets
