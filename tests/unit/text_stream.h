#pragma once
// An output stream that keeps what is written to it, for the parts of the
// assembler that tests run on a context of their own.

#include <string>
#include <string_view>

#include "tolva/platform.h"

namespace tolva::testing {

class TextStream final : public OutputStream {
  public:
    void write(std::string_view bytes) override { text.append(bytes); }
    bool flush() override { return true; }
    bool close() override { return true; }
    std::string text;
};

}  // namespace tolva::testing
