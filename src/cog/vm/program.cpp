/*
 * Turns bytecode into linked steps that run without decoding operands again. The constructor hands
 * each root to a decoder, which follows successors through a work list and fuses short runs of
 * instructions into single steps; only when all roots are done does link turn addresses into
 * pointers. Link then picks handlers in passes, pairs first and cycles after them, because a cycle
 * is recognised by the handler its loop step already has. The steps must not move afterwards, as
 * next, target and the sorted entries that find searches all point into them.
 */
#include "cog/vm/program.hpp"

#include "cog/vm/binary_operator.hpp"
#include "cog/vm/opcode.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace tolm::cog::vm {

namespace {

// One instruction as the bytecode holds it.
struct instruction {
    bool readable = false; // the opcode and its operand lie inside the code
    opcode op = opcode::nop;
    bool known = false; // opcodes above the last one are skipped
    std::uint32_t operand = 0;
    value constant;
    std::uint32_t end = 0; // the address after it
};

// The opcodes from load to callv are consecutive and all take a u32, so a range test is enough; an
// opcode added among them must take one too.
std::uint32_t operand_size(opcode op) {
    if (op == opcode::constant) {
        return value_image_size;
    }
    if (op >= opcode::load && op <= opcode::callv) {
        return 4;
    }
    return 0;
}

// Code that ends too early is reported through readable, not by throwing. At address 10, a load
// ends at 15 and a constant at 27; an unknown opcode ends at 11, so unknown bytes are passed one
// at a time.
instruction read_instruction(code_buffer const& code, std::uint32_t at) {
    instruction i;
    if (std::uint64_t(at) + 1 > code.size()) {
        return i;
    }
    std::uint8_t byte = 0;
    code.read(&byte, at, 1);
    i.op = static_cast<opcode>(byte);
    i.known = byte <= static_cast<std::uint8_t>(last_opcode);
    std::uint32_t const size = i.known ? operand_size(i.op) : 0;
    // An instruction cut short has op and known set but stays unreadable, which is why the helpers
    // below test readable first.
    if (std::uint64_t(at) + 1 + size > code.size()) {
        return i;
    }
    i.readable = true;
    i.end = at + 1 + size;
    if (size != 0) {
        code_buffer_read_stream stream(code);
        stream.seek(at + 1);
        if (i.op == opcode::constant) {
            i.constant = stream.read_value();
        } else {
            i.operand = stream.read_u32();
        }
    }
    return i;
}

bool is_skipped(instruction const& i) {
    return i.readable && (!i.known || i.op == opcode::nop);
}

// The operator of an opcode, if it is a two-operand one.
std::optional<unsigned> operator_of(instruction const& i) {
    if (!i.readable || !i.known) {
        return std::nullopt;
    }
    auto const op = static_cast<unsigned>(i.op);
    // lnot takes one operand, and its number, 23, parts the two-operand opcodes into two ranges.
    // The first maps add (15) to 0 and bxor (22) to 7; the second starts again at land.
    if (op >= unsigned(opcode::add) && op <= unsigned(opcode::bxor)) {
        return op - unsigned(opcode::add);
    }
    if (op >= unsigned(opcode::land) && op <= unsigned(opcode::cneq)) {
        return op - unsigned(opcode::land) + unsigned(binary_operator::land);
    }
    return std::nullopt;
}

bool is(instruction const& i, opcode op) {
    return i.readable && i.known && i.op == op;
}

using form = operand_form;
using destination = result_destination;

constexpr unsigned operator_count = 16;

// Relies on the operate kinds lying in the order of operand_form.
constexpr step_kind operate_step(form f) {
    return static_cast<step_kind>(static_cast<unsigned>(step_kind::operate_ss) + static_cast<unsigned>(f));
}

// clt is operator 12 and bt is destination 2, so clt_bt is 2 * 16 + 12 = 44.
constexpr operation operation_of(unsigned op, destination d) {
    return static_cast<operation>(static_cast<unsigned>(d) * operator_count + op);
}

// Spot checks that tie the arithmetic above to the enum orders; a reordering that breaks one of
// them stops the build.
static_assert(operate_step(form::xx) == step_kind::operate_xx);
static_assert(operation_of(unsigned(binary_operator::cneq), destination::bf) == operation::cneq_bf);
static_assert(operation_of(unsigned(binary_operator::clt), destination::bt) == operation::clt_bt);
static_assert(operation_of(unsigned(binary_operator::add), destination::store) == operation::add_store);
static_assert(operator_count * 4 == operation_count);

// Kinds other than the operate ones pass ss as a filler, which handler_of ignores.
std::uint16_t handler(step const& s) {
    bool const operate = s.kind >= step_kind::operate_ss && s.kind <= step_kind::operate_xx;
    auto const f =
        operate
            ? static_cast<form>(static_cast<unsigned>(s.kind) - static_cast<unsigned>(step_kind::operate_ss))
            : form::ss;
    return handler_of(s.kind, f, s.operation);
}

// The highest heap slot that an operator step names.
std::uint32_t reach_of(step const& s) {
    if (s.kind < step_kind::operate_ss || s.kind > step_kind::operate_xx) {
        return 0;
    }
    // Undoes operate_step and operation_of to learn which of a, b and c are slots in use, as the
    // others may hold leftovers. Slot 3 plus slot 7 stored into slot 5 gives 7; an xx step that
    // pushes gives 0.
    auto const f = static_cast<form>(static_cast<unsigned>(s.kind) - static_cast<unsigned>(step_kind::operate_ss));
    auto const d = static_cast<destination>(static_cast<unsigned>(s.operation) / operator_count);
    std::uint32_t reach = d == destination::store ? s.c : 0;
    if (f == form::ss || f == form::sk) {
        reach = std::max(reach, s.a);
    }
    if (f == form::ss || f == form::ks || f == form::xs) {
        reach = std::max(reach, s.b);
    }
    return reach;
}

// The handler of the loop step that the step and the one after it make, if
// they make one.
std::optional<std::uint16_t> loop_handler(step const& first) {
    // The second step stays in the program with its own handler, so a branch straight to it still
    // works.
    step const* const second = first.next;
    if (first.kind != step_kind::operate_sk || second == nullptr) {
        return std::nullopt;
    }
    // The pairs lie in handler order, so the matching index is also the offset from the first loop
    // handler.
    for (std::size_t i = 0; i < std::size(loop_pairs); ++i) {
        loop_pair const& pair = loop_pairs[i];
        if (first.operation == pair.first && second->kind == operate_step(pair.form) &&
            second->operation == pair.second) {
            return static_cast<std::uint16_t>(first_loop_handler + i);
        }
    }
    return std::nullopt;
}

// The handler of the chain step that the step and the one after it make, if
// they make one.
std::optional<std::uint16_t> chain_handler(step const& first) {
    step const* const second = first.next;
    if (second == nullptr) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::size(chain_pairs); ++i) {
        chain_pair const& pair = chain_pairs[i];
        if (first.kind == operate_step(pair.first_form) && first.operation == pair.first &&
            second->kind == operate_step(pair.second_form) && second->operation == pair.second) {
            return static_cast<std::uint16_t>(first_chain_handler + i);
        }
    }
    return std::nullopt;
}

// The handler of the cycle step that the step makes with the loop step
// after it, if they make one: the loop step counts by an integer constant,
// and its comparison reads the counter it stored and branches back to the
// step.
std::optional<std::uint16_t> cycle_handler(step const& body) {
    unsigned index = 0;
    step const* count = nullptr;
    // A chain step already covers two steps, so the loop step has to be the third.
    if (body.handler >= first_chain_handler && body.handler < first_cycle_handler) {
        index = cycle_operations + (body.handler - first_chain_handler);
        count = body.next->next;
    } else if (body.kind >= step_kind::operate_ss && body.kind <= step_kind::operate_ks &&
               body.handler == handler(body) &&
               static_cast<unsigned>(body.operation) / operator_count == unsigned(destination::store)) {
        // Three blocks of 16 operators, by form: sk with mul is 1 * 16 + 2 = 18. Chain bodies are
        // numbered after them, from 48. The handler test above keeps out a body that is itself a
        // loop step.
        index = (static_cast<unsigned>(body.kind) - static_cast<unsigned>(step_kind::operate_ss)) * operator_count +
                static_cast<unsigned>(body.operation) % operator_count;
        count = body.next;
    } else {
        return std::nullopt;
    }
    if (count == nullptr || count->handler < first_loop_handler || count->handler >= first_chain_handler) {
        return std::nullopt;
    }
    // The comparison must branch to this very body and have the stored counter as its left slot. A
    // loop with more steps in its body fails the target test and keeps its separate handlers.
    step const* const compare = count->next;
    if (compare->target != &body || !compare->backward || compare->a != count->c ||
        count->constant.get_type() != type::integer) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(first_cycle_handler + index);
}

// Only a placeholder: the has_next and has_target flags say whether an address is set, since an
// operand in the bytecode can hold this number too.
constexpr std::uint32_t none = 0xffffffffu;

// A decoded step before linking: the addresses of its successors.
struct pending {
    std::uint32_t position; // the address of its first instruction
    std::uint32_t next = none;
    std::uint32_t target = none;
    bool has_next = false;
    bool has_target = false;
};

class decoder {
public:
    explicit decoder(code_buffer const& code) : code(code) {}

    // The explicit list keeps long code from deepening the call stack. Addresses already indexed
    // are passed over, which ends loops and lets roots share steps.
    void decode(std::uint32_t address) {
        work.push_back(address);
        while (!work.empty()) {
            std::uint32_t const at = work.back();
            work.pop_back();
            if (!index.contains(at)) {
                place(at);
            }
        }
    }

    // Moves the steps out, so it may run only once, after the last decode. The lookups with at
    // cannot fail: every address given to follow or branch also went onto the work list and was
    // placed before decode returned.
    void link(std::vector<step>& steps, std::vector<std::pair<std::uint32_t, step const*>>& entries) {
        steps = std::move(decoded);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            steps[k].handler = handler(steps[k]);
            pending const& p = links[k];
            if (p.has_next) {
                // Pointers are taken only now, since decoded could move its steps whenever it
                // grew.
                steps[k].next = &steps[index.at(p.next)];
            }
            if (p.has_target) {
                std::uint32_t const t = index.at(p.target);
                steps[k].target = &steps[t];
                // Equal addresses count too, so a step that branches to itself is backward.
                steps[k].backward = links[t].position <= p.position;
            }
        }
        // Every step needs its own reach before pairs are formed, because the second step of a
        // pair may come later in the vector.
        for (step& s : steps) {
            s.reach = reach_of(s);
        }
        for (step& s : steps) {
            // The second step of a pair is never the first of another, so the reach read from next
            // is still that step's own.
            if (auto const pair = loop_handler(s)) {
                s.handler = *pair;
                s.reach = std::max(s.reach, s.next->reach);
            } else if (auto const chain = chain_handler(s)) {
                s.handler = *chain;
                s.reach = std::max(s.reach, s.next->reach);
            }
        }
        // A separate pass, since a loop step can come later in the vector than its body and must
        // already have its loop handler.
        for (step& s : steps) {
            if (auto const cycle = cycle_handler(s)) {
                s.handler = *cycle;
                // A chain body spans two steps, so its loop step lies one further on.
                step const* const count =
                    s.handler >= first_cycle_handler + cycle_operations ? s.next->next : s.next;
                s.reach = std::max(s.reach, count->reach);
            }
        }
        entries.reserve(index.size());
        for (auto const& [address, k] : index) {
            entries.emplace_back(address, &steps[k]);
        }
        // The map has no order, and the binary search in find needs one.
        std::sort(entries.begin(), entries.end(),
                  [](auto const& l, auto const& r) { return l.first < r.first; });
    }

private:
    // Gives the address a step: skipped opcodes take the step of the first
    // instruction after them.
    void place(std::uint32_t at) {
        // With nops at 10 and 11 and a load at 12, all three addresses get the load's step.
        // Meeting an indexed address ends the walk and shares its step, so no address gets two.
        std::vector<std::uint32_t> skipped;
        std::uint32_t b = at;
        instruction i = read_instruction(code, b);
        while (is_skipped(i) && !index.contains(b)) {
            skipped.push_back(b);
            b = i.end;
            i = read_instruction(code, b);
        }
        std::uint32_t k;
        if (auto const found = index.find(b); found != index.end()) {
            k = found->second;
        } else {
            k = emit(b, i);
            index.emplace(b, k);
        }
        for (std::uint32_t s : skipped) {
            index.emplace(s, k);
        }
    }

    // decoded and links grow together, so one number serves both.
    std::uint32_t add(std::uint32_t position, step const& s) {
        auto const k = static_cast<std::uint32_t>(decoded.size());
        decoded.push_back(s);
        links.push_back(pending{position});
        return k;
    }

    // Records the address alone, as the step there may not exist yet.
    void follow(std::uint32_t k, std::uint32_t next) {
        links[k].next = next;
        links[k].has_next = true;
        work.push_back(next);
    }

    void branch(std::uint32_t k, std::uint32_t target) {
        links[k].target = target;
        links[k].has_target = true;
        work.push_back(target);
    }

    // An operator step: its operands are given; the destination comes from
    // the instruction after the operator.
    std::uint32_t emit_operator(std::uint32_t at, step s, unsigned op, form f, instruction const& operation) {
        // Looks at the very next instruction only: a nop in between leaves the result pushed and
        // the store or branch as a step of its own. A fused store that is also a jump target still
        // gets its own step through the work list.
        instruction const after = read_instruction(code, operation.end);
        destination d = destination::push;
        std::uint32_t next = operation.end;
        if (is(after, opcode::store)) {
            d = destination::store;
            s.c = after.operand;
            next = after.end;
        } else if (is(after, opcode::bt) || is(after, opcode::bf)) {
            d = is(after, opcode::bt) ? destination::bt : destination::bf;
            next = after.end;
        }
        s.kind = operate_step(f);
        s.operation = operation_of(op, d);
        std::uint32_t const k = add(at, s);
        follow(k, next);
        if (d == destination::bt || d == destination::bf) {
            branch(k, after.operand);
        }
        return k;
    }

    // Expects an instruction that place does not skip. Longer patterns are tried before shorter
    // ones; looking ahead past the end gives unreadable instructions, which match no pattern.
    std::uint32_t emit(std::uint32_t at, instruction const& i) {
        step s;
        if (!i.readable) {
            return add(at, s); // a fault step
        }
        instruction const second = read_instruction(code, i.end);
        switch (i.op) {
        case opcode::load: {
            s.a = i.operand;
            // load 3, load 7, add becomes one ss step with a = 3 and b = 7. Without an operator in
            // third place the first load stands alone, and the second is decoded at its own
            // address.
            if (is(second, opcode::load) || is(second, opcode::constant)) {
                instruction const third = read_instruction(code, second.end);
                if (auto const op = operator_of(third)) {
                    if (is(second, opcode::load)) {
                        s.b = second.operand;
                        return emit_operator(at, s, *op, form::ss, third);
                    }
                    s.constant = second.constant;
                    return emit_operator(at, s, *op, form::sk, third);
                }
            }
            if (auto const op = operator_of(second)) {
                // The left operand is already on the stack, so this slot is the right one.
                s.b = i.operand;
                return emit_operator(at, s, *op, form::xs, second);
            }
            if (is(second, opcode::store)) {
                s.kind = step_kind::move;
                s.c = second.operand;
                std::uint32_t const k = add(at, s);
                follow(k, second.end);
                return k;
            }
            if (is(second, opcode::bt) || is(second, opcode::bf)) {
                s.kind = is(second, opcode::bt) ? step_kind::load_bt : step_kind::load_bf;
                std::uint32_t const k = add(at, s);
                follow(k, second.end);
                branch(k, second.operand);
                return k;
            }
            s.kind = step_kind::load;
            break;
        }
        case opcode::constant: {
            s.constant = i.constant;
            // The constant was pushed first and is the left operand, which matters for sub, div
            // and the comparisons. Two constants before an operator do not fuse whole: the first
            // is pushed and the second makes an xk step.
            if (is(second, opcode::load)) {
                instruction const third = read_instruction(code, second.end);
                if (auto const op = operator_of(third)) {
                    s.b = second.operand;
                    return emit_operator(at, s, *op, form::ks, third);
                }
            }
            if (auto const op = operator_of(second)) {
                return emit_operator(at, s, *op, form::xk, second);
            }
            if (is(second, opcode::store)) {
                s.kind = step_kind::set;
                s.c = second.operand;
                std::uint32_t const k = add(at, s);
                follow(k, second.end);
                return k;
            }
            s.kind = step_kind::constant;
            break;
        }
        case opcode::callv:
            s.a = i.operand;
            if (is(second, opcode::store)) {
                s.kind = step_kind::callv_store;
                s.c = second.operand;
                std::uint32_t const k = add(at, s);
                follow(k, second.end);
                return k;
            }
            s.kind = step_kind::callv;
            break;
        case opcode::call:
            s.kind = step_kind::call;
            s.a = i.operand;
            // A plain bytecode address, kept besides the next pointer that the step also gets.
            s.resume = i.end;
            break;
        case opcode::copy:
            s.kind = step_kind::copy;
            break;
        case opcode::loadi:
            s.kind = step_kind::loadi;
            s.a = i.operand;
            break;
        case opcode::store:
            s.kind = step_kind::store;
            s.c = i.operand;
            break;
        case opcode::storei:
            s.kind = step_kind::storei;
            s.c = i.operand;
            break;
        case opcode::jmp: {
            s.kind = step_kind::jmp;
            // Without follow, the code after a jmp is decoded only if something else leads there;
            // the same holds for ret.
            std::uint32_t const k = add(at, s);
            branch(k, i.operand);
            return k;
        }
        case opcode::ret:
            s.kind = step_kind::ret;
            return add(at, s);
        case opcode::jal:
            s.kind = step_kind::jal;
            break;
        case opcode::bt:
            s.kind = step_kind::bt;
            break;
        case opcode::bf:
            s.kind = step_kind::bf;
            break;
        case opcode::neg:
            s.kind = step_kind::neg;
            break;
        case opcode::lnot:
            s.kind = step_kind::lnot;
            break;
        // Only two-operand operators are left here, since place skips nop and unknown opcodes, so
        // op holds a value.
        default: {
            auto const op = operator_of(i);
            return emit_operator(at, s, *op, form::xx, i);
        }
        }
        std::uint32_t const k = add(at, s);
        follow(k, i.end);
        // These have two successors: the code after them as next and their operand as target. For
        // jal, next is the code after the subroutine call.
        if (s.kind == step_kind::jal || s.kind == step_kind::bt || s.kind == step_kind::bf) {
            branch(k, i.operand);
        }
        return k;
    }

    code_buffer const& code;
    std::vector<step> decoded;
    std::vector<pending> links;
    // Address to step number; skipped opcodes share the number of the step they lead to.
    std::unordered_map<std::uint32_t, std::uint32_t> index;
    std::vector<std::uint32_t> work;
};

} // namespace

// With no roots the program is empty, and find gives null for every address.
program::program(code_buffer const& code, std::span<std::uint32_t const> roots) : code(&code) {
    decoder d(code);
    for (std::uint32_t root : roots) {
        d.decode(root);
    }
    d.link(steps, entries);
}

// When load, load, add at 0, 5 and 10 are fused, only 0 has an entry; 5 and 10 give null unless a
// root or a branch leads to them directly.
step const* program::find(std::uint32_t address) const {
    auto const found = std::lower_bound(entries.begin(), entries.end(), address,
                                        [](auto const& entry, std::uint32_t a) { return entry.first < a; });
    if (found == entries.end() || found->first != address) {
        return nullptr;
    }
    return found->second;
}

} // namespace tolm::cog::vm
