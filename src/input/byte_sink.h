#pragma once
// Where the bytes of a binary, S-record or Intel-hex include go: into target
// memory at the location counter, as a statement's bytes.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

class ByteSink {
  public:
    /// Places a byte at the location counter and moves past it.
    virtual void emit_byte(uint8_t byte) = 0;
    /// Passes over `count` addresses without storing there (wrapping, so the
    /// count may go back); the statement's bytes there are what memory holds.
    virtual void skip_bytes(uint16_t count) = 0;
    /// An error the placing met, to be reported once for the statement; ok for none.
    virtual ErrorCode deferred_error() const = 0;

  protected:
    ~ByteSink() = default;
};

}  // namespace tolva
