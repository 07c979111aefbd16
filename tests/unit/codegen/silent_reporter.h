#pragma once
// A reporter for code generation run on a context of its own: it takes every
// report and says nothing, as the handlers' results are their error codes.

#include <cstdint>
#include <string>
#include <string_view>

#include "reporter.h"

namespace tolva::testing {

class SilentReporter final : public Reporter {
  public:
    void report(ErrorCode) override {}
    void report(ErrorCode, std::string_view) override {}
    void report_text(std::string_view) override {}
    void report_read_error(std::string_view) override {}
    void set_subject(std::string) override {}
    void point_at(TokenSpan) override {}
    bool keeps_positions() const override { return false; }
    void explain_range(int32_t, int32_t, int32_t) override {}
    void explain_definition_error(std::string_view, ErrorCode) override {}
    void add_note_at_line(std::string) override {}
    void warn(Warning, std::string_view, const char*) override {}
};

}  // namespace tolva::testing
