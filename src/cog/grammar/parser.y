/* The COG grammar: an LALR(1) parser without error recovery; the first
   syntax error ends the parse. Every node is made through the factory. */

%require "3.6"
%define api.pure full
%define api.prefix {gra_}
%define api.token.prefix {TOKEN_}
%define api.location.type {tolm::text::location}
%define parse.error custom
%locations
%expect 1

%parse-param {tolm::cog::grammar::instance* instance}
/* The first location is the default one, without a path: an input that ends
   before the scanner matches anything reports its error there. */
%lex-param {void* scanner_handle}

%code requires {
#include "base/text/location.hpp"
#include "cog/ast/ast.hpp"

#include <vector>

namespace tolm::cog::grammar {
class instance;
}
}

%code provides {
int gra_lex(GRA_STYPE* value, tolm::text::location* location, void* scanner);
int gra_lex_init_extra(tolm::cog::grammar::instance* extra, void** scanner);
int gra_lex_destroy(void* scanner);
void gra_error(tolm::text::location* location, tolm::cog::grammar::instance* instance, char const* message);
}

%code {
#include "cog/grammar/instance.hpp"

#include <memory>
#include <new>
#include <string>

// The state stack holds 200 entries and never grows: deeper nesting fails
// with "memory exhausted".
#define YYINITDEPTH 200
#define YYMAXDEPTH 200

// A rule spans its symbols; an empty rule sits at the end of the symbol
// before it.
#define YYLLOC_DEFAULT(current, rhs, count)                                    \
    do {                                                                       \
        if (count) {                                                            \
            (current).filename = YYRHSLOC(rhs, count).filename;                \
            (current).first_line = YYRHSLOC(rhs, 1).first_line;               \
            (current).first_col = YYRHSLOC(rhs, 1).first_col;                 \
            (current).last_line = YYRHSLOC(rhs, count).last_line;             \
            (current).last_col = YYRHSLOC(rhs, count).last_col;               \
        } else {                                                               \
            (current).filename = YYRHSLOC(rhs, 0).filename;                    \
            (current).first_line = (current).last_line = YYRHSLOC(rhs, 0).last_line; \
            (current).first_col = (current).last_col = YYRHSLOC(rhs, 0).last_col;    \
        }                                                                      \
    } while (0)

#define scanner_handle (instance->get_scanner())

// Records an expression's depth; an expression nested too deeply ends the
// parse, releasing what the stack holds.
#define NEST(node, location, ...)                              \
    do {                                                       \
        if (!instance->nest((node), __VA_ARGS__, (location))) { \
            YYABORT;                                           \
        }                                                      \
    } while (0)

namespace ast = tolm::cog::ast;
namespace grammar = tolm::cog::grammar;

namespace {

// Takes over a text that the scanner allocated and releases it.
std::string take(char* text) {
    std::unique_ptr<char, void (*)(char*)> const owned(text, grammar::instance::release_text);
    return std::string(text);
}

template <typename T, typename... ArgT>
T* make(grammar::instance* instance, tolm::text::location const& location, ArgT&&... args) {
    return instance->get_factory().make<T>(location, std::forward<ArgT>(args)...);
}

template <typename T>
std::vector<T*>* make_list(grammar::instance* instance) {
    return instance->get_factory().make_list<T>();
}

} // namespace
}

%union {
    char* text;
    int integer;
    float floating;
    tolm::cog::ast::symbol_field* field;
    tolm::cog::ast::symbol_extension* extension;
    std::vector<tolm::cog::ast::symbol_extension*>* extensions;
    tolm::cog::ast::symbol* symbol;
    std::vector<tolm::cog::ast::symbol*>* symbols;
    tolm::cog::ast::expression* expression;
    std::vector<tolm::cog::ast::expression*>* arguments;
    tolm::cog::ast::statement* statement;
    std::vector<tolm::cog::ast::statement*>* statements;
    tolm::cog::ast::for_optional_expression* for_clause;
    tolm::cog::ast::translation_unit* unit;
    tolm::cog::ast::unary_operator unary;
    tolm::cog::ast::infix_operator infix;
}

/* Declared in the order in which messages list expected tokens. */
%token FLAGS SYMBOLS CODE END ENDLINE
%token BREAK CALL DO ELSE FOR IF RETURN WHILE
%token EQ_OP NE_OP GE_OP LE_OP LOGICAL_AND_OP LOGICAL_OR_OP
%token <text> IDENTIFIER STRING_FRAGMENT STRING_LITERAL
%token <integer> INTEGER_LITERAL
%token <floating> FLOAT_LITERAL
%token '=' ',' '+' '-' '\'' '(' ')' '[' ']' '!' '*' '/' '%' '>' '<' '&' '^' '|' '{' '}' ';' ':'

%destructor { tolm::cog::grammar::instance::release_text($$); } <text>

%type <unit> translation_unit
%type <symbols> symbol_section symbol_seq
%type <symbol> symbol
%type <extensions> symbol_extension_part symbol_extension_seq
%type <extension> symbol_extension
%type <field> symbol_field
%type <statements> code_section statement_seq
%type <statement> statement labeled_statement compound_statement expression_statement jump_statement
%type <statement> selection_statement iteration_statement
%type <for_clause> for_optional_expression
%type <expression> expression assignment_expression logical_or_expression logical_and_expression
%type <expression> inclusive_or_expression exclusive_or_expression and_expression equality_expression
%type <expression> relational_expression additive_expression multiplicative_expression unary_expression
%type <expression> postfix_expression primary_expression literal_expression
%type <arguments> argument_expression_list
%type <floating> vector_component
%type <infix> equality_operator relational_operator additive_operator multiplicative_operator
%type <unary> unary_operator

%start translation_unit

%%

translation_unit
    : FLAGS '=' INTEGER_LITERAL SYMBOLS symbol_section END CODE code_section END {
          $$ = make<ast::translation_unit>(instance, @$, static_cast<unsigned int>($3), $5, $8);
          instance->set_result($$); }
    | SYMBOLS symbol_section END CODE code_section END {
          $$ = make<ast::translation_unit>(instance, @$, 0u, $2, $5);
          instance->set_result($$); }
    ;

symbol_section
    : %empty { $$ = make_list<ast::symbol>(instance); }
    | symbol_seq
    ;

symbol_seq
    : symbol {
          $$ = make_list<ast::symbol>(instance);
          if ($1 != nullptr) {
              $$->push_back($1);
          } }
    | symbol_seq symbol {
          $$ = $1;
          if ($2 != nullptr) {
              $$->push_back($2);
          } }
    ;

symbol
    : IDENTIFIER IDENTIFIER symbol_extension_part ENDLINE {
          std::string type = take($1);
          std::string name = take($2);
          $$ = make<ast::symbol>(instance, @$, type, name, $3); }
    | IDENTIFIER IDENTIFIER '=' symbol_field symbol_extension_part ENDLINE {
          std::string type = take($1);
          std::string name = take($2);
          $$ = make<ast::valued_symbol>(instance, @$, type, name, $5, $4); }
    | ENDLINE { $$ = nullptr; }
    ;

symbol_extension_part
    : %empty { $$ = make_list<ast::symbol_extension>(instance); }
    | symbol_extension_seq
    ;

symbol_extension_seq
    : symbol_extension {
          $$ = make_list<ast::symbol_extension>(instance);
          $$->push_back($1); }
    | symbol_extension_seq symbol_extension {
          $$ = $1;
          $$->push_back($2); }
    ;

symbol_extension
    : IDENTIFIER { $$ = make<ast::bare_extension>(instance, @$, take($1)); }
    | IDENTIFIER '=' symbol_field { $$ = make<ast::valued_extension>(instance, @$, take($1), $3); }
    ;

symbol_field
    : STRING_FRAGMENT { $$ = make<ast::string_fragment_field>(instance, @$, take($1)); }
    | INTEGER_LITERAL { $$ = make<ast::integer_field>(instance, @$, $1); }
    | FLOAT_LITERAL { $$ = make<ast::float_field>(instance, @$, $1); }
    ;

code_section
    : %empty { $$ = make_list<ast::statement>(instance); }
    | statement_seq
    ;

statement_seq
    : statement {
          $$ = make_list<ast::statement>(instance);
          $$->push_back($1); }
    | statement_seq statement {
          $$ = $1;
          $$->push_back($2); }
    ;

statement
    : expression_statement
    | jump_statement
    | selection_statement
    | iteration_statement
    | compound_statement
    | labeled_statement
    ;

labeled_statement
    : IDENTIFIER ':' statement { $$ = make<ast::labeled_statement>(instance, @$, take($1), $3); }
    ;

compound_statement
    : '{' '}' { $$ = make<ast::compound_statement>(instance, @$, make_list<ast::statement>(instance)); }
    | '{' statement_seq '}' { $$ = make<ast::compound_statement>(instance, @$, $2); }
    ;

expression_statement
    : expression ';' { $$ = make<ast::expression_statement>(instance, @$, $1); }
    | ';' { $$ = make<ast::empty_statement>(instance, @$); }
    ;

jump_statement
    : BREAK ';' { $$ = make<ast::break_statement>(instance, @$); }
    | RETURN ';' { $$ = make<ast::return_statement>(instance, @$); }
    | CALL IDENTIFIER ';' { $$ = make<ast::call_statement>(instance, @$, take($2)); }
    ;

selection_statement
    : IF '(' expression ')' statement { $$ = make<ast::if_statement>(instance, @$, $3, $5); }
    | IF '(' expression ')' statement ELSE statement {
          $$ = make<ast::if_else_statement>(instance, @$, $3, $5, $7); }
    ;

iteration_statement
    : WHILE '(' expression ')' statement { $$ = make<ast::while_statement>(instance, @$, $3, $5); }
    | DO statement WHILE '(' expression ')' ';' { $$ = make<ast::do_statement>(instance, @$, $2, $5); }
    | FOR '(' for_optional_expression ';' for_optional_expression ';' for_optional_expression ')' statement {
          $$ = make<ast::for_statement>(instance, @$, $3, $5, $7, $9); }
    ;

for_optional_expression
    : %empty { $$ = make<ast::for_optional_expression>(instance, @$); }
    | expression { $$ = make<ast::for_expression>(instance, @$, $1); }
    ;

expression
    : assignment_expression
    | expression ',' assignment_expression {
          $$ = make<ast::comma_expression>(instance, @$, $1, $3);
          NEST($$, @$, {$1, $3}); }
    ;

assignment_expression
    : logical_or_expression
    | unary_expression '=' assignment_expression {
          $$ = make<ast::assignment_expression>(instance, @$, $1, $3);
          NEST($$, @$, {$1, $3}); }
    ;

logical_or_expression
    : logical_and_expression
    | logical_or_expression LOGICAL_OR_OP logical_and_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, ast::infix_operator::logical_or);
          NEST($$, @$, {$1, $3}); }
    ;

logical_and_expression
    : inclusive_or_expression
    | logical_and_expression LOGICAL_AND_OP inclusive_or_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, ast::infix_operator::logical_and);
          NEST($$, @$, {$1, $3}); }
    ;

inclusive_or_expression
    : exclusive_or_expression
    | inclusive_or_expression '|' exclusive_or_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, ast::infix_operator::bitwise_or);
          NEST($$, @$, {$1, $3}); }
    ;

exclusive_or_expression
    : and_expression
    | exclusive_or_expression '^' and_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, ast::infix_operator::bitwise_xor);
          NEST($$, @$, {$1, $3}); }
    ;

and_expression
    : equality_expression
    | and_expression '&' equality_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, ast::infix_operator::bitwise_and);
          NEST($$, @$, {$1, $3}); }
    ;

equality_expression
    : relational_expression
    | equality_expression equality_operator relational_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, $2);
          NEST($$, @$, {$1, $3}); }
    ;

equality_operator
    : EQ_OP { $$ = ast::infix_operator::equal; }
    | NE_OP { $$ = ast::infix_operator::not_equal; }
    ;

relational_expression
    : additive_expression
    | relational_expression relational_operator additive_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, $2);
          NEST($$, @$, {$1, $3}); }
    ;

relational_operator
    : GE_OP { $$ = ast::infix_operator::greater_equal; }
    | LE_OP { $$ = ast::infix_operator::less_equal; }
    | '>' { $$ = ast::infix_operator::greater; }
    | '<' { $$ = ast::infix_operator::less; }
    ;

additive_expression
    : multiplicative_expression
    | additive_expression additive_operator multiplicative_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, $2);
          NEST($$, @$, {$1, $3}); }
    ;

additive_operator
    : '+' { $$ = ast::infix_operator::addition; }
    | '-' { $$ = ast::infix_operator::subtraction; }
    ;

multiplicative_expression
    : unary_expression
    | multiplicative_expression multiplicative_operator unary_expression {
          $$ = make<ast::infix_expression>(instance, @$, $1, $3, $2);
          NEST($$, @$, {$1, $3}); }
    ;

multiplicative_operator
    : '*' { $$ = ast::infix_operator::multiplication; }
    | '/' { $$ = ast::infix_operator::division; }
    | '%' { $$ = ast::infix_operator::modulo; }
    ;

unary_expression
    : postfix_expression
    | unary_operator unary_expression {
          $$ = make<ast::unary_expression>(instance, @$, $2, $1);
          NEST($$, @$, {$2}); }
    ;

unary_operator
    : '+' { $$ = ast::unary_operator::plus; }
    | '-' { $$ = ast::unary_operator::minus; }
    | '!' { $$ = ast::unary_operator::logical_not; }
    ;

postfix_expression
    : primary_expression
    | IDENTIFIER '[' expression ']' {
          $$ = make<ast::subscript_expression>(instance, @$, take($1), $3);
          NEST($$, @$, {$3}); }
    | IDENTIFIER '(' ')' {
          $$ = make<ast::method_call_expression>(instance, @$, take($1), make_list<ast::expression>(instance)); }
    | IDENTIFIER '(' argument_expression_list ')' {
          $$ = make<ast::method_call_expression>(instance, @$, take($1), $3);
          NEST($$, @$, *$3); }
    ;

argument_expression_list
    : assignment_expression {
          $$ = make_list<ast::expression>(instance);
          $$->push_back($1); }
    | argument_expression_list ',' assignment_expression {
          $$ = $1;
          $$->push_back($3); }
    ;

primary_expression
    : literal_expression
    | '(' expression ')' { $$ = $2; }
    | IDENTIFIER { $$ = make<ast::identifier_expression>(instance, @$, take($1)); }
    ;

literal_expression
    : STRING_LITERAL { $$ = make<ast::string_literal_expression>(instance, @$, take($1)); }
    | INTEGER_LITERAL { $$ = make<ast::integer_literal_expression>(instance, @$, $1); }
    | FLOAT_LITERAL { $$ = make<ast::float_literal_expression>(instance, @$, $1); }
    | '\'' vector_component vector_component vector_component '\'' {
          $$ = make<ast::vector_literal_expression>(instance, @$, $2, $3, $4); }
    | '\'' vector_component ',' vector_component ',' vector_component '\'' {
          $$ = make<ast::vector_literal_expression>(instance, @$, $2, $4, $6); }
    ;

vector_component
    : INTEGER_LITERAL { $$ = static_cast<float>($1); }
    | FLOAT_LITERAL { $$ = $1; }
    | '+' INTEGER_LITERAL { $$ = static_cast<float>($2); }
    | '+' FLOAT_LITERAL { $$ = $2; }
    | '-' INTEGER_LITERAL { $$ = -static_cast<float>($2); }
    | '-' FLOAT_LITERAL { $$ = -$2; }
    ;

%%

namespace {

// The names that messages show: the grammar's own, except for the end of
// input and the undefined token.
char const* display_name(yysymbol_kind_t symbol) {
    switch (symbol) {
    case YYSYMBOL_YYEOF:
        return "$end";
    case YYSYMBOL_YYUNDEF:
        return "$undefined";
    default:
        return yysymbol_name(symbol);
    }
}

} // namespace

// "syntax error, unexpected X", then ", expecting A or B ..." when the state
// could shift at most four tokens.
static int yyreport_syntax_error(yypcontext_t const* context, tolm::cog::grammar::instance* instance) {
    tolm::text::location* const location = yypcontext_location(context);
    std::string message;
    try {
        yysymbol_kind_t expected[4];
        int const count = yypcontext_expected_tokens(context, expected, 4);
        message = "syntax error, unexpected ";
        message += display_name(yypcontext_token(context));
        for (int i = 0; i < count; ++i) {
            message += i == 0 ? ", expecting " : " or ";
            message += display_name(expected[i]);
        }
    } catch (std::bad_alloc const&) {
        gra_error(location, instance, "syntax error");
        return 0;
    }
    gra_error(location, instance, message.c_str());
    return 0;
}

void gra_error(tolm::text::location* location, tolm::cog::grammar::instance* instance, char const* message) {
    instance->get_report().add_error("parser", message, *location);
}
