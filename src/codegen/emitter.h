#pragma once
// Placing the bytes of a statement at the location counter.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

struct Location;
class MemoryImage;
struct PassState;
struct StatementState;

/// Writes the statement's bytes into the memory image and keeps its first ones
/// for the listing.
class Emitter {
  public:
    Emitter(MemoryImage& image, const Location& location, StatementState& statement, const PassState& pass)
        : image(image), location(location), statement(statement), pass(pass) {}

    /// Places the low 8 bits of `value` at the statement's next address and
    /// returns the statement's deferred error (`ok`, `overwriting` in pass 1, or
    /// `outsideMemory` for a byte at or past a non-zero memory limit). In the
    /// bss segment only the count advances.
    ErrorCode emit_byte(uint32_t value);

    /// Passes over `count` addresses of the statement without storing there; the
    /// statement's bytes at them are what memory holds already.
    void skip_bytes(uint16_t count);

    /// Emits the low 16 bits, high byte first.
    ErrorCode emit_word(uint32_t value);

    /// Emits all 32 bits as two words, the high word first.
    ErrorCode emit_long(uint32_t value);

    /// The statement's deferred error so far.
    ErrorCode deferred_error() const;

  private:
    MemoryImage& image;
    const Location& location;
    StatementState& statement;
    const PassState& pass;
};

}  // namespace tolva
