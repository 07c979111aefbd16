// The data and location directives: data bytes, words and longs, reserved
// space and alignment, the origin, the three segments, named values, the size
// of target memory, the character map of strings, the start address and the
// optimisation switch.

#include "codegen/data_directives.h"

#include <cstddef>
#include <cstdint>

#include "assembly.h"
#include "codegen/range_error.h"
#include "codegen/emitter.h"
#include "codegen/memory_banks.h"
#include "codegen/value_rules.h"
#include "operand/expression.h"
#include "operand/operand_forms.h"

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

void add_kind(Assembly& as, uint16_t kind) {
    as.statement.labelAttribute = static_cast<uint16_t>(as.statement.labelAttribute + kind);
}

/// Emits `count` bytes 0x00, stopping after the first byte that leaves the
/// statement's deferred error set; returns that error.
ErrorCode emit_zeros(Assembly& as, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (as.emitter.emit_byte(0) != ErrorCode::ok) break;
    }
    return as.statement.deferredError;
}

/// A size or alignment operand: known in pass 1 and within `minimum`..65535.
ErrorCode check_count(Assembly& as, const ValueEntry& entry, int32_t minimum) {
    if (entry.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (entry.value < minimum || entry.value > 65535) return out_of_range(as, entry.value, minimum, 65535);
    return ErrorCode::ok;
}

/// A location counter the segment or origin directives set must lie below a
/// non-zero memory limit.
ErrorCode check_location(const Assembly& as, uint16_t location) {
    if (as.location.memoryLimit != 0 && location >= as.location.memoryLimit) return ErrorCode::outsideMemory;
    return ErrorCode::ok;
}

/// Fills the map from index `start` with the items of a cmap list (stack
/// entries 1 and up). Entries stored before an error keep their new value.
ErrorCode store_map_items(Assembly& as, uint32_t start) {
    uint32_t index = start;
    auto store = [&](uint8_t byte) {
        if (index > 255) return false;
        as.dataDirectives.charMap[index++] = byte;
        return true;
    };
    for (size_t item = 1; item < as.values.size(); ++item) {
        const ValueEntry& entry = as.values.at(item);
        if (entry.type == ValueType::string) {
            // The characters exactly as written between the quotes: no escape sequences here.
            for (char c : entry.text) {
                if (!store(static_cast<uint8_t>(c))) return ErrorCode::valueOutOfRange;
            }
        } else if (entry.type == ValueType::undefined) {
            return ErrorCode::undefinedLabel;
        } else {
            if (!in_byte_range(entry.value)) return out_of_range(as, entry.value, -128, 255);
            if (!store(low8(entry.value))) return ErrorCode::valueOutOfRange;
        }
    }
    return ErrorCode::ok;
}

}  // namespace

/// db: strings standing alone as items become their bytes through the
/// character map; numbers become one byte each, untranslated.
ErrorCode dir_db(Assembly& as, uint16_t) {
    add_kind(as, byteDataKind);
    // String texts are unescaped where they lie on the stack.
    for (size_t i = 0; i < as.values.size(); ++i) {
        ValueEntry& item = as.values.at(i);
        if (item.type == ValueType::string) {
            unescape(item.text);
            for (char c : item.text) as.emitter.emit_byte(as.dataDirectives.charMap[static_cast<uint8_t>(c)]);
        } else if (item.type == ValueType::undefined) {
            as.emitter.emit_byte(0);
        } else {
            if (!in_byte_range(item.value)) return out_of_range(as, item.value, -128, 255);
            as.emitter.emit_byte(low8(item.value));
        }
    }
    return as.statement.deferredError;
}

/// dw: words in -32768..65535, high byte first; dd: whole 32-bit values.
ErrorCode dir_dw_dd(Assembly& as, uint16_t argument) {
    const bool longs = argument == data_width::doubleWord;
    add_kind(as, longs ? longDataKind : wordDataKind);
    for (size_t i = 0; i < as.values.size(); ++i) {
        const ValueEntry& entry = as.values.at(i);
        const bool known = entry.type != ValueType::undefined;
        const auto bits = known ? static_cast<uint32_t>(entry.value) : 0u;
        if (longs) {
            as.emitter.emit_long(bits);
        } else {
            if (known && !in_word_range(entry.value)) return out_of_range(as, entry.value, -32768, 65535);
            as.emitter.emit_word(bits & 0xFFFFu);
        }
    }
    as.values.clear();
    return as.statement.deferredError;
}

/// ds reserves 1..65535 bytes; align pads to a multiple of 2..65535 (2 by default).
ErrorCode dir_space(Assembly& as, uint16_t argument) {
    if (argument != space_kind::align) {
        add_kind(as, byteDataKind);
        const ValueEntry& size = as.values.top();
        if (ErrorCode result = check_count(as, size, 1); result != ErrorCode::ok) return result;
        return emit_zeros(as, static_cast<uint32_t>(size.value));
    }
    uint32_t alignment = defaultAlignment;
    if (!is_form(as.operands.operandForm, OptionalExpressionForm::absent)) {
        const ValueEntry& operand = as.values.top();
        if (ErrorCode result = check_count(as, operand, 2); result != ErrorCode::ok) return result;
        alignment = static_cast<uint32_t>(operand.value);
    }
    const uint32_t padding = (alignment - as.location.locationCounter % alignment) % alignment;
    return emit_zeros(as, padding);
}

/// org: moves the location counter; the line shows the new location, which a
/// label on it names like any label.
ErrorCode dir_org(Assembly& as, uint16_t) {
    StatementState& statement = as.statement;
    const ValueEntry& operand = as.values.top();
    if (operand.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (!in_word_range(operand.value)) return out_of_range(as, operand.value, -32768, 65535);
    const uint16_t address = low16(operand.value);
    if (as.pass.passIndex == 0 && as.image.used(address)) return ErrorCode::invalidOrigin;
    statement.valueLine = true;
    as.location.locationCounter = address;
    assume_bank_at(as, address);
    statement.labelValue = static_cast<int16_t>(address);
    return check_location(as, address);
}

/// code, data, bss: each segment resumes at its own location counter.
ErrorCode dir_segment(Assembly& as, uint16_t argument) {
    as.location.segmentCounters[as.location.currentSegment] = as.location.locationCounter;
    as.location.currentSegment = static_cast<uint8_t>(argument);
    as.location.locationCounter = as.location.segmentCounters[as.location.currentSegment];
    return check_location(as, as.location.locationCounter);
}

/// equ defines a constant, set and "=" a variable that may be set again.
ErrorCode dir_equ(Assembly& as, uint16_t argument) {
    StatementState& statement = as.statement;
    statement.labelTaken = true;
    statement.valueLine = true;
    const ValueEntry& operand = as.values.top();
    if (operand.type == ValueType::undefined) as.forwardReferences.guessed_value();
    const int32_t value = operand.type == ValueType::undefined ? 0 : operand.value;
    statement.labelValue = value;
    const SymbolType type = argument == named_value::constant ? SymbolType::constant : SymbolType::variable;
    return as.symbols.define_symbol(statement.labelName, value, type, constantAttribute, as.pass.passIndex);
}

/// memsize: 1..15 is a power of two, 0 and 16 the full 64 KiB, 256..32767 a
/// size in bytes.
ErrorCode dir_memsize(Assembly& as, uint16_t) {
    const ValueEntry& operand = as.values.top();
    if (operand.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    const auto size = static_cast<int16_t>(low16(operand.value));
    if (size >= 1 && size <= 15) {
        as.location.memoryLimit = static_cast<uint16_t>(1u << static_cast<unsigned>(size));
    } else if (size == 0 || size == 16) {
        as.location.memoryLimit = 0;
    } else if (size >= 256) {
        as.location.memoryLimit = static_cast<uint16_t>(size);
    } else {
        if (as.diagnostics.keeps_positions()) {
            as.diagnostics.set_subject(std::to_string(size) + ", allowed 0 to 16 or 256 to 32767");
        }
        return ErrorCode::valueOutOfRange;
    }
    as.location.memorySizeSet = true;
    return ErrorCode::ok;
}

/// cmap: alone restores the identity; with one byte maps every character to
/// it; with a start index and a list maps successive characters from there.
ErrorCode dir_cmap(Assembly& as, uint16_t) {
    if (is_form(as.operands.operandForm, CmapForm::restoreIdentity)) {
        as.dataDirectives.reset_char_map();
        return ErrorCode::ok;
    }
    const ValueEntry& first = as.values.at(0);
    if (first.type == ValueType::undefined) return ErrorCode::undefinedLabel;
    if (!in_byte_range(first.value)) return out_of_range(as, first.value, -128, 255);
    if (is_form(as.operands.operandForm, CmapForm::fillAll)) {
        as.dataDirectives.charMap.fill(low8(first.value));
        return ErrorCode::ok;
    }
    // A negative start index would name no entry of the map.
    if (first.value < 0) return out_of_range(as, first.value, 0, 255);
    ErrorCode result = store_map_items(as, static_cast<uint32_t>(first.value));
    as.values.clear();
    return result;
}

/// end: names the program's start address; the lines after it are still assembled.
ErrorCode dir_end(Assembly& as, uint16_t) {
    StatementState& statement = as.statement;
    if (is_form(as.operands.operandForm, OptionalExpressionForm::absent)) return ErrorCode::ok;
    statement.labelTaken = true;
    statement.valueLine = true;
    const ValueEntry& operand = as.values.top();
    const int32_t value = operand.type == ValueType::undefined ? 0 : operand.value;
    if (operand.type == ValueType::number && !is_program_address(as.location.memoryLimit, value)) {
        return program_address_out_of_range(as, value);
    }
    as.location.startAddress = low16(value);
    statement.labelValue = as.location.startAddress;
    return ErrorCode::ok;
}

/// opt and noopt switch optimisations on and off, unless the command line
/// switched them off.
ErrorCode dir_opt(Assembly& as, uint16_t argument) {
    DataDirectiveState& state = as.dataDirectives;
    if (state.optimizationState != DataDirectiveState::disabledByCommandLine) {
        state.optimizationState =
            argument == optimization::on ? DataDirectiveState::enabled : DataDirectiveState::disabledByDirective;
    }
    return ErrorCode::ok;
}

}  // namespace tolva
