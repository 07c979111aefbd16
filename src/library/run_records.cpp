/*
 * Collects where names are defined and used, and what each source statement assembled to. A
 * definition keeps the first place seen across passes, while begin_pass drops the uses, so uses_of
 * answers for the latest pass only. A macro's place is saved when its header is read and consumed
 * by the next macro definition.
 */
#include "library/run_records.h"

#include <algorithm>

#include "input/input_stack.h"
#include "listing/diagnostics.h"
#include "statement_record.h"
#include "statement_state.h"

namespace tolva {

void RunRecords::defined(const Symbol& symbol) {
    // The repeated runs of pass 1 and pass 2 define the names again at the
    // same place; a name is defined at the start of its line.
    if (!definitions.contains(&symbol)) {
        const bool fromHeader = symbol.type == SymbolType::macro && macroHeader;
        definitions.emplace(&symbol, fromHeader ? *macroHeader : diagnostics.current_position(input.lineBuffer.data()));
    }
    // Reset even when the macro was already recorded, so that a repeated run leaves no old header
    // position for a later macro.
    if (symbol.type == SymbolType::macro) macroHeader.reset();
    if (forwarded != nullptr) forwarded->defined(symbol);
}

void RunRecords::macro_header_read() { macroHeader = diagnostics.current_position(input.lineBuffer.data()); }

void RunRecords::keep_use(const Symbol& symbol, const char* at) {
    uses[&symbol].push_back(diagnostics.current_position(at));
}

void RunRecords::statement_assembled(const StatementRecord& record) {
    if (!record.fromSource) return;
    KeptStatement statement;
    statement.file = input.innermost_file_level().name;
    statement.line = record.line;
    statement.address = record.address;
    // At most keptBytes bytes are copied while byteCount keeps the full count, so bytes may be
    // shorter than byteCount says.
    const size_t shown = std::min<size_t>(record.byteCount, StatementState::keptBytes);
    statement.bytes.assign(record.bytes, record.bytes + shown);
    statement.byteCount = record.byteCount;
    statement.clocks = record.cycles;
    const InputLevel& top = input.top();
    if (top.is_macro()) {
        statement.macro = top.name;
        statement.expansionNumber = top.macro().expansionNumber;
    }
    kept.push_back(std::move(statement));
}

std::optional<SourcePosition> RunRecords::definition_of(const Symbol& symbol) const {
    const auto found = definitions.find(&symbol);
    if (found == definitions.end()) return std::nullopt;
    return found->second;
}

const std::vector<SourcePosition>& RunRecords::uses_of(const Symbol& symbol) const {
    // Static, so that the reference returned for a name without uses stays valid after the call.
    static const std::vector<SourcePosition> none;
    const auto found = uses.find(&symbol);
    return found == uses.end() ? none : found->second;
}

}  // namespace tolva
