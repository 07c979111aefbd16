#pragma once
// What reading the input touches besides the input stack: the files of the
// platform, the console's progress stream, the options, the pass's line
// count, the parts that listen to what is read and where problems are reported.

namespace tolva {

struct AssemblerOptions;
class InputListener;
struct InputStack;
class OutputStream;
struct PassState;
class Platform;
class Reporter;

struct InputContext {
    InputStack& input;
    Platform& platform;
    /// The line counter and the names of the files read go here.
    OutputStream& progress;
    const AssemblerOptions& options;
    PassState& pass;
    InputListener& listener;
    Reporter& reporter;
};

}  // namespace tolva
