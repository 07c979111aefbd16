#pragma once
// Before a run writes anything: the files it will write must be neither its
// source nor one another.

namespace tolva {

struct Assembly;

/// Names the files the run writes in `as.outputs`, in the order they are
/// created (the listing unless it goes to standard output, the debug file with
/// "-g", each with its temporary file when a file of its name exists, the
/// object file unless it is "nul", the dependency file and its temporary file
/// with "--deps"), and checks each against the source and the outputs before it. The first clash prints "Object file p.a48 is also the
/// source file p.a48." (naming both) and ends the run with status 1.
void plan_output_files(Assembly& as);

}  // namespace tolva
