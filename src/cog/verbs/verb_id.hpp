#pragma once

namespace tolm::cog::verbs {

// A verb's position in the verb table; compiled scripts keep it.
class verb_id {
public:
    constexpr explicit verb_id(unsigned int id) : id(id) {}

    constexpr operator unsigned int() const { return id; }

private:
    unsigned int id;
};

} // namespace tolm::cog::verbs
