#pragma once
// The files a run writes: opening the listing and the debug file, writing the
// object file after pass 2, closing them with the exit status that gives,
// the dependency file of a run that succeeded, and removing what a failed run
// must not leave behind.

#include <cstdint>

namespace tolva {

struct Assembly;
struct Console;

/// Opens the listing file, under its temporary name when it has one, or puts
/// the listing on the console for "-l-". A file that cannot be created ends
/// the run with status 2.
void open_listing(Assembly& as);

/// Opens the debug file with "-g"; one that cannot be created ends the run with status 2.
void open_debug(Assembly& as);

/// The number of addresses the object file and the usage map look at.
uint32_t memory_size(const Assembly& as);

/// Writes the object file, or ends the listing's last page when the object is "nul".
void write_object(Assembly& as);

/// Closes the listing and the debug file and gives them their names, then
/// writes out the console's messages; a write that failed turns the status of
/// a run that got to its end into 2. Returns the status.
int close_outputs(Assembly& as, int status);

/// Writes out the console's messages; when that fails (a full disk behind
/// standard output, or /dev/full) the messages or the listing they carried are
/// lost, which the console's other stream says, and a run that got to its end
/// fails with status 2. Returns the status.
int flushed_console(const Console& console, int status);

/// After a run that succeeded, writes the make rule when "--deps" asks for
/// one; 2 when it could not be written, else the status.
int write_dependencies(Assembly& as, int status);

/// After a failed run, no object or debug file of the names it uses may be
/// left behind to pass for its result: a stale one from an earlier run, or a
/// debug file that stops where the run did. The debug file goes whatever the
/// object name, "nul" included.
void remove_failed_outputs(Assembly& as);

}  // namespace tolva
