#pragma once
// The one printer of a run's messages on the console: the banner, the pass
// summaries, the classic form of the diagnostics and what the run says of
// its files. A listing on the console is written among them, into the same
// stream, which the printer hands to the listing's writer.

#include <string>
#include <string_view>

#include "tolva/platform.h"

namespace tolva {

class MessagePrinter {
  public:
    explicit MessagePrinter(OutputStream& messages) : messages(messages) {}

    void print(std::string_view text) { messages.write(text); }
    /// "Can't create output file NAME."
    void cannot_create(std::string_view name) { print_about_file("Can't create output file ", name); }
    /// "Error writing output file NAME."
    void error_writing(std::string_view name) { print_about_file("Error writing output file ", name); }

    /// Writes out what was printed so far; false when the stream could not take it.
    bool flush() { return messages.flush(); }

    /// The stream a listing on the console shares with the messages.
    OutputStream& stream_for_listing() { return messages; }

  private:
    void print_about_file(std::string_view text, std::string_view name) {
        std::string line(text);
        line.append(name).append(".\n");
        messages.write(line);
    }

    OutputStream& messages;
};

}  // namespace tolva
