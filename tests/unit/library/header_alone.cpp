// Compiled with the public include folder alone on the include path: a
// client of the library needs no header of the assembler's sources.

#include "tolva/assembler.h"

namespace library_client {

int errors_in(const tolva::AssemblyResult& result) {
    int errors = 0;
    for (const tolva::Diagnostic& diagnostic : result.diagnostics) {
        if (diagnostic.severity == tolva::Severity::error) ++errors;
    }
    return errors;
}

tolva::AssemblyResult assemble_quietly(const std::string& name, tolva::Platform& platform) {
    tolva::AssemblerOptions options = tolva::options_for_source(name, platform);
    options.recordsSymbolUses = true;
    return tolva::assemble(options, platform);
}

}  // namespace library_client
