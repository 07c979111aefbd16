#include "macro/macros.h"

#include "assembly.h"
#include "listing/diagnostics.h"

namespace tolva {

void push_macro_level(Assembly& as, std::string_view name, std::shared_ptr<const std::string> body,
                      std::string arguments) {
    InputStack& in = as.input;
    if (in.levels.size() >= InputStack::maxLevels) {
        report_error(as, ErrorCode::nestingLimit);
        return;
    }
    InputLevel level;
    level.name = std::string(name);
    // The expansion shares the body, so it stays intact even when the macro
    // is defined again while this expansion is being read.
    level.body = body ? std::move(body) : std::make_shared<const std::string>();
    level.arguments = std::move(arguments);
    level.offsetOrNumber = as.macros.expansionCounter++;
    level.fileNumber = InputLevel::macroMark;
    level.macro = true;
    level.conditionalDepth = as.conditionals.condDepth;
    in.levels.push_back(std::move(level));
}

}  // namespace tolva
