/*
 * Opens, writes, closes and cleans up the files of a run, passing one exit status from step to
 * step. The debug file and listing are opened before pass 1 under names planned by
 * plan_output_files, and the object file is written after pass 2. Whatever the outcome,
 * run_assembly then calls close_outputs and write_dependencies, and after them
 * remove_failed_outputs if the status is a failure.
 */
#include "library/run_outputs.h"

#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "exit_status.h"
#include "library/file_names.h"
#include "listing/listing.h"
#include "output/dependency_file.h"
#include "output/object_writer.h"
#include "platform/console.h"

namespace tolva {

namespace {

/// A write that failed makes a run that got as far as its end fail.
int write_failed(int status) {
    // Other statuses stay, since they already tell why the run stopped early.
    if (status == exit_status::success || status == exit_status::assemblyErrors) return exit_status::fileError;
    return status;
}

int closed_output(Assembly& as, bool written, const std::string& name, int status) {
    if (written) return status;
    as.messages.error_writing(name);
    return write_failed(status);
}

/// A file written under its temporary name takes its own.
int placed_output(Assembly& as, FileRole role, const std::string& name, int status) {
    if (as.outputs.put_in_place(as.platform, role)) return status;
    as.messages.error_writing(name);
    return write_failed(status);
}

/// The files the run wrote, which the make rule names as its targets; the
/// dependency file itself when the run wrote none.
std::vector<std::string> dependency_targets(const AssemblerOptions& options) {
    // A target given by the user replaces the whole list, not just the object name.
    if (!options.dependencyTarget.empty()) return {options.dependencyTarget};
    std::vector<std::string> targets;
    if (!writes_no_object(options)) targets.push_back(options.objectName);
    if (options.listingName != "-") targets.push_back(options.listingName);
    if (options.debugInfo) targets.push_back(options.debugName);
    if (targets.empty()) targets.push_back(options.dependencyName);
    return targets;
}

/// Whether the name is a file the run read or its listing file, compared as files.
bool is_input_or_listing(Assembly& as, const std::string& name) {
    Platform& platform = as.platform;
    if (platform.same_file(name, as.options.sourceName)) return true;
    if (as.options.listingName != "-" && platform.same_file(name, as.options.listingName)) return true;
    // Covers included files too, so an object name that matches one of them never gets a source
    // deleted.
    for (const std::string& read : as.input.filesRead.in_order()) {
        if (platform.same_file(name, read)) return true;
    }
    return false;
}

}  // namespace

int flushed_console(const Console& console, int status) {
    if (console.messages.flush()) return status;
    // Goes to the error stream because the message stream is the one that just failed.
    console.errors.write("Error writing standard output.\n");
    return write_failed(status);
}

void open_listing(Assembly& as) {
    ListingState& listing = as.listing;
    listing.title = as.options.title;
    if (as.options.listingName == "-") {
        listing.writer.open_on_console(as.messages);
        return;
    }
    std::unique_ptr<OutputStream> file =
        as.platform.create_output(as.outputs.created_name(FileRole::listing), StreamMode::text);
    if (!file) {
        // Reports the name the user knows, not the temporary one the file may be created under.
        as.messages.cannot_create(as.options.listingName);
        throw ExitRequest{exit_status::fileError};
    }
    listing.writer.open_file(std::move(file));
}

void open_debug(Assembly& as) {
    if (!as.options.debugInfo) return;
    if (!as.debug.open(as.platform, as.outputs.created_name(FileRole::debug))) {
        as.messages.cannot_create(as.options.debugName);
        throw ExitRequest{exit_status::fileError};
    }
}

// A limit of 0 stands for the full 64K; 65536 does not fit in 16 bits, hence the wider return
// type.
uint32_t memory_size(const Assembly& as) { return as.location.memoryLimit == 0 ? 65536u : as.location.memoryLimit; }

void write_object(Assembly& as) {
    if (writes_no_object(as.options)) {
        end_last_page(as.listing);
        return;
    }
    // The same format number picks the default extension in locate_source_and_names, so the order
    // of ObjectFormat and of that table must agree.
    const ObjectFile object{as.options.objectName, static_cast<ObjectFormat>(as.options.objectFormat),
                            memory_size(as), as.location.startAddress, as.options.binaryRange};
    write_object_file(object, as.image, as.platform, as.messages, as.listing, as.options);
}

int close_outputs(Assembly& as, int status) {
    ListingState& listing = as.listing;
    if (listing.is_file()) {
        // Closing comes before the renaming, so that the file takes its own name only after its
        // last text has been written out.
        status = closed_output(as, listing.writer.close_file(), as.options.listingName, status);
        status = placed_output(as, FileRole::listing, as.options.listingName, status);
    }
    if (as.debug.is_open()) {
        status = closed_output(as, as.debug.close(), as.options.debugName, status);
        status = placed_output(as, FileRole::debug, as.options.debugName, status);
    }
    // Flushed last, because the write errors reported above are messages too.
    return flushed_console(as.console, status);
}

int write_dependencies(Assembly& as, int status) {
    // The status already includes the result of close_outputs, so a listing that could not be
    // written also means no make rule.
    if (status != exit_status::success || as.options.dependencyName.empty()) return status;
    const DependencyRule rule{dependency_targets(as.options), as.input.filesRead.in_order()};
    if (!write_dependency_file(as.platform, as.messages, as.options.dependencyName, rule)) return exit_status::fileError;
    return status;
}

void remove_failed_outputs(Assembly& as) {
    const AssemblerOptions& options = as.options;
    std::vector<std::string> names;
    if (!writes_no_object(options) && !as.outputs.keeps_old_file(FileRole::object)) {
        names.push_back(options.objectName);
    }
    if (options.debugInfo && !as.outputs.keeps_old_file(FileRole::debug)) names.push_back(options.debugName);
    for (const std::string& name : names) {
        // The object name is still empty when the run failed before the source was found. The
        // second test protects inputs when the run ended before plan_output_files could refuse a
        // clash.
        if (name.empty() || is_input_or_listing(as, name)) continue;
        // Leaves alone devices and names for which no file exists.
        if (as.platform.is_regular_file(name)) as.platform.remove_file(name);
    }
}

}  // namespace tolva
