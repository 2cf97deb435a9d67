/*
 * Turns the text of one script into symbols, bytecode and a jump table. The constructor fills the
 * message and constant tables, which compile then only reads. In compile a single tree passes
 * through the stages in a fixed order, while the script being filled collects each stage's
 * results. The error count is checked between stages, so a later stage does not have to cope with
 * a tree that an earlier one rejected.
 */
#include "cog/compiler.hpp"

#include "base/io/exception.hpp"
#include "base/text/source.hpp"
#include "cog/ast/ast.hpp"
#include "cog/ast/factory.hpp"
#include "cog/ir/code_printer.hpp"
#include "cog/stages/constant_folding/constant_folding.hpp"
#include "cog/stages/generate_ast.hpp"
#include "cog/stages/generate_code/generate_code.hpp"
#include "cog/stages/semantic_analysis/semantic_analysis.hpp"

#include <boost/format.hpp>

namespace tolm::cog {

// Keeps the address of the verb table, which must outlive the compiler.
compiler::compiler(verbs::verb_table& verbs) : verbs(&verbs) {
    populate_tables();
}

void compiler::populate_tables() {
    add_message_id("activate", message_id::activate);
    add_message_id("activated", message_id::activated);
    add_message_id("aievent", message_id::aievent);
    add_message_id("arrived", message_id::arrived);
    add_message_id("autoselect", message_id::autoselect);
    add_message_id("blocked", message_id::blocked);
    add_message_id("changed", message_id::changed);
    add_message_id("created", message_id::created);
    add_message_id("crossed", message_id::crossed);
    add_message_id("damaged", message_id::damaged);
    add_message_id("deactivated", message_id::deactivated);
    add_message_id("deselected", message_id::deselected);
    add_message_id("entered", message_id::entered);
    add_message_id("exited", message_id::exited);
    add_message_id("fire", message_id::fire);
    add_message_id("global0", message_id::global0);
    add_message_id("join", message_id::join);
    add_message_id("killed", message_id::killed);
    add_message_id("leave", message_id::leave);
    add_message_id("loading", message_id::loading);
    add_message_id("newplayer", message_id::newplayer);
    add_message_id("pulse", message_id::pulse);
    add_message_id("removed", message_id::removed);
    add_message_id("respawn", message_id::respawn);
    add_message_id("selected", message_id::selected);
    add_message_id("shutdown", message_id::shutdown);
    add_message_id("sighted", message_id::sighted);
    add_message_id("skill", message_id::skill);
    add_message_id("splash", message_id::splash);
    add_message_id("startup", message_id::startup);
    add_message_id("taken", message_id::taken);
    add_message_id("timer", message_id::timer);
    add_message_id("touched", message_id::touched);
    add_message_id("trigger", message_id::trigger);
    // Relies on user0 to user7 having consecutive values in message_id: for i = 3 the name is
    // "user3" and the id is user0 + 3.
    for (int i = 0; i < 8; ++i) {
        add_message_id((boost::format("user%d") % i).str(),
                       static_cast<message_id>(static_cast<int>(message_id::user0) + i));
    }
}

// Enters the name twice: as a message, so that a label of that name becomes a handler, and as an
// integer constant with the same number.
void compiler::add_message_id(std::string const& name, message_id id) {
    message_ids.emplace(name, id);
    constants.emplace(name, vm::value(static_cast<int>(id)));
}

void compiler::compile(boost::filesystem::path const& path, io::read_only_file& file, script& out,
                       diagnostics::report& report) const {
    // The report may already hold errors from earlier files. If it starts at 3, a stage that
    // leaves it at 3 passes and one that raises it to 4 ends the compile.
    unsigned int const errors_before = report.get_error_count();
    auto const check = [&] {
        if (report.get_error_count() != errors_before) {
            throw io::file_corrupt_exception();
        }
    };

    // Local to this call, as is the tree made with it, so the script must not keep pointers to
    // nodes.
    ast::factory factory;
    text::source source(path, file);

    ast::translation_unit* const unit = stages::generate_ast(source, report, factory);
    check();
    if (unit == nullptr) {
        // Not expected without a reported error; refused all the same.
        throw io::file_corrupt_exception();
    }

    // Comes before code generation because the printer looks symbols up in out.symbols by name to
    // get their indexes.
    stages::semantic_analysis::semantic_analysis(unit, out.symbols, constants, *verbs, report);
    check();

    stages::constant_folding::constant_folding(factory, unit, out.symbols, constants, report);
    check();

    {
        // The printer holds references to the script's code, symbols and jump table; the block
        // ends its life with the stage that uses it.
        ir::code_printer printer(out.code, out.symbols, message_ids, *verbs, out.jump_table);
        stages::generate_code::generate_code(unit, printer, report);
    }
    check();

    // Set last, after the final check. Symbols and code are written earlier, so an exception can
    // leave the script partly filled.
    out.flags = unit->flags;
}

} // namespace tolm::cog
