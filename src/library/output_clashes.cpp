/*
 * Collects the files a run will write and stops the run when two of them, or one and the source,
 * are the same file. It relies on the names locate_source_and_names has settled, and it must come
 * before open_debug and open_listing, which take the names they create from the list filled here.
 */
#include "library/output_clashes.h"

#include <string>

#include "assembly.h"
#include "exit_status.h"
#include "library/file_names.h"

namespace tolva {

namespace {

void add_outputs(const AssemblerOptions& options, Platform& platform, OutputFiles& outputs) {
    if (options.listingName != "-") outputs.add_replacing(platform, FileRole::listing, options.listingName);
    if (options.debugInfo) outputs.add_replacing(platform, FileRole::debug, options.debugName);
    if (!writes_no_object(options)) outputs.add(FileRole::object, options.objectName);
    if (!options.dependencyName.empty()) {
        outputs.add(FileRole::dependency, options.dependencyName);
        // The temporary name is listed as well, so a source or another output that bears it is
        // also caught.
        outputs.add(FileRole::temporaryDependency, temporary_name(options.dependencyName));
    }
}

/// Prints the clash and ends the run.
void refuse(Assembly& as, const RunFile& output, const RunFile& other) {
    as.messages.print(clash_message(output, other) + ".\n");
    // Nothing has been opened yet at this point, so the files named in the clash keep their
    // contents.
    throw ExitRequest{exit_status::usage};
}

}  // namespace

void plan_output_files(Assembly& as) {
    add_outputs(as.options, as.platform, as.outputs);
    const std::vector<RunFile>& outputs = as.outputs.in_order();
    const RunFile source{FileRole::source, as.options.sourceName};
    for (size_t i = 0; i < outputs.size(); ++i) {
        const RunFile& output = outputs[i];
        // A device, written twice or read and written, loses nothing.
        if (as.platform.is_device(output.name)) continue;
        if (as.platform.same_file(output.name, source.name)) refuse(as, output, source);
        // Looking only at earlier entries compares each pair once and names the later file first:
        // an object file called like the listing is reported as the object clashing with the
        // listing.
        for (size_t earlier = 0; earlier < i; ++earlier) {
            if (as.platform.same_file(output.name, outputs[earlier].name)) refuse(as, output, outputs[earlier]);
        }
    }
}

}  // namespace tolva
