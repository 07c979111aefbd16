#include "codegen/structs.h"

#include <array>
#include <optional>
#include <utility>

#include "codegen/range_error.h"
#include "operand/lexer_state.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "reporter.h"
#include "symbols/symbol_table.h"

namespace tolva {

namespace {

/// Attribute byte of the struct's name; a member adds its size code to it.
constexpr uint8_t structAttribute = 0x40;

/// Sizes of the members by size code, the value of their StructField (label,
/// db, dw, ds, dd); a `ds` member's size comes from its operand.
constexpr std::array<uint16_t, 5> fieldSizes = {0, 1, 2, 0, 4};

/// The smallest alignment and the smallest gap or `ds` size.
constexpr int16_t smallestAlignment = 2;
constexpr int16_t smallestSize = 1;

/// An offset as a symbol value: its 16 bits read as a signed number and widened.
int32_t offset_value(uint16_t offset) { return static_cast<int16_t>(offset); }

/// Ends the definition after an error, so that the lines up to "end struct"
/// are read as ordinary statements.
ErrorCode give_up(StructContext& context, ErrorCode code) {
    context.lexer.leave_struct_body();
    return code;
}

/// Takes the low 16 bits of the top entry, a base, size or alignment.
/// Undefined gives `undefinedLabel`; an entry of another kind (only input
/// that is not a struct definition brings one here) gives `syntaxError` and
/// is left in place.
ErrorCode pop_number(ValueStack& values, uint16_t& low16) {
    if (values.empty()) return ErrorCode::syntaxError;
    const ValueEntry& top = values.top();
    if (top.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (top.type != ValueType::number) return ErrorCode::syntaxError;
    low16 = static_cast<uint16_t>(static_cast<uint32_t>(top.value) & 0xFFFFu);
    values.pop();
    return ErrorCode::ok;
}

/// Takes the top entry as a name. An entry that is not a string is not
/// touched: the input was not a struct definition line, a syntax error.
ErrorCode pop_name(ValueStack& values, std::string& name) {
    if (values.empty() || values.top().type != ValueType::string) return ErrorCode::syntaxError;
    name = std::move(values.top().text);
    values.pop();
    return ErrorCode::ok;
}

/// Defines a member or the struct's name; `redefinition` or `phaseError`
/// when it is already a constant (with another value, in pass 2).
ErrorCode define_offset(StructContext& context, const std::string& name, uint16_t offset, uint8_t attribute) {
    const ErrorCode result = context.symbols.define_symbol(name, offset_value(offset), SymbolType::constant,
                                                           attribute, context.pass.passIndex);
    if (result != ErrorCode::ok) context.reporter.explain_definition_error(name, result);
    return result;
}

}  // namespace

ErrorCode struct_begin(StructContext& context, StructHeader header) {
    StructState& definition = context.definition;
    uint16_t base = 0;
    if (header == StructHeader::withBase) {
        ErrorCode result = pop_number(context.values, base);
        if (result != ErrorCode::ok) return give_up(context, result);
    }
    definition.structOffset = base;
    ErrorCode result = pop_name(context.values, definition.structName);
    if (result != ErrorCode::ok) return give_up(context, result);
    context.lines.list_line(definition.structOffset);
    return ErrorCode::ok;
}

ErrorCode struct_field(StructContext& context, StructField field) {
    if (field < StructField::label || field > StructField::dd) return give_up(context, ErrorCode::syntaxError);
    const auto sizeCode = static_cast<uint8_t>(field);
    StructState& definition = context.definition;
    uint16_t size = fieldSizes[static_cast<size_t>(sizeCode)];
    if (field == StructField::ds) {
        ErrorCode result = pop_number(context.values, size);
        if (result != ErrorCode::ok) return give_up(context, result);
        if (static_cast<int16_t>(size) < smallestSize) {
            return give_up(context, out_of_range(context.reporter, static_cast<int16_t>(size), smallestSize, 32767));
        }
    }
    std::string name;
    ErrorCode result = pop_name(context.values, name);
    if (result != ErrorCode::ok) return give_up(context, result);
    const auto attribute = static_cast<uint8_t>(structAttribute + sizeCode);
    result = define_offset(context, name, definition.structOffset, attribute);
    if (result != ErrorCode::ok) return give_up(context, result);
    context.lines.list_line(definition.structOffset);
    definition.structOffset = static_cast<uint16_t>(definition.structOffset + size);
    return ErrorCode::ok;
}

ErrorCode struct_space(StructContext& context, StructSpace space) {
    StructState& definition = context.definition;
    uint16_t& offset = definition.structOffset;
    switch (space) {
        case StructSpace::alignEven:
            offset = static_cast<uint16_t>(offset + (offset & 1u));
            break;
        case StructSpace::alignTo: {
            uint16_t value = 0;
            ErrorCode result = pop_number(context.values, value);
            if (result != ErrorCode::ok) return give_up(context, result);
            const auto alignment = static_cast<int16_t>(value);
            if (alignment < smallestAlignment) {
                return give_up(context, out_of_range(context.reporter, alignment, smallestAlignment, 32767));
            }
            const auto n = static_cast<uint32_t>(alignment);
            offset = static_cast<uint16_t>(offset + (n - offset % n) % n);
            break;
        }
        case StructSpace::gap: {
            uint16_t value = 0;
            ErrorCode result = pop_number(context.values, value);
            if (result != ErrorCode::ok) return give_up(context, result);
            const auto gap = static_cast<int16_t>(value);
            if (gap < smallestSize) return give_up(context, out_of_range(context.reporter, gap, smallestSize, 32767));
            offset = static_cast<uint16_t>(offset + value);
            break;
        }
        default:
            return give_up(context, ErrorCode::syntaxError);
    }
    context.lines.list_line(std::nullopt);
    return ErrorCode::ok;
}

ErrorCode dir_struct(StructContext& context, uint16_t) {
    StructState& definition = context.definition;
    ErrorCode result = define_offset(context, definition.structName, definition.structOffset, structAttribute);
    definition.structName.clear();
    context.lexer.leave_struct_body();
    return result;
}

}  // namespace tolva
