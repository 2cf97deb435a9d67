#pragma once

#include "cog/verbs/base_verb.hpp"
#include "cog/verbs/system_verb.hpp"
#include "cog/verbs/verb.hpp"
#include "cog/verbs/verb_id.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolm::cog::verbs {

// Every verb of the run, by id (its registration order) and by name. Verbs
// are only ever added, so ids never change.
class verb_table {
public:
    verb_table();
    verb_table(verb_table const&) = delete;
    verb_table& operator=(verb_table const&) = delete;

    // Registers fn under the name, unchanged; throws
    // verb_redefinition_exception, leaving the table as it was, when the
    // name is taken.
    template <typename Ret, unsigned int Argc, typename Fn>
    void add_verb(std::string const& name, Fn fn) {
        add(name, std::make_unique<verb<Ret, Argc, Fn>>(std::move(fn)));
    }

    // The same for a function that also receives the running presenter.
    template <typename Ret, unsigned int Argc, typename Presenter, typename Fn>
    void add_verb(std::string const& name, Fn fn) {
        add(name, std::make_unique<system_verb<Ret, Argc, Presenter, Fn>>(std::move(fn)));
    }

    // Both throw undefined_verb_exception for a name or id not registered.
    verb_id get_verb(std::string const& name) const;
    base_verb const& get_verb(verb_id id) const;

    std::size_t size() const { return verbs.size(); }

    // A number no other table of the run has, so that ids resolved against
    // this table can be told from ids of another one at the same address.
    std::uint64_t get_serial() const { return serial; }

private:
    void add(std::string const& name, std::unique_ptr<base_verb> verb);

    std::vector<std::unique_ptr<base_verb>> verbs;
    std::unordered_map<std::string, verb_id> index;
    std::uint64_t const serial;
};

} // namespace tolm::cog::verbs
