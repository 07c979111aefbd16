#pragma once
// What a run tells the keeper of a library client's records as it goes: the
// definitions and uses of names, the macro headers read and the statements
// of pass 2. The command line keeps no records and has no recorder.

#include "statement_record.h"
#include "symbols/symbol_table.h"

namespace tolva {

class RunRecorder : public DefinitionListener {
  public:
    /// Passes each definition on to `next` (none when null) after noting it.
    virtual void forward_to(DefinitionListener* next) = 0;
    /// A pass starts, or pass 1 runs again: the uses of the one before are forgotten.
    virtual void begin_pass() = 0;
    /// The line read is a macro's header: the macro, entered at its `endm`, is defined here.
    virtual void macro_header_read() = 0;
    /// A use of the name in an operand, at `at` in the line.
    virtual void used(const Symbol& symbol, const char* at) = 0;
    /// The statement just assembled, in pass 2.
    virtual void statement_assembled(const StatementRecord& record) = 0;

  protected:
    ~RunRecorder() = default;
};

}  // namespace tolva
