#pragma once
// A reporter for a part of the assembler run on a context of its own: it
// takes every report and says nothing, as the handlers' results are their
// error codes. A test that keeps some reports overrides those.

#include <cstdint>
#include <string>
#include <string_view>

#include "reporter.h"

namespace tolva::testing {

class SilentReporter : public Reporter {
  public:
    virtual ~SilentReporter() = default;
    void report(ErrorCode) override {}
    void report(ErrorCode, std::string_view) override {}
    void report_text(std::string_view) override {}
    void report_read_error(std::string_view) override {}
    void set_subject(std::string) override {}
    void warn(Warning, std::string_view, const char*) override {}
    void warn_at(Warning, std::string_view, const LinePlace&) override {}
    LinePlace place_of_line(const char*) const override { return {}; }
    void point_at(TokenSpan) override {}
    bool keeps_positions() const override { return false; }
    SourcePosition current_position(const char*) const override { return {}; }
    void set_position(SourcePosition) override {}
    void explain_range(int32_t, int32_t, int32_t) override {}
    void explain_definition_error(std::string_view, ErrorCode) override {}
    void add_note_at_line(std::string) override {}
};

}  // namespace tolva::testing
