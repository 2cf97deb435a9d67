#pragma once

#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/colormap.hpp"
#include "loader_test.hpp"
#include "writers/mat_writer.hpp"

#include <string>

namespace tolm::test {

// A loader test with a COG compiler over an empty verb table and a colormap
// to colour templates and materials with.
class script_test : public loader_test {
protected:
    cog::verbs::verb_table verbs;
    cog::compiler compiler{verbs};
    content::assets::colormap const palette{};
};

// A material type without cels: it loads without a GL context.
inline std::string plain_material() {
    return writers::mat_writer().set_type(1).build();
}

} // namespace tolm::test
