// Tests of the symbol table: collation, finding names (control characters
// included), definitions in both passes, the lexer's lookup, the ordered walk
// and symbol stability.

#include "symbols/symbol_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolva {
namespace {

int sign(int value) { return (value > 0) - (value < 0); }

/// The sign of the collation order of two names.
int collate(std::string_view a, std::string_view b) { return sign(collation_key(a).compare(collation_key(b))); }

std::string numbered_name(unsigned number) {
    char text[16];
    std::snprintf(text, sizeof text, "L%07u", number);
    return text;
}

std::vector<std::string> walked_names(SymbolTable& table) {
    std::vector<std::string> names;
    table.walk_in_order([&](const Symbol& symbol) { names.emplace_back(symbol.name); });
    return names;
}

// One-character names in ascending collation order; equal ranks weigh the same.
// Weights by hand: 0 -> 0, 1 and 31 -> 1, space 32, "/" 47, A 48, a 49, B 50,
// M 72, m 73, Z 98, z 99, 0 100, 9 109, : 110, ? 115, @ 116, [ 117, _ 121,
// ` 122, { 123, ~ 126, 127 -> 127, 128 and 255 their value.
TEST(CollationKey, WeightTableOrdersSingleBytes) {
    struct Entry {
        unsigned char byte;
        int rank;
    };
    const Entry entries[] = {
        {0, 0},    {1, 1},    {16, 1},   {31, 1},   {' ', 2},  {'/', 3},  {'A', 4},
        {'a', 5},  {'B', 6},  {'M', 7},  {'m', 8},  {'Z', 9},  {'z', 10}, {'0', 11},
        {'9', 12}, {':', 13}, {'?', 14}, {'@', 15}, {'[', 16}, {'_', 17}, {'`', 18},
        {'{', 19}, {'~', 20}, {127, 21}, {128, 22}, {255, 23},
    };
    for (const Entry& x : entries) {
        for (const Entry& y : entries) {
            const std::string a(1, static_cast<char>(x.byte));
            const std::string b(1, static_cast<char>(y.byte));
            EXPECT_EQ(collate(a, b), sign(x.rank - y.rank))
                << "bytes " << int(x.byte) << " and " << int(y.byte);
        }
    }
}

TEST(CollationKey, PrefixesAndLaterPositions) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // sign
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "a", -1},          // the empty name is a prefix of every name
        {"ab", "abc", -1},      // prefix sorts first
        {"abc", "ab", 1},
        {"a", "a\x01", -1},     // terminator weighs 0, a control character 1
        {"Loop", "Loop", 0},
        {"Loop", "loop", -1},   // L before l at the first position
        {"AB", "Ab", -1},       // the second position decides
        {"ab", "aB", 1},
        {"ab", "a1", -1},       // letters before digits
        {"a.", "aA", -1},       // "." before letters
        {"a9", "a_", -1},       // "_" after digits
        {"x\x01", "x\x1f", 0},  // all control characters weigh the same
        {"zz", "0", -1},        // the first position decides regardless of length
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collate(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

TEST(SymbolTable, WalkVisitsNamesInCollationOrder) {
    SymbolTable table;
    for (const char* name : {"Abc", "abc", "ABC", "b1", "_x", ".y"}) {
        ASSERT_EQ(table.define_symbol(name, 1, SymbolType::constant, 0x50, 0), ErrorCode::ok);
    }
    EXPECT_EQ(table.size(), 6u);
    EXPECT_EQ(walked_names(table), (std::vector<std::string>{".y", "ABC", "Abc", "abc", "b1", "_x"}));
}

TEST(SymbolTable, WalkOfEmptyTableVisitsNothing) {
    SymbolTable table;
    EXPECT_TRUE(walked_names(table).empty());
}

TEST(SymbolTable, FindTellsWhetherTheNameIsThere) {
    SymbolTable table;
    const FindResult none = table.find_symbol("A");
    EXPECT_EQ(none.outcome, FindOutcome::absent);
    EXPECT_EQ(none.node, nullptr);

    for (const char* name : {"A", "B", "Loop", "a_rather_long_name_of_31_chars"}) {
        table.define_symbol(name, 0, SymbolType::constant, 0, 0);
    }
    struct Case {
        const char* name;
        bool present;
    };
    const Case cases[] = {
        {"A", true},
        {"B", true},
        {"Loop", true},
        {"a_rather_long_name_of_31_chars", true},
        {"a", false},                               // case matters
        {"", false},
        {"AA", false},                              // a longer name
        {"Loo", false},                             // a prefix
        {"loop", false},
        {"a_rather_long_name_of_31_charS", false},  // only the last byte differs
        {"b_rather_long_name_of_31_chars", false},  // only the first byte differs
        {"a_rather_long_name_of_31_char", false},
    };
    for (const Case& c : cases) {
        const FindResult result = table.find_symbol(c.name);
        if (c.present) {
            ASSERT_EQ(result.outcome, FindOutcome::found) << c.name;
            ASSERT_NE(result.node, nullptr) << c.name;
            EXPECT_EQ(result.node->name, c.name);
        } else {
            EXPECT_EQ(result.outcome, FindOutcome::absent) << c.name;
            EXPECT_EQ(result.node, nullptr) << c.name;
        }
    }
    EXPECT_EQ(table.size(), 4u);  // searching enters nothing
}

// Names that collate equal are one symbol: every control character weighs 1
// and a zero byte ends the name. Each pair is entered first one way round,
// then the other.
TEST(SymbolTable, NamesThatCollateEqualAreOneSymbol) {
    using namespace std::string_literals;
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    const Case cases[] = {
        {"a\x01"s, "a\x02"s, true},
        {"a\x01"s, "a\x1f"s, true},
        {"ab"s, "ab\0zz"s, true},             // the zero byte ends the name
        {""s, "\0x"s, true},
        {"ab\x05\0q"s, "ab\x1e"s, true},
        {"long_name_with_a\x03_control"s, "long_name_with_a\x10_control"s, true},
        {"a_name_longer_than_eight\0tail"s, "a_name_longer_than_eight"s, true},
        {"a"s, "a\x01"s, false},              // the end weighs 0, a control 1
        {"a\x01"s, "a "s, false},             // space weighs 32
        {"ab\0"s, "ab\x01"s, false},
        {"x\x1f"s, "x\x7f"s, false},
        {"\x01"s, "\x80"s, false},
        {"\x01"s, "\xff"s, false},
    };
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            const std::string& a = swapped ? c.second : c.first;
            const std::string& b = swapped ? c.first : c.second;
            SymbolTable table;
            ASSERT_EQ(table.define_symbol(a, 1, SymbolType::variable, 0, 0), ErrorCode::ok);
            const FindResult found = table.find_symbol(b);
            EXPECT_EQ(found.outcome, c.same ? FindOutcome::found : FindOutcome::absent) << c.first;
            ASSERT_EQ(table.define_symbol(b, 2, SymbolType::variable, 0, 0), ErrorCode::ok);
            EXPECT_EQ(table.size(), c.same ? 1u : 2u) << c.first;
            const Symbol* first = table.find_symbol(a).node;
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->name, a) << "the name stays as first entered";
            EXPECT_EQ(first->value, c.same ? 2 : 1) << c.first;
        }
    }
}

// A control character at any position of a name of any length makes the name
// equal to the same name with another control character there, and different
// from the name with a space there.
TEST(SymbolTable, ControlCharacterIsRecognisedAtEveryPosition) {
    for (size_t length = 1; length <= 24; ++length) {
        for (size_t position = 0; position < length; ++position) {
            std::string name(length, 'k');
            name[position] = '\x1f';
            SymbolTable table;
            table.define_symbol(name, 5, SymbolType::constant, 0, 0);
            std::string other = name;
            other[position] = '\x01';
            const Symbol* found = table.find_symbol(other).node;
            ASSERT_NE(found, nullptr) << length << ' ' << position;
            EXPECT_EQ(found->value, 5);
            other[position] = ' ';
            EXPECT_EQ(table.find_symbol(other).node, nullptr) << length << ' ' << position;
            other[position] = '\x80';
            EXPECT_EQ(table.find_symbol(other).node, nullptr) << length << ' ' << position;
        }
    }
}

// A name and a longer one that starts with it or repeats its bytes stay apart
// through every path: definition, the lexer's lookup (which enters unknown
// names) and search, in either order, also next to a name with a zero byte
// that collates equal to one of them.
TEST(SymbolTable, NamesThatShareTheirBytesStayApart) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> pairs[] = {
        {"ABCD"s, "ABCDABCD"s}, {"AB"s, "ABB"s}, {"abcde"s, "abcdbcde"s}, {"x"s, "xxx"s}, {"Q"s, "QQ"s},
    };
    for (const auto& [one, other] : pairs) {
        for (bool swapped : {false, true}) {
            const std::string& a = swapped ? other : one;
            const std::string& b = swapped ? one : other;
            SymbolTable table;
            ASSERT_EQ(table.define_symbol(a, 1, SymbolType::constant, 0, 0), ErrorCode::ok);
            EXPECT_EQ(table.find_symbol(b).outcome, FindOutcome::absent) << a << ' ' << b;
            ASSERT_EQ(table.define_symbol(b, 2, SymbolType::constant, 0, 0), ErrorCode::ok) << a << ' ' << b;
            EXPECT_EQ(table.size(), 2u);
            EXPECT_EQ(table.lookup_symbol_value(a, false, 9).value, 1) << a;
            EXPECT_EQ(table.lookup_symbol_value(b, false, 9).value, 2) << b;
            EXPECT_EQ(table.find_symbol(a).node->name, a);
            EXPECT_EQ(table.find_symbol(b).node->name, b);
            // The lexer's lookup enters the other name as a new one.
            SymbolTable used;
            ASSERT_EQ(used.define_symbol(a, 1, SymbolType::constant, 0, 0), ErrorCode::ok);
            const SymbolTable::Lookup unknown = used.lookup_symbol_value(b, false, 7);
            EXPECT_EQ(unknown.type, SymbolType::undefined) << a << ' ' << b;
            EXPECT_EQ(unknown.value, 7);
            EXPECT_EQ(used.size(), 2u);
            EXPECT_EQ(used.lookup_symbol_value(a, false, 9).value, 1) << a;
            // Each is still one name: a second constant definition is refused.
            EXPECT_EQ(table.define_symbol(a, 3, SymbolType::constant, 0, 0), ErrorCode::redefinition);
            EXPECT_EQ(table.define_symbol(b, 3, SymbolType::constant, 0, 0), ErrorCode::redefinition);
            // A zero byte ends a name: a + "\0" + b is a, not b.
            const Symbol* withZero = table.find_symbol(a + '\0' + b).node;
            ASSERT_NE(withZero, nullptr);
            EXPECT_EQ(withZero->value, 1) << a;
            EXPECT_EQ(table.define_symbol(a + '\0' + b, 4, SymbolType::constant, 0, 1), ErrorCode::phaseError);
            EXPECT_EQ(table.size(), 2u);
        }
    }
}

// Names of every length up to well past the 31 bytes of a source name (as
// -D options may give): each is found, a change of any one byte is another
// name, and the name reads back whole with a zero byte after it.
TEST(SymbolTable, NamesOfEveryLengthAreKeptAndFound) {
    SymbolTable table;
    std::vector<std::string> names;
    for (size_t length = 0; length <= 70; ++length) {
        std::string name;
        for (size_t i = 0; i < length; ++i) name += static_cast<char>('a' + (i * 7 + length) % 26);
        names.push_back(name);
        ASSERT_EQ(table.define_symbol(name, static_cast<int32_t>(length), SymbolType::constant, 0x50, 0),
                  ErrorCode::ok);
    }
    names.push_back(std::string(300, 'Z'));
    ASSERT_EQ(table.define_symbol(names.back(), 300, SymbolType::constant, 0x50, 0), ErrorCode::ok);
    EXPECT_EQ(table.size(), names.size());
    for (const std::string& name : names) {
        const Symbol* symbol = table.find_symbol(name).node;
        ASSERT_NE(symbol, nullptr) << name.size();
        EXPECT_EQ(symbol->value, static_cast<int32_t>(name.size()));
        EXPECT_EQ(symbol->name, name);
        EXPECT_EQ(symbol->name.size(), name.size());
        EXPECT_EQ(std::strlen(symbol->name.c_str()), name.size());
        EXPECT_EQ(table.lookup_symbol_value(name, false, 1).value, static_cast<int32_t>(name.size()));
        for (size_t i = 0; i < name.size(); ++i) {
            std::string changed = name;
            changed[i] = '_';
            EXPECT_EQ(table.find_symbol(changed).node, nullptr) << name.size() << ' ' << i;
        }
    }
    EXPECT_EQ(table.size(), names.size());
}

// The pass of the last definition tells pass 2 which names it has not
// defined yet; a silent run of pass 2 that the table is put back from leaves
// no trace, and the names defined before pass 1 stay so.
TEST(SymbolTable, LastDefinitionPass) {
    SymbolTable table;
    ASSERT_EQ(table.define_symbol("DEBUG", 1, SymbolType::constant, 0, 0), ErrorCode::ok);
    table.mark_predefined();
    ASSERT_EQ(table.define_symbol("far", 0x900, SymbolType::constant, 0, 0), ErrorCode::ok);
    ASSERT_EQ(table.define_symbol("v", 1, SymbolType::variable, 0, 0), ErrorCode::ok);
    const Symbol& debug = *table.find_symbol("DEBUG").node;
    const Symbol& far = *table.find_symbol("far").node;
    const Symbol& v = *table.find_symbol("v").node;
    EXPECT_EQ(debug.lastDefinitionPass, definedBeforePass1);
    EXPECT_EQ(far.lastDefinitionPass, 0);

    const std::vector<SymbolTable::Definition> afterPass1 = table.definitions();
    EXPECT_EQ(table.define_symbol("far", 0x900, SymbolType::constant, 0, 1), ErrorCode::ok);
    EXPECT_EQ(table.define_symbol("v", 2, SymbolType::variable, 0, 1), ErrorCode::ok);
    EXPECT_EQ(far.lastDefinitionPass, 1);
    EXPECT_EQ(v.lastDefinitionPass, 1);
    table.restore(afterPass1);
    EXPECT_EQ(far.lastDefinitionPass, 0);
    EXPECT_EQ(v.lastDefinitionPass, 0);
    EXPECT_EQ(v.value, 1);
    EXPECT_EQ(debug.lastDefinitionPass, definedBeforePass1);
}

TEST(SymbolTable, NewSymbolKeepsWhatTheDefinerPassed) {
    SymbolTable table;
    EXPECT_EQ(table.define_symbol("start", -5, SymbolType::constant, 0x05, 0), ErrorCode::ok);
    const FindResult result = table.find_symbol("start");
    ASSERT_EQ(result.outcome, FindOutcome::found);
    EXPECT_EQ(result.node->name, "start");
    EXPECT_EQ(result.node->value, -5);
    EXPECT_EQ(result.node->type, SymbolType::constant);
    EXPECT_EQ(result.node->flags, 0x05);
    EXPECT_EQ(result.node->macroBody, nullptr);
}

TEST(SymbolTable, ConstantRedefinedInPassOneKeepsFirstDefinition) {
    SymbolTable table;
    ASSERT_EQ(table.define_symbol("x", 1, SymbolType::constant, 0x50, 0), ErrorCode::ok);
    EXPECT_EQ(table.define_symbol("x", 2, SymbolType::constant, 0x05, 0), ErrorCode::redefinition);
    // Neither a variable assignment nor the same value is accepted for a constant.
    EXPECT_EQ(table.define_symbol("x", 3, SymbolType::variable, 0x50, 0), ErrorCode::redefinition);
    EXPECT_EQ(table.define_symbol("x", 1, SymbolType::constant, 0x50, 0), ErrorCode::redefinition);
    const Symbol& x = *table.find_symbol("x").node;
    EXPECT_EQ(x.value, 1);
    EXPECT_EQ(x.type, SymbolType::constant);
    EXPECT_EQ(x.flags, 0x50);
    EXPECT_EQ(table.size(), 1u);
}

TEST(SymbolTable, ConstantInPassTwoIsOnlyConfirmed) {
    SymbolTable table;
    ASSERT_EQ(table.define_symbol("label", 0x123, SymbolType::constant, 0x05, 0), ErrorCode::ok);
    EXPECT_EQ(table.define_symbol("label", 0x123, SymbolType::constant, 0x05, 1), ErrorCode::ok);
    EXPECT_EQ(table.define_symbol("label", 0x124, SymbolType::constant, 0x15, 1), ErrorCode::phaseError);
    const Symbol& label = *table.find_symbol("label").node;
    EXPECT_EQ(label.value, 0x123);
    EXPECT_EQ(label.flags, 0x05);
    EXPECT_EQ(label.type, SymbolType::constant);
    // A different type with the same value still only confirms.
    EXPECT_EQ(table.define_symbol("label", 0x123, SymbolType::variable, 0x50, 1), ErrorCode::ok);
    EXPECT_EQ(label.type, SymbolType::constant);
    EXPECT_EQ(label.flags, 0x05);
}

TEST(SymbolTable, VariableIsReassignedInBothPasses) {
    SymbolTable table;
    const int32_t values[] = {1, 2, -7, INT32_MIN};
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t value : values) {
            EXPECT_EQ(table.define_symbol("x", value, SymbolType::variable, 0x50, pass), ErrorCode::ok);
            EXPECT_EQ(table.find_symbol("x").node->value, value);
        }
    }
    EXPECT_EQ(table.size(), 1u);
    // A variable may also be replaced by a constant, which is then fixed.
    EXPECT_EQ(table.define_symbol("x", 9, SymbolType::constant, 0x50, 0), ErrorCode::ok);
    EXPECT_EQ(table.find_symbol("x").node->type, SymbolType::constant);
    EXPECT_EQ(table.define_symbol("x", 10, SymbolType::variable, 0x50, 0), ErrorCode::redefinition);
    EXPECT_EQ(table.find_symbol("x").node->value, 9);
}

TEST(SymbolTable, UndefinedSymbolBecomesConstantWithoutError) {
    SymbolTable table;
    table.lookup_symbol_value("later", false, 12);
    ASSERT_EQ(table.find_symbol("later").node->type, SymbolType::undefined);
    EXPECT_EQ(table.define_symbol("later", 0x40, SymbolType::constant, 0x05, 0), ErrorCode::ok);
    const Symbol& later = *table.find_symbol("later").node;
    EXPECT_EQ(later.type, SymbolType::constant);
    EXPECT_EQ(later.value, 0x40);
    EXPECT_EQ(later.flags, 0x05);
    EXPECT_EQ(table.define_symbol("later", 0x40, SymbolType::constant, 0x05, 0), ErrorCode::redefinition);
}

TEST(SymbolTable, DefinitionReplacesMacroButKeepsNameAndBody) {
    SymbolTable table;
    ASSERT_EQ(table.define_symbol("m\x01", 0, SymbolType::macro, 0, 0), ErrorCode::ok);
    Symbol& macro = *table.find_symbol("m\x01").node;
    macro.macroBody = std::make_shared<const MacroBody>(MacroBody{" nop\n", {}, {}});
    // "m\x02" collates equal to "m\x01", so it names the same symbol.
    EXPECT_EQ(table.define_symbol("m\x02", 7, SymbolType::constant, 0x50, 0), ErrorCode::ok);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(macro.name, "m\x01");
    EXPECT_EQ(macro.type, SymbolType::constant);
    EXPECT_EQ(macro.value, 7);
    EXPECT_EQ(macro.flags, 0x50);
    ASSERT_NE(macro.macroBody, nullptr);
    EXPECT_EQ(macro.macroBody->text, " nop\n");
}

TEST(SymbolTable, CaseMakesDifferentNames) {
    SymbolTable table;
    EXPECT_EQ(table.define_symbol("Loop", 1, SymbolType::constant, 0x05, 0), ErrorCode::ok);
    EXPECT_EQ(table.define_symbol("loop", 2, SymbolType::constant, 0x05, 0), ErrorCode::ok);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.find_symbol("Loop").node->value, 1);
    EXPECT_EQ(table.find_symbol("loop").node->value, 2);
}

TEST(LookupSymbolValue, UnknownNameInConditionalCountsAsZeroAndIsNotEntered) {
    SymbolTable table;
    table.define_symbol("known", 3, SymbolType::constant, 0x50, 0);
    const SymbolTable::Lookup lookup = table.lookup_symbol_value("DEBUG", true, 5);
    EXPECT_EQ(lookup.type, SymbolType::constant);
    EXPECT_EQ(lookup.value, 0);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_NE(table.find_symbol("DEBUG").outcome, FindOutcome::found);
    // A known name in a condition gives its real value.
    const SymbolTable::Lookup known = table.lookup_symbol_value("known", true, 5);
    EXPECT_EQ(known.type, SymbolType::constant);
    EXPECT_EQ(known.value, 3);
    // A later definition of the absent name is a normal first definition.
    EXPECT_EQ(table.define_symbol("DEBUG", 1, SymbolType::constant, 0x50, 0), ErrorCode::ok);
}

TEST(LookupSymbolValue, UnknownNameIsEnteredAsUndefinedWithItsLine) {
    struct Case {
        uint32_t line;
        int32_t value;  // the line, counted in 32 bits: past 32767 and 65535 it stays the line
    };
    const Case cases[] = {{1, 1}, {32767, 32767}, {32768, 32768}, {65535, 65535}, {70000, 70000}};
    for (const Case& c : cases) {
        SymbolTable table;
        const SymbolTable::Lookup lookup = table.lookup_symbol_value("fwd", false, c.line);
        EXPECT_EQ(lookup.type, SymbolType::undefined);
        EXPECT_EQ(lookup.value, c.value);
        const FindResult entered = table.find_symbol("fwd");
        ASSERT_EQ(entered.outcome, FindOutcome::found);
        EXPECT_EQ(entered.node->type, SymbolType::undefined);
        EXPECT_EQ(entered.node->value, c.value) << c.line;
        EXPECT_EQ(entered.node->flags, 0);
        EXPECT_EQ(entered.node->macroBody, nullptr);
    }
}

TEST(LookupSymbolValue, KnownNamesGiveTypeAndValueAndChangeNothing) {
    SymbolTable table;
    table.lookup_symbol_value("fwd", false, 12);
    // A second use keeps the line of the first.
    const SymbolTable::Lookup again = table.lookup_symbol_value("fwd", false, 30);
    EXPECT_EQ(again.type, SymbolType::undefined);
    EXPECT_EQ(again.value, 12);
    EXPECT_EQ(table.find_symbol("fwd").node->value, 12);

    table.define_symbol("v", -2, SymbolType::variable, 0x50, 0);
    table.define_symbol("mac", 0, SymbolType::macro, 0, 0);
    const SymbolTable::Lookup variable = table.lookup_symbol_value("v", false, 1);
    EXPECT_EQ(variable.type, SymbolType::variable);
    EXPECT_EQ(variable.value, -2);
    const SymbolTable::Lookup macro = table.lookup_symbol_value("mac", false, 1);
    EXPECT_EQ(macro.type, SymbolType::macro);
    EXPECT_EQ(macro.value, 0);
    EXPECT_EQ(table.size(), 3u);
}

TEST(SymbolTable, SymbolsStayInPlaceWhileTheTableGrows) {
    SymbolTable table;
    table.define_symbol("first", 11, SymbolType::constant, 0x05, 0);
    table.define_symbol("zlast", 22, SymbolType::variable, 0x50, 0);
    Symbol* first = table.find_symbol("first").node;
    const Symbol* last = table.find_symbol("zlast").node;
    const char* firstName = first->name.data();
    for (unsigned i = 0; i < 100000; ++i) {
        ASSERT_EQ(table.define_symbol(numbered_name(i), static_cast<int32_t>(i), SymbolType::constant, 0, 0),
                  ErrorCode::ok);
    }
    EXPECT_EQ(table.size(), 100002u);
    EXPECT_EQ(table.find_symbol("first").node, first);
    EXPECT_EQ(table.find_symbol("zlast").node, last);
    EXPECT_EQ(first->name.data(), firstName);
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(first->value, 11);
    EXPECT_EQ(last->value, 22);
    // A symbol changed through the reference is what a later search sees.
    first->value = 99;
    EXPECT_EQ(table.lookup_symbol_value("first", false, 1).value, 99);
}

// Names with control characters and long common starts, in an order worked
// out by hand from the weights: the end (0) before a control character (1)
// before a space (32) before a letter (48 and up) before a digit (100 and up).
TEST(SymbolTable, WalkOrdersControlCharactersAndLongCommonStarts) {
    using namespace std::string_literals;
    const std::vector<std::string> expected = {
        "ab"s,         "ab\x01"s,     "ab\x05x"s,    "ab "s,        "abA"s,
        "abcdefgh"s,   "abcdefgh\x02"s, "abcdefgh\x01y"s, "abcdefgh A"s, "abcdefghAb"s,
        "abcdefghA1"s, "abcdefgha"s,  "abcdefgh1"s,  "abcdefgh_"s,  "abcdefgi"s,
    };
    std::vector<std::string> entry = expected;
    std::shuffle(entry.begin(), entry.end(), std::mt19937(5));
    SymbolTable table;
    for (const std::string& name : entry) table.define_symbol(name, 0, SymbolType::constant, 0, 0);
    ASSERT_EQ(table.size(), expected.size());
    EXPECT_EQ(walked_names(table), expected);
}

// Names of "L" or "XLongCommonStart" followed by decimal digits. The first
// byte separates the two kinds (L before X); within a kind only digits and
// the end are compared, and digits weigh in ascending order with the end
// first, so the collation is the byte order and std::string's ordering gives
// the expected walk. The long start makes the first 8 positions equal.
std::vector<std::string> digit_names() {
    std::vector<std::string> names;
    for (unsigned number = 0; number < 30000; ++number) {
        names.push_back("L" + std::to_string(number));
        names.push_back("XLongCommonStart" + std::to_string(number * 7));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SymbolTable, WalkIsInCollationOrderForAnyEntryOrder) {
    std::vector<std::string> sorted = digit_names();
    std::vector<std::string> descending(sorted.rbegin(), sorted.rend());
    std::vector<std::string> scrambled = sorted;
    std::shuffle(scrambled.begin(), scrambled.end(), std::mt19937(48));

    for (const std::vector<std::string>* entry : {&sorted, &descending, &scrambled}) {
        SymbolTable table;
        for (const std::string& name : *entry) {
            ASSERT_EQ(table.define_symbol(name, static_cast<int32_t>(name.size()), SymbolType::constant, 0, 0),
                      ErrorCode::ok);
        }
        ASSERT_EQ(table.size(), sorted.size());
        EXPECT_TRUE(walked_names(table) == sorted);
        for (size_t i = 0; i < sorted.size(); i += 997) {
            const FindResult result = table.find_symbol(sorted[i]);
            ASSERT_EQ(result.outcome, FindOutcome::found);
            EXPECT_EQ(result.node->name, sorted[i]);
        }
    }
}

TEST(SymbolTable, NamesEnteredAfterAWalkJoinTheNextWalkInOrder) {
    const std::vector<std::string> sorted = digit_names();
    std::vector<std::string> scrambled = sorted;
    std::shuffle(scrambled.begin(), scrambled.end(), std::mt19937(11));
    SymbolTable table;
    // Enter the names in three rounds with a walk after each; a walk may also
    // change the symbols it visits.
    const size_t rounds[] = {scrambled.size() / 2, scrambled.size() / 2 + 1, scrambled.size()};
    size_t entered = 0;
    for (size_t end : rounds) {
        for (; entered < end; ++entered) table.define_symbol(scrambled[entered], 0, SymbolType::variable, 0, 0);
        std::vector<std::string> expected(scrambled.begin(), scrambled.begin() + static_cast<std::ptrdiff_t>(end));
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> names;
        table.walk_in_order([&](Symbol& symbol) {
            names.emplace_back(symbol.name);
            ++symbol.value;
        });
        EXPECT_TRUE(names == expected) << end;
    }
    EXPECT_TRUE(walked_names(table) == sorted) << "a walk with nothing new keeps the order";
    // The first half was walked three times, the one name of round 2 twice.
    EXPECT_EQ(table.find_symbol(scrambled[0]).node->value, 3);
    EXPECT_EQ(table.find_symbol(scrambled[scrambled.size() / 2]).node->value, 2);
    EXPECT_EQ(table.find_symbol(scrambled.back()).node->value, 1);
}

// Enough names to fill several of the blocks the symbols are kept in.
TEST(SymbolTable, ScanVisitsEverySymbolInEntryOrder) {
    std::vector<std::string> expected = {"zeta", "alpha", "mid"};
    for (unsigned i = 5000; i > 0; --i) expected.push_back(numbered_name(i));
    SymbolTable table;
    for (const std::string& name : expected) table.define_symbol(name, 0, SymbolType::constant, 0, 0);
    table.lookup_symbol_value("fwd", false, 4);
    expected.push_back("fwd");
    std::vector<std::string> names;
    table.for_each_symbol([&](const Symbol& symbol) { names.emplace_back(symbol.name); });
    EXPECT_TRUE(names == expected);
}

}  // namespace
}  // namespace tolva
