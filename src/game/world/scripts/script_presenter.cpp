/*
 * Binds cogs to a level and routes messages to them. Creating an instance fills its heap, resolves
 * its symbols and marks the things, sectors and surfaces they name, then sends "startup"; the
 * marks later let message delivery skip objects that no cog names. Handlers run in the middle of
 * these methods and may change the level or add instances, so objects are looked up again after a
 * send. Waiting handlers are parked in the script model's pool and go back through the call stack.
 * start must come before everything else, as it sets the level and script state the other methods
 * use.
 */
#include "game/world/scripts/script_presenter.hpp"

#include "base/content/assets/sound.hpp"
#include "base/content/loaders/sound_loader.hpp"
#include "cog/vm/jump_table.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "game/content/loaders/ascii_case.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/loaders/model_loader.hpp"
#include "game/level_state.hpp"
#include "game/world/level_model.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace tolm::game::world::scripts {

namespace {

using cog::symbols::symbol_type;
using flags::message_type;

// Linked marks.
constexpr std::uint32_t linked_thing = 0x400;
// Kept in the sector's flags, while the surface mark below is kept in surface_flags.
constexpr std::uint32_t linked_sector = 0x4;
constexpr std::uint32_t linked_surface = 0x2;

// An asset symbol whose asset does not load reads as -1.
cog::vm::value const no_asset("");
// Stands in for the four parameters when a cog sends a message without any.
cog::vm::value const no_parameter(0);

// The text of a symbol's value; none for a value that is not a string.
std::string text_of(cog::vm::value const& v) {
    // The cast gives null for a value that is not a string, and a std::string must not be built
    // from null.
    char const* const text = static_cast<char const*>(v);
    return text != nullptr ? text : "";
}

// The bit of a thing type in a symbol's mask. A type beyond the mask's 32
// bits selects no bit, and no mask is applied.
std::uint32_t type_mask(flags::thing_type type) {
    // Type number 2 gives the mask 4; number 32 gives 0. The range is checked first because
    // shifting by a negative count or by 32 or more is undefined.
    auto const bit = static_cast<std::int32_t>(type);
    return bit >= 0 && bit < 32 ? std::uint32_t(1) << bit : 0;
}

// Guards the cast of a script's number to message_id: valid numbers run from 0 to one below the
// table's size.
bool is_message(int number) {
    return number >= 0 && static_cast<std::size_t>(number) < cog::vm::jump_table::size;
}

} // namespace

script_presenter::script_presenter(level_state& state) : cog::scripts::script_presenter(state.verbs) {}

// Keeps plain pointers to both, so the level and its script state must outlive their use here.
void script_presenter::start(level_model& started, script_model& started_scripts) {
    model = &started;
    scripts = &started_scripts;
    cog::scripts::script_presenter::start(started_scripts);
}

// Must run before any shared instance is added, or level cog i would no longer sit in slot i. The
// slots stay without an instance until create_level_cog_instance fills them.
void script_presenter::create_level_dummy_instances(unsigned int n) {
    for (unsigned int i = 0; i < n; ++i) {
        scripts->instances.emplace_back(nullptr, cog::scripts::script_timer_state{});
    }
}

void script_presenter::create_level_cog_instance(int i, cog::script const& code,
                                                 content::content_manager& content, cog::compiler&,
                                                 std::vector<value> const& values) {
    // Only slots that already exist are filled; any other index is ignored.
    if (i < 0 || static_cast<std::size_t>(i) >= scripts->instances.size()) {
        return;
    }
    auto& slot = scripts->instances[static_cast<std::size_t>(i)];
    slot.first = std::make_unique<cog::instance>(code);
    slot.second = cog::scripts::script_timer_state{};

    // Locals and messages keep their defaults; the others take the level's
    // values in order, and their defaults once the values run out.
    cog::instance& created = *slot.first;
    // The heap gets one value per symbol in symbol order, so heap[k] belongs to symbol k, which
    // linking and delivery rely on.
    created.heap.reserve(code.symbols.size());
    std::size_t next = 0;
    for (auto const& symbol : code.symbols) {
        // A symbol that takes no value does not use one up: for a message, a local, a thing and a
        // sound with the single value 7, the thing gets 7 and the sound its default.
        bool const takes_value = !symbol.local && symbol.type != symbol_type::message && next < values.size();
        created.heap.push_back(takes_value ? values[next++] : symbol.default_value);
    }
    // Linking comes before "startup", so that the handler finds ids in place of names and its
    // messages reach what is marked.
    link_symbols(i, content);
    send_startup(i);
}

void script_presenter::create_global_cog_instance(cog::script const& code, content::content_manager& content,
                                                  cog::compiler&) {
    // The shared instance is found by the script's address, so the same script object has to be
    // passed each time. A second call returns here and sends no second "startup".
    if (get_global_cog_instance(&code) >= 0) {
        return;
    }
    int const number = add_global_instance(code);
    link_symbols(number, content);
    send_startup(number);
}

// The number must name an existing instance. Link an instance once only: names are overwritten by
// ids, and a second pass would find no text and turn loaded assets into no_asset.
void script_presenter::link_symbols(int number, content::content_manager& content) {
    cog::instance& linked = *find_instance(number);
    auto const& symbols = linked.get_script().symbols;
    for (unsigned int k = 0; k < symbols.size() && k < linked.heap.size(); ++k) {
        auto const& symbol = symbols.get_symbol(k);
        value& v = linked.heap[k];
        // Numbers that name nothing of the level are not marked.
        switch (symbol.type) {
        case symbol_type::keyframe:
        case symbol_type::material:
        case symbol_type::model:
        case symbol_type::sound:
            link_asset(v, symbol.type, content);
            break;
        case symbol_type::thing_template: {
            auto const& map = model->level.template_map;
            // The name is lowered before the lookup, so its case in the script does not matter.
            // The id replaces the text, and an unknown name becomes -1.
            auto const found = map.find(content::loaders::to_lower_ascii(text_of(v)));
            v = value(found == map.end() ? -1 : found->second);
            break;
        }
        case symbol_type::sector:
            // Sectors, surfaces and things are given by number already: the value stays as it is
            // and only the object is marked.
            if (auto* const sector = model->find_sector(static_cast<int>(v))) {
                sector->flags |= linked_sector;
            }
            break;
        case symbol_type::surface:
            if (auto* const surface = model->find_surface(static_cast<int>(v))) {
                surface->surface_flags |= linked_surface;
            }
            break;
        case symbol_type::thing:
            if (auto* const thing = model->find_thing(static_cast<int>(v))) {
                thing->thingflags |= static_cast<std::int32_t>(linked_thing);
            }
            break;
        default:
            break;
        }
    }
}

void script_presenter::link_asset(value& v, symbol_type type, content::content_manager& content) {
    // Copied out because v, which holds the text, is about to be overwritten.
    std::string const name = text_of(v);
    auto const* const colormap = model->level.first_colormap;
    // A symbol without a name has nothing to load; asking the file system
    // for "" would only report a missing file.
    if (name.empty() ||
        ((type == symbol_type::material || type == symbol_type::model) && colormap == nullptr)) {
        v = no_asset;
        return;
    }
    try {
        switch (type) {
        case symbol_type::keyframe:
            v = value(content.load_id<content::assets::animation>(name));
            break;
        case symbol_type::material:
            v = value(content.load_id<content::assets::material>(name, std::cref(*colormap)));
            break;
        case symbol_type::model:
            v = value(content.load_id<content::assets::model>(name, std::cref(*colormap)));
            break;
        // Sound is the one type left, as link_symbols passes only the four asset types.
        default:
            v = value(content.load_id<content::assets::sound>(name));
            break;
        }
    } catch (std::exception const&) {
        // The content manager has reported why.
        v = no_asset;
    }
}

// Delivers in a fixed order: for a thing its capture cog, then its class cog, and last the level
// cogs with a symbol that names the sender. A thing that is gone gets no delivery at all.
void script_presenter::send_message_to_linked(cog::message_id message, int sender, message_type sender_type,
                                              int source, message_type source_type, value param0,
                                              value param1, value param2, value param3) {
    // Zero means no filtering by the source's type; it stays zero unless the source is a thing
    // that exists.
    std::uint32_t mask = 0;
    if (source_type == message_type::thing) {
        // A message without a source thing (-1) has no mask.
        if (auto const* const t = model->find_thing(source)) {
            mask = type_mask(t->type);
        }
    }
    // The capture and class cogs are not reached through a symbol, so they get -1 as the sender
    // id; linked cogs get their symbol's linkid.
    auto const send = [&](int instance, int sender_id) {
        send_message(instance, message, sender_id, sender, sender_type, source, source_type, param0, param1,
                     param2, param3);
    };

    int capture = -1;
    int class_cog = -1;
    symbol_type wanted = symbol_type::integer;
    switch (sender_type) {
    case message_type::thing: {
        auto const* t = model->find_thing(sender);
        if (t == nullptr) {
            return;
        }
        capture = t->capture_cog;
        if (capture >= 0) {
            send(capture, -1);
        }
        // Looked up only after the capture cog has run; if that handler destroyed the thing, this
        // gives -1 and nothing is sent.
        class_cog = get_thing_class_cog(sender);
        if (class_cog >= 0) {
            send(class_cog, -1);
        }
        // Looked up again: the handlers may have changed its flags.
        t = model->find_thing(sender);
        if (t == nullptr || (static_cast<std::uint32_t>(t->thingflags) & linked_thing) == 0) {
            return;
        }
        wanted = symbol_type::thing;
        break;
    }
    case message_type::sector: {
        auto const* const s = model->find_sector(sender);
        if (s == nullptr || (s->flags & linked_sector) == 0) {
            return;
        }
        wanted = symbol_type::sector;
        break;
    }
    case message_type::surface: {
        auto const* const s = model->find_surface(sender);
        if (s == nullptr || (s->surface_flags & linked_surface) == 0) {
            return;
        }
        wanted = symbol_type::surface;
        break;
    }
    // No linked symbols are searched for these senders, so there is nothing to deliver.
    case message_type::none:
    case message_type::inventory:
    case message_type::cog:
        return;
    default:
        break;
    }

    // Only the level's own cogs are scanned. A handler may add instances, so
    // every slot is looked up afresh.
    std::size_t const level_cogs = model->level.cogs.size();
    for (std::size_t i = 0; i < level_cogs; ++i) {
        int const number = static_cast<int>(i);
        cog::instance const* const instance = find_instance(number);
        // The capture and class cogs have had the message already and must not get it again
        // through a symbol.
        if (instance == nullptr || number == capture || number == class_cog) {
            continue;
        }
        auto const& symbols = instance->get_script().symbols;
        for (unsigned int k = 0; k < symbols.size() && k < instance->heap.size(); ++k) {
            auto const& symbol = symbols.get_symbol(k);
            // The symbol must be linkable, of the sender's kind and hold its number. With a source
            // of type number 2 the mask is 4, so a symbol mask of 6 lets the message through and
            // one of 3 does not.
            if (symbol.nolink || symbol.local || symbol.type != wanted ||
                static_cast<int>(instance->heap[k]) != sender ||
                (mask != 0 && (static_cast<std::uint32_t>(symbol.mask) & mask) == 0)) {
                continue;
            }
            send(number, symbol.linkid);
            // Stops at the first match, so a cog with two symbols for the same object is sent one
            // message. It also keeps the loop from reading the instance after its handler has run.
            break;
        }
    }
}

void script_presenter::wait_for_stop(int thing) {
    // Waiting for no thing would never end: the handler goes on instead.
    if (model->find_thing(thing) == nullptr) {
        return;
    }
    // Takes a copy of the running activation and sets its resume address from the machine, so that
    // it later goes on from there. Call this only while a handler is running.
    cog::scripts::script_continuation suspended = get_running_continuation();
    suspended.resume_address = machine.get_resume_address();
    scripts->waiters.emplace(thing, suspended);
    // Stops the machine after the activation is stored; the rest of the handler runs when
    // resume_wait_for_stop brings it back.
    machine.stop();
}

void script_presenter::resume_wait_for_stop(int thing) {
    // The waiters are gathered and removed before any of them runs, so a handler that at once
    // waits for the same thing again is parked anew and not woken in this call.
    std::vector<cog::scripts::script_continuation> woken;
    for (auto it = scripts->waiters.begin(); it != scripts->waiters.end();) {
        auto& waiter = *it;
        // Steps on before the erase, which would otherwise take away the element the iterator
        // stands on.
        ++it;
        auto const& [waited, continuation] = waiter.get_value();
        if (waited == thing) {
            // Copied before the erase, as continuation refers into the pool's entry.
            woken.push_back(continuation);
            scripts->waiters.erase(waiter.get_index());
        }
    }
    // The engine resumes the call stack last first: pushed in reverse, the
    // handlers resume in the order they began to wait.
    for (auto it = woken.rbegin(); it != woken.rend(); ++it) {
        scripts->call_stack.push_back(*it);
    }
    run_waiting_cogs();
}

// The dropped handlers never resume: their continuations are erased without being put on the call
// stack.
void script_presenter::forget_waits_for(int thing) {
    for (auto it = scripts->waiters.begin(); it != scripts->waiters.end();) {
        auto& waiter = *it;
        ++it;
        if (std::get<0>(waiter.get_value()) == thing) {
            scripts->waiters.erase(waiter.get_index());
        }
    }
}

// Makes the running cog the first to get the thing's messages. A later capture replaces the
// earlier one.
void script_presenter::capture_thing(int thing) {
    if (auto* const t = model->find_thing(thing)) {
        t->capture_cog = get_self_cog();
    }
}

int script_presenter::get_thing_class_cog(int thing) {
    auto const* const t = model->find_thing(thing);
    if (t == nullptr || t->cog == nullptr) {
        return -1;
    }
    // Gives -1 as well while the class script has no shared instance yet.
    return get_global_cog_instance(&t->cog->compiled);
}

void script_presenter::send_message_from_cog(int cog, int message) {
    send_message_ex_from_cog(cog, message, no_parameter, no_parameter, no_parameter, no_parameter);
}

script_presenter::value script_presenter::send_message_ex_from_cog(int cog, int message, value param0,
                                                                   value param1, value param2, value param3) {
    // A message number beyond the jump table names no message.
    if (!is_message(message)) {
        return value(-1);
    }
    // The receiver sees the calling cog as the sender and the local player as the source; the
    // sender id is -1, as no symbol links the two.
    return send_message(cog, static_cast<cog::message_id>(message), -1, get_self_cog(), message_type::cog,
                        model->local_player, message_type::thing, param0, param1, param2, param3);
}

} // namespace tolm::game::world::scripts
