#pragma once
// What a library run keeps beyond the command line's outputs: where each
// name was defined and used, and the statements of pass 2. The command line
// keeps none of it; `Assembly::records` is null then.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "symbols/run_recorder.h"
#include "symbols/symbol_table.h"
#include "tolva/source_span.h"

namespace tolva {

struct InputStack;
class Diagnostics;

/// A statement of pass 2, as the line map keeps it.
struct KeptStatement {
    std::string file;
    uint32_t line = 0;
    uint16_t address = 0;
    std::vector<uint8_t> bytes;
    uint16_t byteCount = 0;
    uint16_t clocks = 0;
    std::string macro;  ///< empty for a line of a file
    uint16_t expansionNumber = 0;
};

class RunRecords final : public RunRecorder {
  public:
    RunRecords(const Diagnostics& diagnostics, const InputStack& input, bool keepsUses)
        : diagnostics(diagnostics), input(input), keepsUses(keepsUses) {}

    void forward_to(DefinitionListener* next) override { forwarded = next; }
    void defined(const Symbol& symbol) override;
    void macro_header_read() override;
    void used(const Symbol& symbol, const char* at) override {
        if (keepsUses) keep_use(symbol, at);
    }
    void begin_pass() override { uses.clear(); }
    void statement_assembled(const StatementRecord& record) override;

    /// Where the symbol was first defined, if it was.
    std::optional<SourcePosition> definition_of(const Symbol& symbol) const;
    const std::vector<SourcePosition>& uses_of(const Symbol& symbol) const;
    std::vector<KeptStatement>& statements() { return kept; }

  private:
    void keep_use(const Symbol& symbol, const char* at);

    const Diagnostics& diagnostics;
    const InputStack& input;
    const bool keepsUses;
    DefinitionListener* forwarded = nullptr;
    std::optional<SourcePosition> macroHeader;
    std::unordered_map<const Symbol*, SourcePosition> definitions;
    std::unordered_map<const Symbol*, std::vector<SourcePosition>> uses;
    std::vector<KeptStatement> kept;
};

}  // namespace tolva
