#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/flag_set.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/value.hpp"
#include "game/content/assets/level.hpp"
#include "game/level_state.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/surface.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

// The one way the level's verbs are registered. A verb is an operation (a
// member function) of the level presenter or one of its presenters: its
// result kind and argument count follow from the operation's signature, and
// its id from the order of registration. At each call the verb reaches the
// level that the level state runs at that moment.
//
// Scripts pass ids that name nothing all the time. An operation that needs a
// living thing, a sector or a surface takes a thing_ref, sector_ref or
// surface_ref: the verb looks the id up through the level model's checked
// lookups before the operation runs, and when it names nothing the operation
// is not called and the verb returns its failure value. So does every verb
// called while no level is running.
namespace tolm::game::world {

// A thing id that names a living thing, with its thing.
struct thing_ref {
    int id;
    components::thing& thing;
};

// A sector index inside the level's list, with the model's sector.
struct sector_ref {
    int index;
    content::assets::level_sector& sector;
};

// A surface index inside the level's list, with the run-time surface.
struct surface_ref {
    int index;
    world::surface& surface;
};

inline components::thing& object_of(thing_ref r) {
    return r.thing;
}

inline content::assets::level_sector& object_of(sector_ref r) {
    return r.sector;
}

inline world::surface& object_of(surface_ref r) {
    return r.surface;
}

// The three verbs of a flag set of a thing, sector or surface, from one
// template: get gives the whole set, set ORs the bits in, clear removes them
// with AND NOT.
template <auto Field>
struct flag_verbs;

template <typename Object, typename Bits, Bits Object::*Field>
struct flag_verbs<Field> {
    using ref = std::conditional_t<
        std::is_same_v<Object, components::thing>, thing_ref,
        std::conditional_t<std::is_same_v<Object, world::surface>, surface_ref, sector_ref>>;

    static int get(level_presenter&, ref r) { return static_cast<int>(object_of(r).*Field); }
    static void set(level_presenter&, ref r, int bits) {
        Bits& field = object_of(r).*Field;
        field = static_cast<Bits>(field | static_cast<Bits>(bits));
    }
    static void clear(level_presenter&, ref r, int bits) {
        Bits& field = object_of(r).*Field;
        field = static_cast<Bits>(field & ~static_cast<Bits>(bits));
    }
};

// Whether a script's number or vector may reach the world: a value that is
// not finite never becomes a position, velocity, orientation or level
// quantity; the verb that meets one changes nothing.
inline bool is_finite(float f) {
    return std::isfinite(f);
}

inline bool is_finite(math::vector<3, float> const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// What a verb returns when it does nothing: -1 for an id or number, the zero
// float, false, the zero vector, or nothing.
template <typename R>
R verb_failure() {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, int> || std::is_same_v<R, utility::entity_id> ||
                         std::is_same_v<R, cog::vm::value>) {
        return R(-1);
    } else {
        return R{};
    }
}

namespace verb_detail {

// How a parameter of an operation comes from a script value: the type the
// verb converts the value to, and the lookup that turns it into the
// parameter (empty when it names nothing).
template <typename P>
struct argument {
    using script_type = P;
    static std::optional<P> resolve(level_model&, P v) { return v; }
};

template <typename E>
requires std::is_enum_v<E>
struct argument<E> {
    using script_type = int;
    static std::optional<E> resolve(level_model&, int v) { return static_cast<E>(v); }
};

template <typename E>
struct argument<utility::flag_set<E>> {
    using script_type = int;
    static std::optional<utility::flag_set<E>> resolve(level_model&, int v) {
        return utility::flag_set<E>(static_cast<typename utility::flag_set<E>::bits_type>(v));
    }
};

template <>
struct argument<thing_ref> {
    using script_type = int;
    static std::optional<thing_ref> resolve(level_model& model, int id) {
        if (components::thing* const t = model.find_thing(id)) {
            return thing_ref{id, *t};
        }
        return std::nullopt;
    }
};

template <>
struct argument<sector_ref> {
    using script_type = int;
    static std::optional<sector_ref> resolve(level_model& model, int index) {
        if (auto* const s = model.find_sector(index)) {
            return sector_ref{index, *s};
        }
        return std::nullopt;
    }
};

template <>
struct argument<surface_ref> {
    using script_type = int;
    static std::optional<surface_ref> resolve(level_model& model, int index) {
        if (auto* const s = model.find_surface(index)) {
            return surface_ref{index, *s};
        }
        return std::nullopt;
    }
};

template <typename A>
using argument_of = argument<std::remove_cvref_t<A>>;

// Resolves every argument, then calls the operation with them, or returns
// the failure value when one names nothing.
template <auto Operation, typename R, typename Owner, typename... A>
R call(Owner& owner, level_model& model, typename argument_of<A>::script_type... values) {
    std::tuple<std::optional<std::remove_cvref_t<A>>...> resolved{argument_of<A>::resolve(model, values)...};
    return std::apply(
        [&](auto&... r) -> R {
            if (!(r.has_value() && ...)) {
                return verb_failure<R>();
            }
            if constexpr (std::is_member_function_pointer_v<decltype(Operation)>) {
                return (owner.*Operation)(*r...);
            } else {
                return Operation(owner, *r...);
            }
        },
        resolved);
}

} // namespace verb_detail

// Registers operations of one owner, the level presenter or a presenter that
// the accessor finds in it. An operation is a member function of the owner,
// or a function taking the owner first where the verb adapts an operation
// (a result dropped, arguments rearranged).
template <typename Owner>
class verb_registrar {
public:
    using accessor = Owner& (*)(level_presenter&);

    verb_registrar(cog::verbs::verb_table& verbs, level_state& state, accessor owner)
        : verbs(verbs), state(state), owner(owner) {}

    template <auto Operation>
    verb_registrar& add(std::string const& name) {
        add_operation<Operation>(name, Operation);
        return *this;
    }

private:
    template <auto Operation, typename R, typename C, typename... A>
    void add_operation(std::string const& name, R (C::*)(A...)) {
        add_call<Operation, R, A...>(name);
    }

    template <auto Operation, typename R, typename C, typename... A>
    void add_operation(std::string const& name, R (C::*)(A...) const) {
        add_call<Operation, R, A...>(name);
    }

    template <auto Operation, typename R, typename... A>
    void add_operation(std::string const& name, R (*)(Owner&, A...)) {
        add_call<Operation, R, A...>(name);
    }

    template <auto Operation, typename R, typename... A>
    void add_call(std::string const& name) {
        level_state& run = state;
        accessor const find = owner;
        verbs.add_verb<R, sizeof...(A)>(
            name, [&run, find](typename verb_detail::argument_of<A>::script_type... values) -> R {
                level_presenter* const level = run.current.get();
                if (level == nullptr || !level->is_started()) {
                    return verb_failure<R>();
                }
                return verb_detail::call<Operation, R, Owner, A...>(find(*level), level->get_model(),
                                                                    values...);
            });
    }

    cog::verbs::verb_table& verbs;
    level_state& state;
    accessor owner;
};

} // namespace tolm::game::world
