#pragma once
// What reading the input touches besides the input stack: the console and the
// files of the platform, the options, the listing's mark of the line, the
// pass's line count, the debug file, the conditional depth the levels keep,
// the macro expansion counter and where problems are reported.

namespace tolva {

struct AssemblerOptions;
struct ConditionalState;
class DebugFile;
struct InputStack;
struct ListingState;
struct MacroState;
struct PassState;
class Platform;
class Reporter;

struct InputContext {
    InputStack& input;
    Platform& platform;
    const AssemblerOptions& options;
    ListingState& listing;
    PassState& pass;
    DebugFile& debug;
    ConditionalState& conditionals;
    MacroState& macros;
    Reporter& reporter;
};

}  // namespace tolva
