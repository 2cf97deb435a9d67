#pragma once

#include <boost/filesystem/path.hpp>

namespace tolm::test {

// The engine's own data folder, where its shaders lie.
inline boost::filesystem::path resource_folder() {
    return (boost::filesystem::path(TOLM_TEST_DATA_DIR) / "../../game/resource").lexically_normal();
}

} // namespace tolm::test
