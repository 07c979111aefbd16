#pragma once
// The classic form of a diagnostic: the echo of the line, then
// "file",line (macro) : text. on standard output and in the listing file.
// With "--error-format=gnu" standard error has the diagnostics, and the
// classic form goes into the listing file alone.

#include "tolva/diagnostic.h"

namespace tolva {

struct AssemblerOptions;
struct ListingState;
class MessagePrinter;

class ClassicMessages {
  public:
    ClassicMessages(MessagePrinter& console, ListingState& listing, const AssemblerOptions& options)
        : console(console), listing(listing), options(options) {}

    void print(const Diagnostic& diagnostic);

  private:
    void write_line(std::string_view line, bool toConsole, bool toListing);

    MessagePrinter& console;
    ListingState& listing;
    const AssemblerOptions& options;
};

}  // namespace tolva
