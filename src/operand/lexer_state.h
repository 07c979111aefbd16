#pragma once
// The lexer's state: what it reads from, its position in the current line,
// shared with the parts that give up a line (diagnostics) or read its raw rest
// (macro calls), and what it knows of the tokens it returned last.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operand/line_reader.h"
#include "operand/tokens.h"
#include "operand/word_classifier.h"
#include "token_span.h"

namespace tolva {

struct AssemblerOptions;

struct LexerState {
    /// What the lexer reads, handed in once by the run: the line buffer, where its next line comes
    /// from, and the options (names compared ignoring case with "-i").
    void read_from(const std::vector<char>& buffer, LineReader& reader, const AssemblerOptions& runOptions) {
        lineBuffer = &buffer;
        lines = &reader;
        options = &runOptions;
    }
    const std::vector<char>* lineBuffer = nullptr;
    LineReader* lines = nullptr;
    const AssemblerOptions* options = nullptr;
    /// The keywords and mnemonics of the run's instruction set, handed in by the statement layer.
    const WordClassifier* words = nullptr;

    /// An empty text: the line has been finished or given up.
    static constexpr const char* emptyText = "";

    /// Where the next character is read: in the line buffer, or `emptyText`.
    const char* scanPosition = emptyText;
    /// 0 while a line is read; 1 after its first end-of-line token; -1 after the input has ended.
    int8_t lineState = 0;
    /// The token returned last; it decides whether "%" is an operator or a binary number.
    Token previousToken = 0;
    /// Where the token returned last starts in the line buffer, and its length;
    /// the start is null when the token ended the line (or gave it up).
    const char* tokenStart = nullptr;
    size_t tokenLength = 0;
    /// The text of the last name (up to a whole line) or string (at most
    /// 250 characters), in the line buffer: valid until the next line is read.
    std::string_view tokenText;
    /// The text of a string that doubles its quote, with one quote for each pair;
    /// `tokenText` shows it.
    std::string unquotedText;
    /// The mnemonic table row that the last name would be at the start of a
    /// statement, or null: the word lookup that finds keywords finds it too.
    const MnemonicEntry* tokenMnemonic = nullptr;
    /// The last name began at the first character of the line.
    bool tokenAtLineStart = false;
    /// The value of the last number, modulo 2^32.
    int32_t numberValue = 0;
    /// For the last `badCharacter`: the radix of the suffix of a numeral with a digit outside it (the
    /// numeral is the token's span), or 0 for any other bad character.
    uint8_t badNumeralRadix = 0;

    /// The name returned last stands for `meaning` (its value's token), which
    /// decides what a "%" after it is.
    void name_read_as(Token meaning) { previousToken = meaning; }

    /// The span of the token returned last; none for a token that ended the line.
    TokenSpan token_span() const { return {tokenStart, tokenLength}; }

    /// Keeps the first `length` characters of the name just read at
    /// statement level; the rest of it is read again as the next token.
    void shorten_name(size_t length) {
        tokenText = tokenText.substr(0, length);
        scanPosition = tokenText.data() + length;
        tokenLength = length;
    }

    /// Passes over the rest of the line: the state is as after its first
    /// end-of-line token, so the second one comes next.
    void pass_over_line() {
        scanPosition = emptyText;
        tokenStart = nullptr;
        lineState = 1;
    }

    /// Throws away the rest of the line, including both of its end-of-line tokens.
    void give_up_line() {
        scanPosition = emptyText;
        tokenStart = nullptr;
        lineState = 0;
    }

    /// While the body of a struct definition is parsed, its names are pushed
    /// as texts and its lines end in newline2.
    bool in_struct_body() const { return structBodyMode_; }
    /// A `struct` statement starts its body.
    void enter_struct_body() { structBodyMode_ = true; }
    /// "end struct", an error in the definition, or the start of a pass ends it.
    void leave_struct_body() { structBodyMode_ = false; }

    /// A pass starts reading its first line, outside any struct body.
    void begin_pass() {
        lineState = 0;
        leave_struct_body();
    }

private:
    bool structBodyMode_ = false;
};

}  // namespace tolva
