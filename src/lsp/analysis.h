#pragma once
// One assembly of a program in the editor, and what the features ask of it:
// the text of every file it read and the names at a place.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/documents.h"
#include "lsp/settings.h"
#include "tolva/assembler.h"

namespace tolva::lsp {

/// A stretch of one line of a file: lines and characters from 0, `end` past the last byte.
struct TextRange {
    std::string file;
    uint32_t line = 0;
    uint32_t start = 0;
    uint32_t end = 0;

    auto operator<=>(const TextRange&) const = default;
};

class Analysis {
  public:
    /// Assembles `mainFile` with the open buffers standing for their files.
    Analysis(const std::string& mainFile, const ProjectSettings& settings, const Documents& documents,
             Platform& host);

    const std::string& main_file() const { return mainFile; }
    /// The run's results, every file name in them absolute.
    const AssemblyResult& result() const { return assembled; }
    /// The settings the run could not apply.
    const std::vector<std::string>& refused_settings() const { return refused; }
    /// Whether the run read the file (the main source included).
    bool reads(const std::string& path) const;
    /// The text of a file the run read, as it read it; empty for another.
    std::string_view text_of(const std::string& path) const;
    std::string_view line_text(const std::string& path, uint32_t line) const;
    /// The chip named by "--cpu" or the settings, for completion.
    const std::string& cpu_name() const { return cpuName; }

    /// The symbol of that name, or null.
    const SymbolRecord* symbol_named(std::string_view name) const;
    /// The name that covers a position of a file (line and character from 0), and its range.
    std::optional<TextRange> word_at(const std::string& path, TextPosition position) const;
    /// Where a symbol is defined, the name itself; none for a name defined before the source.
    std::optional<TextRange> definition_of(const SymbolRecord& symbol) const;
    /// The definition and every use of a symbol, in file and line order, each once.
    std::vector<TextRange> occurrences_of(const SymbolRecord& symbol) const;
    /// The statements of pass 2 that came from that line of a file itself.
    std::vector<const StatementLine*> statements_at(const std::string& path, uint32_t line) const;

  private:
    void make_names_absolute();
    void keep_texts(const Documents& documents, Platform& host);
    /// The name as a whole word in a line of a file, at `hint` (0-based) or else anywhere in it.
    std::optional<TextRange> find_name(const std::string& path, uint32_t line, std::string_view name,
                                       uint32_t hint) const;
    void add_macro_calls(const SymbolRecord& symbol, std::vector<TextRange>& found) const;

    std::string mainFile;
    std::string cpuName;
    std::vector<std::string> refused;
    AssemblyResult assembled;
    /// A file's text with where each of its lines starts, for looking lines up at once.
    struct FileText {
        std::string text;
        std::vector<size_t> lineStarts;
    };
    std::map<std::string, FileText> texts;
    std::map<std::string, size_t, std::less<>> symbolIndex;
};

/// Whether a byte continues a name: a letter, a digit, "_", "." or "?".
bool is_name_byte(char c);

/// The operation word of a source line (the word after the label, if any), in
/// lower case, with its start; empty for a line without one.
struct OperationWord {
    std::string word;
    uint32_t start = 0;
};
OperationWord operation_word(std::string_view line);

}  // namespace tolva::lsp
