#pragma once

#include <string>

namespace tolm::content::loaders {

// The info log of a GL shader object or of a program object, as the driver
// wrote it, without its closing zero byte.
std::string get_shader_info_log(unsigned int shader);
std::string get_program_info_log(unsigned int program);

} // namespace tolm::content::loaders
