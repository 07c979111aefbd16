#pragma once
// The words of a test file's line: names and numbers, a quoted text, and
// the signs = == != < <= > >= & , [ ] and .. each as a word of its own.
// `#` outside a quoted text starts a comment.

#include <optional>
#include <string>
#include <vector>

namespace tolva::firmware_tests {

struct LineWords {
    std::vector<std::string> words;  ///< a quoted text keeps its opening quote: "\"name"
    std::string text;                ///< the line without its comment, trimmed
    std::optional<std::string> error;
};

LineWords split_line(const std::string& line);

/// Whether the word is a quoted text, and the text without its quote.
bool is_quoted(const std::string& word);
std::string unquoted(const std::string& word);

}  // namespace tolva::firmware_tests
