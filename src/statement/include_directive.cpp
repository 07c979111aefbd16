// The include directive: finds the named file (see input/include_search.h),
// refuses one the run writes, and hands it to the input by its kind: as
// further source text, or as bytes the emitter places in target memory.

#include "statement/include_directive.h"

#include <memory>
#include <string>
#include <string_view>

#include "assembly.h"
#include "codegen/emitter.h"
#include "input/byte_sink.h"
#include "input/file_kinds.h"
#include "input/include_files.h"
#include "input/include_search.h"
#include "input/input_stack.h"
#include "input/record_reader.h"
#include "listing/diagnostics.h"
#include "output/output_files.h"

namespace tolva {

namespace {

/// The included bytes go through the statement's emitter.
class EmitterSink final : public ByteSink {
  public:
    explicit EmitterSink(Emitter& emitter) : emitter(emitter) {}
    void emit_byte(uint8_t byte) override { emitter.emit_byte(byte); }
    void skip_bytes(uint16_t count) override { emitter.skip_bytes(count); }
    ErrorCode deferred_error() const override { return emitter.deferred_error(); }

  private:
    Emitter& emitter;
};

}  // namespace

ErrorCode dir_include(Assembly& as, uint16_t) {
    const ValueEntry operand = as.values.pop();
    IncludeSearch search =
        search_include(as.platform, as.options.includePath, as.input.innermost_file_level().name, operand.text);
    if (!search.file) {
        as.diagnostics.set_subject(search_subject(operand.text, search.folders));
        return ErrorCode::fileNotFound;
    }
    const std::string& name = search.foundName;
    if (const std::string_view refused = refused_file_kind(search.file->kind()); !refused.empty()) {
        as.diagnostics.set_subject(name + " (" + std::string(refused) + ")");
        return ErrorCode::notAFile;
    }
    // A file the run writes would be read while it is being written (a listing
    // that includes itself grows until the disk is full), or overwritten.
    if (const RunFile* output = as.outputs.same_as(as.platform, name)) {
        as.diagnostics.report_text(clash_message(RunFile{FileRole::include, name}, *output));
        return ErrorCode::ok;
    }
    as.input.filesRead.note(name);
    const IncludeKind kind = include_kind(name);
    if (kind == IncludeKind::source) {
        // A failure has been reported by the input stack already.
        open_source_file(as.inputContext, std::move(search.file), name);
        return ErrorCode::ok;
    }
    announce_file(as.inputContext, name);
    EmitterSink sink(as.emitter);
    InputFile& file = *search.file;
    return kind == IncludeKind::binary ? read_binary_file(as.inputContext, sink, file, name)
                                       : read_record_file(as.inputContext, sink, file, name);
}

}  // namespace tolva
