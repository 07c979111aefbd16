#pragma once
// Finding the source file and deriving the names of the output files and the
// listing title from it.

#include <string>
#include <string_view>

#include "tolva/assembler_options.h"
#include "tolva/platform.h"

namespace tolva {

class MessagePrinter;

/// The name without its extension: the text from the last "." on, when that "."
/// comes after the first character and after the last backslash, slash or colon.
std::string_view without_extension(std::string_view name);

/// Finds the source under its name or with the extensions "a48", "asm" and "s";
/// keeps the name found, as it is, in `sourceName` and derives the title and
/// the object, listing and debug names not named on the command line. Prints
/// "Can't open source file %s.\n" with the last name tried on `messages` and
/// throws ExitRequest{2} when the source is not found.
void locate_source_and_names(AssemblerOptions& options, Platform& platform, MessagePrinter& messages);

/// Whether the object name "nul", in any letter case, asks for no object file.
bool writes_no_object(const AssemblerOptions& options);

}  // namespace tolva
