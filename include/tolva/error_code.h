#pragma once
// Diagnostic numbers, their message texts and their names.

#include <array>
#include <cstdint>
#include <string_view>

namespace tolva {

/// A diagnostic number; `ok` (0) means success wherever a handler returns a code.
enum class ErrorCode : uint8_t {
    ok = 0,
    syntaxError = 1,
    invalidFormat = 2,
    expectingLabelOrOpcode = 3,
    illegalCharacter = 4,
    stackOverflow = 5,
    noLabelAllowed = 6,
    invalidMnemonic = 7,
    labelMustBePresent = 8,
    nestingLimit = 9,
    noMemory = 10,
    fileNotFound = 11,
    divisionByZero = 12,
    operatorNotAllowed = 13,
    valueOutOfRange = 14,
    undefinedLabel = 15,
    labelUnreachable = 16,
    redefinition = 17,
    phaseError = 18,
    invalidOrigin = 19,
    elseWithoutIf = 20,
    opcodeAsLabel = 21,
    onlyDataInBss = 22,
    ifWithoutEndif = 23,
    overwriting = 24,
    outsideMemory = 25,
    macroDefinitionError = 26,
    outsideMacro = 27,
    invalidRecordLine = 28,
    // Beyond the classic numbers: limits that keep a run from going wrong silently or running forever.
    lineTooLong = 29,
    notAFile = 30,
    lineLimit = 31,
};

/// Message texts indexed by code; index 0 is unused. No final full stop.
inline constexpr std::array<std::string_view, 32> errorMessages = {
    "",
    "Syntax error",
    "Invalid format",
    "Expecting label or opcode",
    "Illegal character",
    "Stack overflow",
    "No label allowed",
    "Invalid mnemonic",
    "Label must be present",
    "Include file nesting limit reached",
    "No memory",
    "File not found",
    "Division by zero",
    "Operator not allowed",
    "Value not within allowed range",
    "Undefined label",
    "Label unreachable by short instruction",
    "Redefinition of label",
    "Phase error between passes",
    "Invalid origin statement",
    "Else or endif without if",
    "Opcode may not be used as label",
    "Only data statements can be used in the bss segment",
    "If without endif",
    "Overwriting previously used memory location",
    "Location counter outside memory space",
    "Error in macro definition",
    "Endm, exitm or local used outside macro",
    "Invalid line in S-records or intel-hex include file",
    "Line longer than 65536 characters",
    "Include is a device or socket, not a file",
    "a repetition or macro expansion does not end",
};
static_assert(errorMessages.size() == static_cast<size_t>(ErrorCode::lineLimit) + 1);

/// The enumerator names indexed by code, as diagnostics are named in test fixtures.
inline constexpr std::array<std::string_view, 32> errorCodeNames = {
    "ok",
    "syntaxError",
    "invalidFormat",
    "expectingLabelOrOpcode",
    "illegalCharacter",
    "stackOverflow",
    "noLabelAllowed",
    "invalidMnemonic",
    "labelMustBePresent",
    "nestingLimit",
    "noMemory",
    "fileNotFound",
    "divisionByZero",
    "operatorNotAllowed",
    "valueOutOfRange",
    "undefinedLabel",
    "labelUnreachable",
    "redefinition",
    "phaseError",
    "invalidOrigin",
    "elseWithoutIf",
    "opcodeAsLabel",
    "onlyDataInBss",
    "ifWithoutEndif",
    "overwriting",
    "outsideMemory",
    "macroDefinitionError",
    "outsideMacro",
    "invalidRecordLine",
    "lineTooLong",
    "notAFile",
    "lineLimit",
};
static_assert(errorCodeNames.size() == errorMessages.size());
static_assert(errorCodeNames[static_cast<size_t>(ErrorCode::lineLimit)] == "lineLimit");

/// The message text of a code.
constexpr std::string_view error_message(ErrorCode code) {
    return errorMessages[static_cast<size_t>(code)];
}

}  // namespace tolva
