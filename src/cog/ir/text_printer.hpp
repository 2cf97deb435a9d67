#pragma once

#include "cog/ir/printer.hpp"

#include <ostream>
#include <string>

namespace tolm::cog::ir {

// Writes each operation as one line of text: instructions indented by two
// tabs ("\t\tload symbol(x)", "\t\tjmp label(L001)", "\t\tcall verb(f)",
// "\t\tconst integer(7)"), labels as "name:", comments as "; text". For
// reading generated code; the compiler itself does not use it.
class textPrinter : public printer {
public:
    explicit textPrinter(std::ostream& out) : out(out) {}

    void backpatch() override;
    void comment(std::string const& text) override;
    void label(std::string const& name) override;
    void constant(vm::value const& v) override;
    void nop() override;
    void copy() override;
    void load(std::string const& symbol) override;
    void loadi(std::string const& symbol) override;
    void store(std::string const& symbol) override;
    void storei(std::string const& symbol) override;
    void jmp(std::string const& label) override;
    void jal(std::string const& label) override;
    void bt(std::string const& label) override;
    void bf(std::string const& label) override;
    void call(std::string const& verb) override;
    void callv(std::string const& verb) override;
    void ret() override;
    void neg() override;
    void add() override;
    void sub() override;
    void mul() override;
    void div() override;
    void mod() override;
    void band() override;
    void bor() override;
    void bxor() override;
    void lnot() override;
    void land() override;
    void lor() override;
    void cgt() override;
    void cgeq() override;
    void clt() override;
    void cleq() override;
    void ceq() override;
    void cneq() override;

private:
    void line(char const* mnemonic);
    void line(char const* mnemonic, char const* tag, std::string const& name);

    std::ostream& out;
};

// The kind-tagged text of a value: "integer(7)", "float(2.5)",
// "boolean(true)", "string(text)", "vector(1, 2, 3)", "void()".
std::string format_value(vm::value const& v);

} // namespace tolm::cog::ir
