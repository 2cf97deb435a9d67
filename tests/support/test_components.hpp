#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolm::test {

// Stand-ins for game-world component types, under those types' ids.
struct thing_component {
    static constexpr std::uint32_t type_id = 0x4916cda7;
    int value = 0;
};

struct actor_component {
    static constexpr std::uint32_t type_id = 0x80f1359d;
    int value = 0;
};

struct sound_component {
    static constexpr std::uint32_t type_id = 0x03407085;
    int value = 0;
};

// Appends its name to a log when it is destroyed.
struct logged_component {
    static constexpr std::uint32_t type_id = 0x4e110d64;

    logged_component(std::vector<std::string>& log, std::string name) : log(&log), name(std::move(name)) {}
    logged_component(logged_component const&) = delete;
    ~logged_component() { log->push_back(name); }

    std::vector<std::string>* log;
    std::string name;
};

} // namespace tolm::test
