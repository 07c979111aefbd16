#pragma once
// The one holder of the listing's stream. The run opens it on a file it
// created or on the console's messages; the listing's own functions write
// through it, and everything else hands its lines to those functions.

#include <memory>
#include <string_view>

#include "listing/message_printer.h"
#include "tolva/platform.h"

namespace tolva {

class ListingWriter {
  public:
    /// The listing goes into a file, which the writer keeps until it is closed.
    void open_file(std::unique_ptr<OutputStream> created) {
        file = std::move(created);
        stream = file.get();
    }
    /// The listing goes to the console among the run's messages.
    void open_on_console(MessagePrinter& messages) {
        file.reset();
        stream = &messages.stream_for_listing();
    }

    /// Nothing happens while no listing is open.
    void write(std::string_view text) {
        if (stream != nullptr) stream->write(text);
    }

    /// The listing is a file: diagnostics and summaries are copied into it.
    bool is_file() const { return file != nullptr; }
    /// The listing shares the console with the messages.
    bool is_on_console() const { return stream != nullptr && file == nullptr; }

    /// Closes a listing file; false when a write on the way failed.
    bool close_file() {
        const bool written = file->close();
        file.reset();
        stream = nullptr;
        return written;
    }

  private:
    OutputStream* stream = nullptr;
    std::unique_ptr<OutputStream> file;
};

}  // namespace tolva
