/*
 * Takes scripts through the whole compile and checks what ends up in the script object and in the
 * report. A typical case wraps a code section with cog_file, hands the text to compile_text with
 * an empty script and a report, and reads both back. A failed compile shows twice: as entries in
 * the report and as a file_corrupt_exception, thrown before the next stage runs. Expected offsets
 * rest on one layout: a lone ret at offset 0, so handlers start at 1 or later and a jump table
 * entry of 0 means no handler.
 */
#include "compile_fixture.hpp"

#include "base/diagnostics/stored_report.hpp"
#include "base/diagnostics/stream_report.hpp"
#include "base/io/exception.hpp"
#include "base/io/memory_file.hpp"
#include "cog/compiler.hpp"
#include "cog/vm/code_buffer.hpp"
#include "cog/vm/opcode.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::cog_file;
using tolm::cog::testing::compile_text;
using tolm::diagnostics::error_level;
using tolm::diagnostics::stored_report;
using tolm::io::file_corrupt_exception;

namespace {

// The vector gets its full size first because read writes into existing storage. Copying starts at
// offset 0, so an index into the result equals a code offset and a jump table entry.
std::vector<std::uint8_t> bytes_of(script const& s) {
    std::vector<std::uint8_t> all(s.code.size());
    s.code.read(all.data(), 0, s.code.size());
    return all;
}

std::uint8_t op(vm::opcode o) {
    return static_cast<std::uint8_t>(o);
}

// get_errors holds warnings as well as errors, in the order they were reported, so the list shows
// which stages had something to say.
std::vector<std::string> stages_of(stored_report const& report) {
    std::vector<std::string> stages;
    for (auto const& e : report.get_errors()) {
        stages.push_back(e.stage);
    }
    return stages;
}

} // namespace

TEST(compiler, a_file_with_only_warnings_compiles_and_keeps_them) {
    stored_report report;
    script out;
    compile_text(cog_file("startup: if(x) y = 1;"), out, report);
    EXPECT_EQ(report.get_error_count(), 0u);
    EXPECT_EQ(report.get_warning_count(), 3u);
    EXPECT_EQ(report.get_errors()[0].reason, "symbol 'x' used without being defined");
    EXPECT_EQ(report.get_errors()[1].reason, "boolean expression expected");
    EXPECT_EQ(report.get_errors()[2].reason, "symbol 'y' used without being defined");
    EXPECT_GT(out.code.size(), 1u);
    EXPECT_EQ(out.jump_table.get(message_id::startup), 1u);
}

TEST(compiler, a_syntax_error_stops_before_analysis) {
    stored_report report;
    script out;
    // The break outside a loop and the call to an unknown label would each give an analysis error,
    // so a single entry shows that analysis did not run after the ';' was refused.
    EXPECT_THROW(compile_text(cog_file("x = ; break; call nowhere;"), out, report), file_corrupt_exception);
    ASSERT_EQ(report.get_errors().size(), 1u);
    EXPECT_EQ(report.get_errors()[0].stage, "parser");
    EXPECT_EQ(report.get_errors()[0].reason, "syntax error, unexpected ';'");
    EXPECT_EQ(out.symbols.size(), 0u);
}

TEST(compiler, an_empty_file_reports_its_syntax_error_at_a_location_without_a_path) {
    std::ostringstream out;
    tolm::diagnostics::stream_report report(out);
    script compiled;
    // The path is passed in but does not reach the output: nothing was matched before the end of
    // input, so the location has no file name and prints as "unknown".
    EXPECT_THROW(compile_text("", compiled, report, "cog/empty.cog"), file_corrupt_exception);
    EXPECT_EQ(out.str(), "\"unknown\"(1,1): error: syntax error, unexpected $end, expecting FLAGS or SYMBOLS "
                         "[parser]\n");
}

TEST(compiler, a_scanner_error_stops_after_the_parse) {
    stored_report report;
    script out;
    // The parse itself succeeds, because the scanner drops the '$' and leaves "x = 1 ;". Analysis
    // would then warn about the undeclared x, so the lone scanner entry shows that it was not
    // reached.
    EXPECT_THROW(compile_text(cog_file("x = 1 $ ;"), out, report), file_corrupt_exception);
    EXPECT_EQ(stages_of(report), std::vector<std::string>{"scanner"});
}

TEST(compiler, several_analysis_errors_are_all_reported_then_one_exception) {
    stored_report report;
    script out;
    EXPECT_THROW(compile_text(cog_file("break; call nowhere; max(1); nosuch();"), out, report),
                 file_corrupt_exception);
    EXPECT_EQ(report.get_error_count(), 4u);
    EXPECT_EQ(stages_of(report),
              (std::vector<std::string>{"Stage2::CodeVisitor", "Stage2::CodeVisitor",
                                        "Stage2::ExpressionVisitor", "Stage2::ExpressionVisitor"}));
    // Generation never ran.
    EXPECT_EQ(out.code.size(), 0u);
}

TEST(compiler, only_errors_reported_during_the_compile_count) {
    stored_report report;
    // Both entries count as errors before the compile starts, so a check of the total alone would
    // throw here. A final count of 2 means the compile added none.
    report.add_error("earlier", "an old error", {});
    report.add_critical_error("earlier", "an old critical error");
    script out;
    EXPECT_NO_THROW(compile_text(cog_file("x = 1;", "int x\n"), out, report));
    EXPECT_EQ(report.get_error_count(), 2u);
}

TEST(compiler, one_compiler_compiles_files_in_turn) {
    compiler const c(tolm::cog::testing::test_verbs());
    stored_report report;
    for (char const* text : {"x = 1;", "x = ;", "y = 2;"}) {
        tolm::io::memory_file file;
        std::string const source = cog_file(text, "int x\n");
        file.write(source.data(), static_cast<unsigned int>(source.size()));
        file.set_position(0);
        script out;
        // Just the second text fails, with one syntax error. Swallowing the exception lets the
        // third text show that the compiler carries nothing over; its undeclared y is a warning.
        try {
            c.compile("a.cog", file, out, report);
        } catch (file_corrupt_exception const&) {
        }
    }
    EXPECT_EQ(report.get_error_count(), 1u);
}

TEST(compiler, the_flags_come_from_the_header) {
    stored_report report;
    script plain;
    compile_text(cog_file(""), plain, report);
    EXPECT_EQ(plain.flags, 0u);

    script flagged;
    compile_text("flags=0x240\n" + cog_file(""), flagged, report);
    EXPECT_EQ(flagged.flags, 0x240u);
    EXPECT_EQ(report.get_error_count(), 0u);
}

TEST(compiler, an_empty_code_section_is_the_single_ret_and_an_empty_jump_table) {
    stored_report report;
    script out;
    compile_text(cog_file("", "message startup\n"), out, report);
    EXPECT_EQ(bytes_of(out), std::vector<std::uint8_t>{op(vm::opcode::ret)});
    for (int m = 0; m < 64; ++m) {
        EXPECT_EQ(out.jump_table.get(static_cast<message_id>(m)), 0u);
    }
}

TEST(compiler, writes_the_bytecode_and_the_jump_table) {
    stored_report report;
    script out;
    compile_text(cog_file("activated: x = 1; sleep(0.5); return;", "int x\n"), out, report);

    // Offsets: ret 0, constant 1, store 18, constant 23, call 40, the script's own return 45, the
    // closing ret 46. A constant takes 17 bytes: the opcode, a 4-byte word that is 1 for the
    // integer and 2 for the float here, and a 4-byte value followed by 8 zeros. Words are
    // little-endian, so 0.5 is 0, 0, 0, 0x3f. Store and call take 5 bytes each.
    std::vector<std::uint8_t> expected = {
        op(vm::opcode::ret), op(vm::opcode::constant), 1, 0, 0, 0, 1, 0, 0, 0};
    expected.resize(expected.size() + 8, 0);
    std::vector<std::uint8_t> const store = {
        op(vm::opcode::store), 0, 0, 0, 0, op(vm::opcode::constant), 2, 0, 0, 0, 0, 0, 0, 0x3f};
    expected.insert(expected.end(), store.begin(), store.end());
    expected.resize(expected.size() + 8, 0);
    std::vector<std::uint8_t> const tail = {op(vm::opcode::call), 0, 0, 0, 0, op(vm::opcode::ret),
                                            op(vm::opcode::ret)};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bytes_of(out), expected);
    EXPECT_EQ(out.jump_table.get(message_id::activate), 1u);
}

TEST(compiler, a_message_label_fills_the_jump_table_and_jumps_reach_their_labels) {
    stored_report report;
    script out;
    compile_text(cog_file("startup: call sub; return; sub: x = 1; return; pulse: ;", "int x\n"), out, report);
    auto const bytes = bytes_of(out);
    EXPECT_EQ(out.jump_table.get(message_id::startup), 1u);
    // jal at 1 targets sub at 7 (after jal and ret).
    ASSERT_EQ(bytes[1], op(vm::opcode::jal));
    EXPECT_EQ(bytes[2], 7);
    std::uint32_t const pulse = out.jump_table.get(message_id::pulse);
    // sub starts at 7; its constant takes 17 bytes, the store 5 and the ret 1, which puts pulse at
    // 30. The empty statement yields no code, so the label lands on the closing ret.
    EXPECT_EQ(pulse, 7u + 17 + 5 + 1);
    EXPECT_EQ(bytes[pulse], op(vm::opcode::ret));
}

TEST(compiler, a_verb_without_a_result_in_a_condition_is_refused) {
    // Its call would not record where a suspension resumes.
    for (char const* code :
         {"if(sleep(1.0)) ;", "while(sleep(1)) ;", "do ; while(sleep(1));", "for(;sleep(1);) ;"}) {
        stored_report report;
        script out;
        EXPECT_THROW(compile_text(cog_file(code), out, report), file_corrupt_exception) << code;
        ASSERT_EQ(report.get_errors().size(), 1u) << code;
        EXPECT_EQ(report.get_errors()[0].reason, "value expected, but expression has result type 'void'");
    }
    // As a statement the verb is called with `call`.
    stored_report report;
    script out;
    compile_text(cog_file("sleep(1.0);"), out, report);
    // Offset 18 is the leading ret plus the 17 bytes of the constant 1.0.
    EXPECT_EQ(bytes_of(out)[18], op(vm::opcode::call));
}

TEST(compiler, numeric_literals_out_of_range_convert_to_defined_values) {
    stored_report report;
    script out;
    // 99999999999 is 23 times 2 to the 32nd plus 1215752191, and that remainder is what stays.
    // 0x1ffffffff keeps 0xffffffff, which is -1 as an int.
    compile_text(cog_file("a = 99999999999; b = 0x1ffffffff; c = 1e99; d = -1e99;",
                          "int big=99999999999\nint inf=1e99\nint ninf=-1e99\nflex f=1e99\nint a\nint b\n"
                          "flex c\nflex d\n"),
                 out, report);
    EXPECT_EQ(report.get_error_count(), 0u);
    // Integers keep their low 32 bits; floats beyond the float range become
    // infinities, and an "int" default of an infinity saturates.
    EXPECT_EQ(static_cast<int>(out.symbols.get_symbol("big").default_value), 1215752191);
    EXPECT_EQ(static_cast<int>(out.symbols.get_symbol("inf").default_value), std::numeric_limits<int>::max());
    EXPECT_EQ(static_cast<int>(out.symbols.get_symbol("ninf").default_value),
              std::numeric_limits<int>::min());
    EXPECT_EQ(static_cast<float>(out.symbols.get_symbol("f").default_value),
              std::numeric_limits<float>::infinity());

    vm::code_buffer_read_stream in(out.code);
    // Skips the leading ret, then steps from instruction to instruction. In this script constant
    // and store carry operands, which must be read so that the next byte is an opcode again. A
    // script with calls or jumps would need further branches in this loop.
    in.seek(1);
    std::vector<vm::value> constants;
    while (in.tell() < out.code.size()) {
        auto const o = static_cast<vm::opcode>(in.read_u8());
        if (o == vm::opcode::constant) {
            constants.push_back(in.read_value());
        } else if (o == vm::opcode::store) {
            in.read_u32();
        }
    }
    ASSERT_EQ(constants.size(), 4u);
    EXPECT_EQ(static_cast<int>(constants[0]), 1215752191);
    EXPECT_EQ(static_cast<int>(constants[1]), -1);
    EXPECT_EQ(static_cast<float>(constants[2]), std::numeric_limits<float>::infinity());
    // The minus sign is already part of the constant: a negation left to run time would show plus
    // infinity here.
    EXPECT_EQ(static_cast<float>(constants[3]), -std::numeric_limits<float>::infinity());
}

TEST(compiler, compiles_the_sample_script) {
    std::ifstream in(std::string(TOLM_TEST_DATA_DIR) + "/cog/door.cog", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();

    stored_report report;
    script out;
    compile_text(text.str(), out, report, "cog/door.cog");
    EXPECT_EQ(report.get_error_count(), 0u) << tolm::cog::testing::diagnostics_of(report);
    EXPECT_EQ(report.get_warning_count(), 0u) << tolm::cog::testing::diagnostics_of(report);
    EXPECT_EQ(out.flags, 0x240u);
    EXPECT_NE(out.jump_table.get(message_id::activated), 0u);
    EXPECT_NE(out.jump_table.get(message_id::arrived), 0u);
    EXPECT_NE(out.jump_table.get(message_id::timer), 0u);
    EXPECT_EQ(out.jump_table.get(message_id::startup), 0u);
    EXPECT_EQ(out.symbols.get_symbol("door").mask, 0x404);
    EXPECT_EQ(out.symbols.get_symbol("door").linkid, 1);
    // EXPECT_STREQ compares the characters, where EXPECT_EQ would compare two pointers.
    EXPECT_STREQ(static_cast<char const*>(out.symbols.get_symbol("opensound").default_value),
                 "door_open.wav");
}
