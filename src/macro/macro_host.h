#pragma once
// What the macro and conditional directives ask of the statement that runs
// them: the words of its line, its label, and the listing of the lines a
// definition reads.

#include <string>

#include "operand/tokens.h"

namespace tolva {

class MacroHost {
  public:
    /// The next word of the line, read as the statement loop reads a label or
    /// a mnemonic: names come back as identifiers, without a lookup.
    virtual Token next_word() = 0;
    /// The statement's label, which names the macro being defined; the
    /// statement keeps no label then.
    virtual std::string take_label() = 0;
    /// A macro's header line has been read: a library run notes where the macro is defined.
    virtual void macro_header_read() = 0;
    /// Whether the line just read came from an expansion, for its mark in the listing.
    virtual void note_line_source(bool fromExpansion) = 0;
    /// Lists the line just read when it is to be listed.
    virtual void list_line() = 0;

  protected:
    ~MacroHost() = default;
};

}  // namespace tolva
