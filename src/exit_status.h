#pragma once
// Ending the run early: thrown where the assembler must stop at once with an
// exit status, and caught in one place, the run's entry.

namespace tolva {

/// Process exit statuses of a run.
namespace exit_status {
inline constexpr int success = 0;
inline constexpr int usage = 1;
inline constexpr int fileError = 2;
inline constexpr int assemblyErrors = 3;
inline constexpr int outOfMemory = 4;
inline constexpr int internalError = 127;
}  // namespace exit_status

/// Thrown to end the run with `status`; everything printed so far stays printed.
struct ExitRequest {
    int status;
};

}  // namespace tolva
