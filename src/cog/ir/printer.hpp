#pragma once

#include "cog/vm/value.hpp"

#include <string>

namespace tolm::cog::ir {

// The instruction emitter that code generation drives, one operation per
// instruction. Symbols, labels and verbs are given by name.
class printer {
public:
    virtual ~printer() = default;

    // Resolves the jumps; called once, after the whole code.
    virtual void backpatch() = 0;
    virtual void comment(std::string const& text) = 0;
    virtual void label(std::string const& name) = 0;

    virtual void nop() = 0;
    virtual void copy() = 0;
    virtual void constant(vm::value const& v) = 0;
    virtual void load(std::string const& symbol) = 0;
    virtual void loadi(std::string const& symbol) = 0;
    virtual void store(std::string const& symbol) = 0;
    virtual void storei(std::string const& symbol) = 0;
    virtual void jmp(std::string const& label) = 0;
    virtual void jal(std::string const& label) = 0;
    virtual void bt(std::string const& label) = 0;
    virtual void bf(std::string const& label) = 0;
    virtual void call(std::string const& verb) = 0;
    virtual void callv(std::string const& verb) = 0;
    virtual void ret() = 0;
    virtual void neg() = 0;
    virtual void add() = 0;
    virtual void sub() = 0;
    virtual void mul() = 0;
    virtual void div() = 0;
    virtual void mod() = 0;
    virtual void band() = 0;
    virtual void bor() = 0;
    virtual void bxor() = 0;
    virtual void lnot() = 0;
    virtual void land() = 0;
    virtual void lor() = 0;
    virtual void cgt() = 0;
    virtual void cgeq() = 0;
    virtual void clt() = 0;
    virtual void cleq() = 0;
    virtual void ceq() = 0;
    virtual void cneq() = 0;
};

} // namespace tolm::cog::ir
