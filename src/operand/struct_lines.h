#pragma once
// The lines of a struct definition as the grammar's struct actions name them to the struct
// handlers (codegen/structs.h), which the statement layer binds behind `StructBuilder`.

#include <cstdint>

#include "tolva/error_code.h"

namespace tolva {

/// The header: "struct name", or "struct name,base".
enum class StructHeader : int8_t {
    withoutBase = 0,
    withBase = 1,
};

/// A named member by its kind; the value is its size code, added to the member's attribute.
enum class StructField : int8_t {
    label = 0,
    db = 1,
    dw = 2,
    ds = 3,  ///< the size comes from the operand
    dd = 4,
};

/// An unnamed line that moves the offset.
enum class StructSpace : int8_t {
    alignEven = 0,  ///< align
    alignTo = 1,    ///< align n
    gap = 2,        ///< ds n
};

/// Builds the struct being defined from its lines, as the parser reduces them; the operands of a
/// line are on the value stack. Each returns `ErrorCode::ok` or the error to report.
class StructBuilder {
  public:
    virtual ErrorCode begin(StructHeader header) = 0;
    virtual ErrorCode field(StructField field) = 0;
    virtual ErrorCode space(StructSpace space) = 0;

  protected:
    ~StructBuilder() = default;
};

}  // namespace tolva
