#pragma once
// The GNU form of a diagnostic on standard error,
// "file:line:column: kind: text", which editors and build tools read, and
// after it a note for each macro call the line came from and each note of
// the diagnostic.

#include "tolva/diagnostic.h"

namespace tolva {

class OutputStream;

class GnuMessages {
  public:
    explicit GnuMessages(OutputStream& errorStream) : errorStream(errorStream) {}

    void print(const Diagnostic& diagnostic);

  private:
    void write_line(const SourcePosition& position, std::string_view kind, std::string_view text);

    OutputStream& errorStream;
};

}  // namespace tolva
