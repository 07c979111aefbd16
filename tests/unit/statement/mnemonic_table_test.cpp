// Tests of the mnemonic table: the search (exact and case-insensitive), the
// synonyms, and what holds for whole groups of rows. What each row does is
// tested through the statements it assembles.

#include "statement/mnemonic_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../test_support.h"
#include "statement/word_lookup.h"

namespace tolva {
namespace {

const WordClassifier& mcs48 = word_table(InstructionSet::mcs48);
const WordClassifier& upi = word_table(InstructionSet::upi);

std::string upper_case(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // toupper is undefined for a negative char, so the byte is made unsigned first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// The row named `name`, found by a plain scan so that the search is not used to test itself.
const MnemonicEntry& row(std::string_view name) {
    // The result is the element itself and not a copy, so callers can compare its address with
    // what the lookup gives. Only mnemonicTable is searched, so jobf and jnibf are out of reach.
    for (const MnemonicEntry& entry : mnemonicTable) {
        if (entry.name == name) {
            return entry;
        }
    }
    // The failure is recorded without leaving the function, since the ASSERT macros cannot be used
    // where a value is returned; the assignment row lets the caller go on.
    ADD_FAILURE() << "no row named " << name;
    return assignmentEntry;
}

bool same_fields(const MnemonicEntry& a, const MnemonicEntry& b) {
    return a.operandClass == b.operandClass && a.labelRule == b.labelRule && a.conditional == b.conditional &&
           a.instruction == b.instruction && a.handler == b.handler && a.argument == b.argument;
}

// Each row is a word of some chip, and found wherever it is a word in either mode.
TEST(MnemonicLookup, FindsEveryRowByItsNameInEitherMode) {
    for (const MnemonicEntry& entry : mnemonicTable) {
        int found = 0;
        for (const InstructionSet set : {InstructionSet::mcs48, InstructionSet::upi, InstructionSet::cmos,
                                         InstructionSet::i8021, InstructionSet::i8022}) {
            const WordClassifier& table = word_table(set);
            if (mnemonic_lookup(entry.name, false, table) == nullptr) continue;
            ++found;
            EXPECT_EQ(mnemonic_lookup(entry.name, false, table), &entry) << entry.name;
            EXPECT_EQ(mnemonic_lookup(entry.name, true, table), &entry) << entry.name;
            EXPECT_EQ(mnemonic_lookup(upper_case(entry.name), true, table), &entry) << entry.name;
        }
        EXPECT_GT(found, 0) << entry.name;
    }
}

TEST(MnemonicLookup, UpperCaseNeedsIgnoreCase) {
    EXPECT_EQ(mnemonic_lookup("MOV", false, mcs48), nullptr);
    EXPECT_EQ(mnemonic_lookup("Mov", false, mcs48), nullptr);
    EXPECT_EQ(mnemonic_lookup("MOV", true, mcs48), &row("mov"));
    EXPECT_EQ(mnemonic_lookup("mOvP3", true, mcs48), &row("movp3"));
    EXPECT_EQ(mnemonic_lookup("XrL", true, mcs48), &row("xrl"));
}

const WordClassifier& cmos = word_table(InstructionSet::cmos);
const WordClassifier& i8021 = word_table(InstructionSet::i8021);
const WordClassifier& i8022 = word_table(InstructionSet::i8022);

template <typename Item, size_t size>
bool among(const Item (&items)[size], const Item& item) {
    return std::find(std::begin(items), std::end(items), item) != std::end(items);
}

// Every keyword is found as its token, but for those of some chips alone: the
// data bus buffer's words on the UPI chips, port 0 on the 8021 and 8022, the
// analog inputs on the 8022. To other chips' programs they are names. The words
// that are both keywords and mnemonics (the data and struct words) carry both meanings.
TEST(MnemonicLookup, WordMeaningCombinesKeywordsAndMnemonics) {
    const Token upiOnly[] = {token::keywordDbb, token::keywordDma, token::keywordFlags, token::keywordSts};
    const Token analogOnly[] = {token::keywordAn0, token::keywordAn1};
    for (size_t i = 0; i < keywordCount; ++i) {
        const Token keyword = static_cast<Token>(token::firstKeyword + i);
        const std::string_view name = tokenNames[static_cast<size_t>(keyword)];
        const bool onlyUpi = among(upiOnly, keyword);
        const bool onlyAnalog = among(analogOnly, keyword);
        const bool port0 = keyword == token::keywordP0;
        const bool common = !onlyUpi && !onlyAnalog && !port0;
        EXPECT_EQ(word_meaning(name, false, mcs48).keyword, common ? keyword : 0) << name;
        EXPECT_EQ(word_meaning(upper_case(name), true, mcs48).keyword, common ? keyword : 0) << name;
        EXPECT_EQ(word_meaning(name, false, cmos).keyword, common ? keyword : 0) << name;
        EXPECT_EQ(word_meaning(name, false, upi).keyword, common || onlyUpi ? keyword : 0) << name;
        EXPECT_EQ(word_meaning(upper_case(name), true, upi).keyword, common || onlyUpi ? keyword : 0) << name;
        EXPECT_EQ(word_meaning(upper_case(name), false, upi).keyword, 0) << name;
        EXPECT_EQ(word_meaning(name, false, i8021).keyword, common || port0 ? keyword : 0) << name;
        EXPECT_EQ(word_meaning(name, false, i8022).keyword, common || port0 || onlyAnalog ? keyword : 0) << name;
    }
    EXPECT_EQ(word_meaning("db", false, mcs48).keyword, token::keywordDb);
    EXPECT_EQ(word_meaning("db", false, mcs48).mnemonic, &row("db"));
    EXPECT_EQ(word_meaning("mov", false, mcs48).keyword, 0);
    EXPECT_EQ(word_meaning("a", false, mcs48).mnemonic, nullptr);
    EXPECT_EQ(word_meaning("label1", true, mcs48).keyword, 0);
    EXPECT_EQ(word_meaning("label1", true, mcs48).mnemonic, nullptr);
}

// Each chip's mnemonics are those of its instructions; the others are names to
// its programs. `out`, which writes the ports as `outl` does, is a word of every chip.
TEST(MnemonicLookup, EachInstructionSetHasItsOwnMnemonics) {
    const std::vector<std::string_view> jbN = {"jb0", "jb1", "jb2", "jb3", "jb4", "jb5", "jb6", "jb7"};
    const auto with_jbN = [&jbN](std::vector<std::string_view> names) {
        names.insert(names.end(), jbN.begin(), jbN.end());
        return names;
    };
    const struct {
        const WordClassifier* table;
        std::string_view chip;
        std::vector<std::string_view> lacking;
    } sets[] = {
        {&mcs48, "8048", {"jobf", "jnibf", "rad", "reti", "idl"}},
        {&cmos, "80C48", {"jobf", "jnibf", "rad", "reti"}},
        {&upi, "8042", {"ins", "movx", "jni", "ent0", "rad", "reti", "idl"}},
        {&i8021, "8021", with_jbN({"en", "enable", "dis", "disable", "retr", "jni", "sel", "jf0", "jf1", "movx", "ins",
                                  "movd", "anld", "orld", "movp3", "ent0", "jt0", "jnt0", "jobf", "jnibf", "rad",
                                  "reti", "idl"})},
        {&i8022, "8022", with_jbN({"retr", "jf0", "jf1", "movx", "ins", "movd", "anld", "orld", "movp3", "ent0",
                                  "jobf", "jnibf", "idl"})},
    };
    for (const auto& set : sets) {
        for (const MnemonicEntry& entry : mnemonicTable) {
            const bool lacking = std::ranges::find(set.lacking, entry.name) != set.lacking.end();
            EXPECT_EQ(mnemonic_lookup(entry.name, false, *set.table), lacking ? nullptr : &entry)
                << set.chip << ": " << entry.name;
            EXPECT_EQ(mnemonic_lookup(upper_case(entry.name), true, *set.table), lacking ? nullptr : &entry)
                << set.chip << ": " << entry.name;
        }
    }
    const MnemonicEntry* jobf = mnemonic_lookup("jobf", false, upi);
    const MnemonicEntry* jnibf = mnemonic_lookup("JNIBF", true, upi);
    ASSERT_NE(jobf, nullptr);
    ASSERT_NE(jnibf, nullptr);
    const MnemonicEntry& jnz = row("jnz");
    using namespace instruction_forms;
    EXPECT_TRUE(same_fields(*jobf, {"jobf", jnz.operandClass, jnz.labelRule, 0, "jobf", bound<encode_short_jump>,
                                    conditional_jump::jobf}));
    EXPECT_TRUE(same_fields(*jnibf, {"jnibf", jnz.operandClass, jnz.labelRule, 0, "jnibf", bound<encode_short_jump>,
                                     conditional_jump::jnibf}));
}

TEST(MnemonicLookup, NamesThatAreNotRowsAreNotFound) {
    // Prefixes and extensions of rows, texts that differ from a row only inside (same
    // length, first and last byte) or only in a byte that is not a letter, operand keywords.
    const std::string_view words[] = {
        "mo", "movpx", "jb8", "movp4", "m", "", "aaa", "ab", "adcx", "xrlz", "z", "zzz", "mxv", "jnx0",
        "a", "r0", "bus", "mov ", " mov", "mov.", std::string_view("mov\0", 4), "=", "jb", "j",
    };
    // Both modes are tried, since folding case could let a near miss through that exact comparison
    // refuses. The view of mov with length 4 includes the NUL byte, so a search that stopped there
    // would wrongly find mov.
    for (const std::string_view word : words) {
        EXPECT_EQ(mnemonic_lookup(word, false, mcs48), nullptr) << '"' << word << '"';
        EXPECT_EQ(mnemonic_lookup(word, true, mcs48), nullptr) << '"' << word << '"';
    }
    // Only "A" to "Z" fold: bytes that a bitwise fold (setting 0x20) would turn into the
    // digits of "jb0", "movp3" and "ent0" do not match them.
    for (const std::string_view word : {"jb\x10", "movp\x13", "ENT\x10"}) {
        // With such a fold 10 would become 30, the digit 0, and 13 would become 33, the digit 3
        // (all hexadecimal).
        EXPECT_EQ(mnemonic_lookup(word, true, mcs48), nullptr) << word;
    }
}

TEST(MnemonicTable, AssignmentRowIsSetWithoutAName) {
    EXPECT_TRUE(same_fields(assignmentEntry, row("set")));
    // The assignment row has an empty name, and an empty word must not turn into an assignment in
    // either mode.
    EXPECT_EQ(mnemonic_lookup(assignmentEntry.name, false, mcs48), nullptr);
    EXPECT_EQ(mnemonic_lookup(assignmentEntry.name, true, mcs48), nullptr);
}

TEST(MnemonicTable, SynonymsMatchTheirPartnersInEveryFieldButTheName) {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"adc", "addc"}, {"and", "anl"},     {"or", "orl"},   {"xor", "xrl"},    {"ex", "xch"},
        {"exd", "xchd"}, {"disable", "dis"}, {"enable", "en"}, {"start", "strt"}, {"ld", "mov"},
    };
    // A synonym has a row of its own, so changing a field of one row means changing its partner as
    // well.
    for (const auto& [synonym, partner] : pairs) {
        EXPECT_TRUE(same_fields(row(synonym), row(partner))) << synonym << " / " << partner;
    }
    // Neighbours that are not synonyms differ: the comparison above is not vacuous.
    EXPECT_FALSE(same_fields(row("add"), row("addc")));
    EXPECT_FALSE(same_fields(row("en"), row("dis")));
    EXPECT_FALSE(same_fields(row("mov"), row("movx")));
}

// Instructions, and only they, name an instruction of the family; their handlers are the encoders.
TEST(MnemonicTable, OnlyInstructionsNameAnInstruction) {
    const Handler encoders[] = {
        bound<encode_implied>, bound<encode_return>,  bound<encode_nop>,  bound<encode_alu>, bound<encode_short_jump>,
        bound<encode_call>,    bound<encode_jmp>,     bound<encode_clr_cpl>, bound<encode_en_dis>, bound<encode_xchd>,
        bound<encode_in_out>,  bound<encode_inc_dec>, bound<encode_mov>,  bound<encode_sel>, bound<encode_strt>};
    for (const MnemonicEntry& entry : mnemonicTable) {
        bool encoded = false;
        for (const Handler encoder : encoders) {
            encoded = encoded || entry.handler == encoder;
        }
        EXPECT_EQ(!entry.instruction.empty(), encoded) << entry.name;
    }
}

TEST(MnemonicTable, OnlyTheConditionalDirectivesRunWhileSkipping) {
    // The names are joined in table order with a space after each, so the expected text fixes the
    // order as well as the set: a new conditional row has to be put in at its place.
    std::string conditional;
    for (const MnemonicEntry& entry : mnemonicTable) {
        if (entry.conditional != 0) {
            conditional += std::string(entry.name) + " ";
        }
    }
    EXPECT_EQ(conditional, "else elseif endif if ifdef ifndef ");
}

TEST(MnemonicTable, OnlyTheWordsAddedLaterAreNotReserved) {
    std::string free;
    for (const MnemonicEntry& entry : mnemonicTable) {
        if (!entry.reserved) free += std::string(entry.name) + " ";
    }
    EXPECT_EQ(free, "assert cpu elseif endr error ifdef ifndef irp irpc message rept warning ");
}

TEST(MnemonicTable, OnlyMacroIfdefIrpIrpcAndCpuLeaveTheirOperandsUnparsed) {
    for (const MnemonicEntry& entry : mnemonicTable) {
        if (entry.name == "macro" || entry.name == "ifdef" || entry.name == "ifndef" || entry.name == "irp" ||
            entry.name == "irpc" || entry.name == "cpu") {
            EXPECT_EQ(entry.operandClass, 0);
        } else {
            EXPECT_GE(entry.operandClass, token::structClass) << entry.name;
            EXPECT_LE(entry.operandClass, token::xchd) << entry.name;
        }
    }
}

TEST(MnemonicTable, EndmAndLocalAsStatementsAreRefused) {
    for (const std::string_view name : {"endm", "local"}) ASSERT_NE(mnemonic_lookup(name, false, mcs48), nullptr) << name;
    MemoryPlatform platform;
    platform.add_file("prog.a48", " endm\n local\n");
    const AssemblyResult result = testing::assemble_program(platform, {});
    EXPECT_EQ(testing::errors_of(result),
              (std::vector<testing::ErrorAt>{{ErrorCode::outsideMacro, 0, 1}, {ErrorCode::outsideMacro, 0, 2}}));
}

}  // namespace
}  // namespace tolva
