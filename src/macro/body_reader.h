#pragma once
// Reading the body of a macro or of a repetition block line by line up to its
// closing word: parameter names become the placeholders \1 to \9, local label
// names are followed by the expansion-number placeholder \?, and every line
// of the definition is listed.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "symbols/macro_body.h"
#include "symbols/name_compare.h"
#include "tolva/error_code.h"

namespace tolva {

struct MacroContext;

/// The names of a parameter list or of the `local` lines, in order.
template <size_t Capacity>
struct NameList {
    std::array<std::string, Capacity> names;
    size_t count = 0;

    /// The index of the first name equal to `name`, or Capacity when none is.
    size_t find(std::string_view name, bool ignoreCase) const {
        for (size_t i = 0; i < count; ++i) {
            if (name_compare(name, names[i], ignoreCase) == 0) return i;
        }
        return Capacity;
    }
};

/// What closes a body: `endm` a macro's, `endr` a repetition block's.
enum class BodyKind { macro, repetition };

/// One definition in progress.
struct Definition {
    static constexpr size_t maxParameters = 9;
    static constexpr size_t maxLocals = 20;

    NameList<maxParameters> parameters;
    NameList<maxLocals> locals;
    MacroBody body;
    /// Too many parameters or local names: the lines up to the closing word
    /// are read and listed, and the body is not used.
    bool failed = false;

    bool names_parameter_or_local(std::string_view name, bool ignoreCase) const {
        return parameters.find(name, ignoreCase) != maxParameters || locals.find(name, ignoreCase) != maxLocals;
    }
};

/// Reads a comma-separated list of names from the lexer's position to the end
/// of the line; a list may end with a comma. A name beyond the capacity gives
/// "Error in macro definition", anything but names and commas "Syntax error".
template <size_t Capacity>
ErrorCode read_name_list(MacroContext& context, NameList<Capacity>& list);

/// Reports "Error in macro definition" on the current line, once per
/// definition; the definition goes on to its closing word.
void fail_definition(MacroContext& context, Definition& definition);

/// Lists the opening line, then reads, stores and lists the body lines and
/// the closing line. Returns ok, an error that ends the definition, or, when
/// the level of the opening line ends first, "Error in macro definition" (in
/// the GNU form at the opening line, saying which word is missing).
ErrorCode read_body(MacroContext& context, Definition& definition, BodyKind kind);

}  // namespace tolva
