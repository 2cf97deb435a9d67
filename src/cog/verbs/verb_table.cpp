/*
 * Keeps the verbs in a vector, where a verb's position is its id, and maps names to those ids. A
 * script name is resolved to an id once, and the id then leads straight to the verb.
 */
#include "cog/verbs/verb_table.hpp"

#include <atomic>

namespace tolm::cog::verbs {

namespace {

// Atomic, so tables built on different threads still get different numbers. The first table gets
// 1.
std::atomic<std::uint64_t> next_serial{1};

} // namespace

verb_table::verb_table() : serial(next_serial++) {}

void verb_table::add(std::string const& name, std::unique_ptr<base_verb> verb) {
    if (index.contains(name)) {
        throw verb_redefinition_exception();
    }
    verb_id const id(static_cast<unsigned int>(verbs.size()));
    verbs.push_back(std::move(verb));
    try {
        index.emplace(name, id);
    } catch (...) {
        verbs.pop_back();
        throw;
    }
}

verb_id verb_table::get_verb(std::string const& name) const {
    auto const it = index.find(name);
    if (it == index.end()) {
        throw undefined_verb_exception();
    }
    return it->second;
}

base_verb const& verb_table::get_verb(verb_id id) const {
    if (id >= verbs.size()) {
        throw undefined_verb_exception();
    }
    return *verbs[id];
}

} // namespace tolm::cog::verbs
