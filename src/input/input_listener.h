#pragma once
// What the reading of the input tells the parts above it: the listing marks
// each line delivered, the debug file records each source file opened.

#include <string_view>

namespace tolva {

class InputListener {
  public:
    /// A line has been delivered into the line buffer.
    virtual void line_delivered() = 0;
    /// A file level has been pushed for `name`, as messages show it, in a pass
    /// whose outputs count (not while pass 1 runs again).
    virtual void source_file_opened(std::string_view name) = 0;

  protected:
    ~InputListener() = default;
};

}  // namespace tolva
