// The data and location directives: data bytes, words and longs, reserved
// space and alignment, the origin, the three segments, named values, the size
// of target memory, the character map of strings, the start address and the
// optimisation switch.

#include "codegen/data_directives.h"

#include <cstddef>
#include <cstdint>

#include "codegen/emitter.h"
#include "codegen/forward_references.h"
#include "codegen/location.h"
#include "codegen/memory_banks.h"
#include "codegen/memory_image.h"
#include "codegen/range_error.h"
#include "codegen/value_rules.h"
#include "operand/expression.h"
#include "operand/operand_forms.h"
#include "operand/operand_state.h"
#include "operand/value_stack.h"
#include "pass_state.h"
#include "reporter.h"
#include "statement_state.h"
#include "symbols/symbol_table.h"

namespace tolva {
namespace {

// Kind bits a data directive adds to the attribute of its label.
constexpr uint16_t byteDataKind = 1;
constexpr uint16_t wordDataKind = 2;
constexpr uint16_t longDataKind = 4;

/// The attribute byte of a name given a value by equ, set or "=".
constexpr uint8_t constantAttribute = 0x50;

/// The alignment of an align without operand.
constexpr uint32_t defaultAlignment = 2;

void add_kind(DataDirectiveContext& context, uint16_t kind) {
    context.statement.labelAttribute = static_cast<uint16_t>(context.statement.labelAttribute + kind);
}

/// Emits `count` bytes 0x00, stopping after the first byte that leaves the
/// statement's deferred error set; returns that error.
ErrorCode emit_zeros(DataDirectiveContext& context, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (context.emitter.emit_byte(0) != ErrorCode::ok) break;
    }
    return context.statement.deferredError;
}

/// A size or alignment operand: known in pass 1 and within `minimum`..65535.
ErrorCode check_count(DataDirectiveContext& context, const ValueEntry& entry, int32_t minimum) {
    if (entry.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (entry.value < minimum || entry.value > 65535) {
        return out_of_range(context.reporter, entry.value, minimum, 65535);
    }
    return ErrorCode::ok;
}

/// A location counter the segment or origin directives set must lie below a
/// non-zero memory limit.
ErrorCode check_location(const DataDirectiveContext& context, uint16_t location) {
    if (context.location.memoryLimit != 0 && location >= context.location.memoryLimit) return ErrorCode::outsideMemory;
    return ErrorCode::ok;
}

/// Fills the map from index `start` with the items of a cmap list (stack
/// entries 1 and up). Entries stored before an error keep their new value.
ErrorCode store_map_items(DataDirectiveContext& context, uint32_t start) {
    uint32_t index = start;
    auto store = [&](uint8_t byte) {
        if (index > 255) return false;
        context.state.charMap[index++] = byte;
        return true;
    };
    for (size_t item = 1; item < context.values.size(); ++item) {
        const ValueEntry& entry = context.values.at(item);
        if (entry.type == ValueType::string) {
            // The characters exactly as written between the quotes: no escape sequences here.
            for (char c : entry.text) {
                if (!store(static_cast<uint8_t>(c))) return ErrorCode::valueOutOfRange;
            }
        } else if (entry.type == ValueType::undefined) {
            return ErrorCode::undefinedLabel;
        } else {
            if (!in_byte_range(entry.value)) return out_of_range(context.reporter, entry.value, -128, 255);
            if (!store(low8(entry.value))) return ErrorCode::valueOutOfRange;
        }
    }
    return ErrorCode::ok;
}

}  // namespace

/// db: strings standing alone as items become their bytes through the
/// character map; numbers become one byte each, untranslated.
ErrorCode dir_db(DataDirectiveContext& context, uint16_t) {
    add_kind(context, byteDataKind);
    // String texts are unescaped where they lie on the stack.
    for (size_t i = 0; i < context.values.size(); ++i) {
        ValueEntry& item = context.values.at(i);
        if (item.type == ValueType::string) {
            unescape(item.text);
            for (char c : item.text) context.emitter.emit_byte(context.state.charMap[static_cast<uint8_t>(c)]);
        } else if (item.type == ValueType::undefined) {
            context.emitter.emit_byte(0);
        } else {
            if (!in_byte_range(item.value)) return out_of_range(context.reporter, item.value, -128, 255);
            context.emitter.emit_byte(low8(item.value));
        }
    }
    return context.statement.deferredError;
}

/// dw: words in -32768..65535, high byte first; dd: whole 32-bit values.
ErrorCode dir_dw_dd(DataDirectiveContext& context, uint16_t argument) {
    const bool longs = argument == data_width::doubleWord;
    add_kind(context, longs ? longDataKind : wordDataKind);
    for (size_t i = 0; i < context.values.size(); ++i) {
        const ValueEntry& entry = context.values.at(i);
        const bool known = entry.type != ValueType::undefined;
        const auto bits = known ? static_cast<uint32_t>(entry.value) : 0u;
        if (longs) {
            context.emitter.emit_long(bits);
        } else {
            if (known && !in_word_range(entry.value)) return out_of_range(context.reporter, entry.value, -32768, 65535);
            context.emitter.emit_word(bits & 0xFFFFu);
        }
    }
    context.values.clear();
    return context.statement.deferredError;
}

/// ds reserves 1..65535 bytes; align pads to a multiple of 2..65535 (2 by default).
ErrorCode dir_space(DataDirectiveContext& context, uint16_t argument) {
    if (argument != space_kind::align) {
        add_kind(context, byteDataKind);
        const ValueEntry& size = context.values.top();
        if (ErrorCode result = check_count(context, size, 1); result != ErrorCode::ok) return result;
        return emit_zeros(context, static_cast<uint32_t>(size.value));
    }
    uint32_t alignment = defaultAlignment;
    if (!is_form(context.operands.operandForm, OptionalExpressionForm::absent)) {
        const ValueEntry& operand = context.values.top();
        if (ErrorCode result = check_count(context, operand, 2); result != ErrorCode::ok) return result;
        alignment = static_cast<uint32_t>(operand.value);
    }
    const uint32_t padding = (alignment - context.location.locationCounter % alignment) % alignment;
    return emit_zeros(context, padding);
}

/// org: moves the location counter; the line shows the new location, which a
/// label on it names like any label.
ErrorCode dir_org(DataDirectiveContext& context, uint16_t) {
    StatementState& statement = context.statement;
    const ValueEntry& operand = context.values.top();
    if (operand.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (!in_word_range(operand.value)) return out_of_range(context.reporter, operand.value, -32768, 65535);
    const uint16_t address = low16(operand.value);
    if (context.pass.passIndex == 0 && context.image.used(address)) return ErrorCode::invalidOrigin;
    statement.valueLine = true;
    context.location.locationCounter = address;
    assume_bank_at(context.banks, address);
    statement.labelValue = static_cast<int16_t>(address);
    return check_location(context, address);
}

/// code, data, bss: each segment resumes at its own location counter.
ErrorCode dir_segment(DataDirectiveContext& context, uint16_t argument) {
    context.location.segmentCounters[context.location.currentSegment] = context.location.locationCounter;
    context.location.currentSegment = static_cast<uint8_t>(argument);
    context.location.locationCounter = context.location.segmentCounters[context.location.currentSegment];
    return check_location(context, context.location.locationCounter);
}

/// equ defines a constant, set and "=" a variable that may be set again.
ErrorCode dir_equ(DataDirectiveContext& context, uint16_t argument) {
    StatementState& statement = context.statement;
    statement.labelTaken = true;
    statement.valueLine = true;
    const ValueEntry& operand = context.values.top();
    if (operand.type == ValueType::undefined) context.forwardReferences.guessed_value();
    const int32_t value = operand.type == ValueType::undefined ? 0 : operand.value;
    statement.labelValue = value;
    const SymbolType type = argument == named_value::constant ? SymbolType::constant : SymbolType::variable;
    return context.symbols.define_symbol(statement.labelName, value, type, constantAttribute, context.pass.passIndex);
}

/// memsize: 1..15 is a power of two, 0 and 16 the full 64 KiB, 256..32767 a
/// size in bytes.
ErrorCode dir_memsize(DataDirectiveContext& context, uint16_t) {
    const ValueEntry& operand = context.values.top();
    if (operand.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    const auto size = static_cast<int16_t>(low16(operand.value));
    if (size >= 1 && size <= 15) {
        context.location.memoryLimit = static_cast<uint16_t>(1u << static_cast<unsigned>(size));
    } else if (size == 0 || size == 16) {
        context.location.memoryLimit = 0;
    } else if (size >= 256) {
        context.location.memoryLimit = static_cast<uint16_t>(size);
    } else {
        if (context.reporter.keeps_positions()) {
            context.reporter.set_subject(std::to_string(size) + ", allowed 0 to 16 or 256 to 32767");
        }
        return ErrorCode::valueOutOfRange;
    }
    context.location.memorySizeSet = true;
    return ErrorCode::ok;
}

/// cmap: alone restores the identity; with one byte maps every character to
/// it; with a start index and a list maps successive characters from there.
ErrorCode dir_cmap(DataDirectiveContext& context, uint16_t) {
    if (is_form(context.operands.operandForm, CmapForm::restoreIdentity)) {
        context.state.reset_char_map();
        return ErrorCode::ok;
    }
    const ValueEntry& first = context.values.at(0);
    if (first.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (!in_byte_range(first.value)) return out_of_range(context.reporter, first.value, -128, 255);
    if (is_form(context.operands.operandForm, CmapForm::fillAll)) {
        context.state.charMap.fill(low8(first.value));
        return ErrorCode::ok;
    }
    // A negative start index would name no entry of the map.
    if (first.value < 0) return out_of_range(context.reporter, first.value, 0, 255);
    ErrorCode result = store_map_items(context, static_cast<uint32_t>(first.value));
    context.values.clear();
    return result;
}

/// end: names the program's start address; the lines after it are still assembled.
ErrorCode dir_end(DataDirectiveContext& context, uint16_t) {
    StatementState& statement = context.statement;
    if (is_form(context.operands.operandForm, OptionalExpressionForm::absent)) return ErrorCode::ok;
    statement.labelTaken = true;
    statement.valueLine = true;
    const ValueEntry& operand = context.values.top();
    const int32_t value = operand.type == ValueType::undefined ? 0 : operand.value;
    if (operand.type == ValueType::number && !is_program_address(context.location.memoryLimit, value)) {
        return program_address_out_of_range(context.reporter, context.location.memoryLimit, value);
    }
    context.location.startAddress = low16(value);
    statement.labelValue = context.location.startAddress;
    return ErrorCode::ok;
}

/// opt and noopt switch optimisations on and off, unless the command line
/// switched them off.
ErrorCode dir_opt(DataDirectiveContext& context, uint16_t argument) {
    DataDirectiveState& state = context.state;
    if (state.optimizationState != DataDirectiveState::disabledByCommandLine) {
        state.optimizationState =
            argument == optimization::on ? DataDirectiveState::enabled : DataDirectiveState::disabledByDirective;
    }
    return ErrorCode::ok;
}

}  // namespace tolva
