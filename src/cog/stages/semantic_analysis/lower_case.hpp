#pragma once

#include <boost/algorithm/string/case_conv.hpp>

#include <locale>
#include <string>

namespace tolm::cog::stages::semantic_analysis {

// Lower-cases a name of the tree in place, by the classic locale's rules
// whatever the machine's locale.
inline void lower_case(std::string& name) {
    boost::algorithm::to_lower(name, std::locale::classic());
}

} // namespace tolm::cog::stages::semantic_analysis
