/*
 * Renders code as assembly-like text, one line per operation, in the order the calls arrive. The
 * instruction methods other than constant() go through the two line() overloads, one for a bare
 * mnemonic and one for a mnemonic with a tagged name, while constant() formats its operand through
 * format_value. No label, symbol or verb is looked up or remembered, so names are printed as
 * given.
 */
#include "cog/ir/text_printer.hpp"

#include <charconv>

namespace tolm::cog::ir {

namespace {

// The shortest text that reads back as the same float, independent of the
// locale.
std::string format_float(float f) {
    // The shortest round-trip form of a float, such as -1.1754944e-38, takes fewer than 32
    // characters, so the conversion has room and result.ec needs no check.
    char text[32];
    auto const result = std::to_chars(text, text + sizeof text, f);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(text, result.ptr);
}

} // namespace

// The tag keeps kinds apart where the digits alone would not: the float 1.0 prints as float(1),
// the integer 1 as integer(1).
std::string format_value(vm::value const& v) {
    switch (v.get_type()) {
    case vm::type::none:
        return "void()";
    case vm::type::integer:
        return "integer(" + std::to_string(static_cast<int>(v)) + ")";
    case vm::type::floating:
        return "float(" + format_float(static_cast<float>(v)) + ")";
    case vm::type::boolean:
        return static_cast<bool>(v) ? "boolean(true)" : "boolean(false)";
    case vm::type::string:
        return "string(" + std::string(static_cast<char const*>(v)) + ")";
    case vm::type::vector: {
        auto const xyz = static_cast<math::vector<3u, float>>(v);
        return "vector(" + format_float(xyz.x()) + ", " + format_float(xyz.y()) + ", " +
               format_float(xyz.z()) + ")";
    }
    default:
        // Reached by a type without a case above; the value itself is not read.
        return "dynamic(?)";
    }
}

void textPrinter::line(char const* mnemonic) {
    out << "\t\t" << mnemonic << '\n';
}

void textPrinter::line(char const* mnemonic, char const* tag, std::string const& name) {
    out << "\t\t" << mnemonic << ' ' << tag << '(' << name << ")\n";
}

// Jumps carry their label's name in the text, so there is no address to fill in later.
void textPrinter::backpatch() {}

void textPrinter::comment(std::string const& text) {
    out << "; " << text << '\n';
}

void textPrinter::label(std::string const& name) {
    out << name << ":\n";
}

// Does not use line(), because format_value already supplies the tag and the parentheses.
void textPrinter::constant(vm::value const& v) {
    out << "\t\tconst " << format_value(v) << '\n';
}

void textPrinter::nop() {
    line("nop");
}

void textPrinter::copy() {
    line("copy");
}

void textPrinter::load(std::string const& symbol) {
    line("load", "symbol", symbol);
}

void textPrinter::loadi(std::string const& symbol) {
    line("loadi", "symbol", symbol);
}

void textPrinter::store(std::string const& symbol) {
    line("store", "symbol", symbol);
}

void textPrinter::storei(std::string const& symbol) {
    line("storei", "symbol", symbol);
}

// The label may still be undefined here, as in a forward jump: only its name is written.
void textPrinter::jmp(std::string const& label) {
    line("jmp", "label", label);
}

void textPrinter::jal(std::string const& label) {
    line("jal", "label", label);
}

void textPrinter::bt(std::string const& label) {
    line("bt", "label", label);
}

void textPrinter::bf(std::string const& label) {
    line("bf", "label", label);
}

void textPrinter::call(std::string const& verb) {
    line("call", "verb", verb);
}

void textPrinter::callv(std::string const& verb) {
    line("callv", "verb", verb);
}

void textPrinter::ret() {
    line("ret");
}

void textPrinter::neg() {
    line("neg");
}

void textPrinter::add() {
    line("add");
}

void textPrinter::sub() {
    line("sub");
}

void textPrinter::mul() {
    line("mul");
}

void textPrinter::div() {
    line("div");
}

void textPrinter::mod() {
    line("mod");
}

void textPrinter::band() {
    line("band");
}

void textPrinter::bor() {
    line("bor");
}

void textPrinter::bxor() {
    line("bxor");
}

void textPrinter::lnot() {
    line("lnot");
}

void textPrinter::land() {
    line("land");
}

void textPrinter::lor() {
    line("lor");
}

void textPrinter::cgt() {
    line("cgt");
}

void textPrinter::cgeq() {
    line("cgeq");
}

void textPrinter::clt() {
    line("clt");
}

void textPrinter::cleq() {
    line("cleq");
}

void textPrinter::ceq() {
    line("ceq");
}

void textPrinter::cneq() {
    line("cneq");
}
} // namespace tolm::cog::ir
