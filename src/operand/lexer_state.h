#pragma once
// The lexer's position in the current line, shared with the parts that give
// up a line (diagnostics) or read its raw rest (macro calls).

#include <cstdint>

namespace tolva {

struct LexerState {
    /// An empty text: the line has been finished or given up.
    static constexpr const char* emptyText = "";

    /// Where the next character is read: in the line buffer, or `emptyText`.
    const char* scanPosition = emptyText;
    /// 0 while a line is read; 1 after its first end-of-line token; -1 after the input has ended.
    int8_t lineState = 0;

    /// Throws away the rest of the line, including both of its end-of-line tokens.
    void give_up_line() {
        scanPosition = emptyText;
        lineState = 0;
    }
};

}  // namespace tolva
