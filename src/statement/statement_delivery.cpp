/*
 * Gathers the finished statement into one record and hands it to the library's records, the debug
 * file and the listing, in that order. Lines that assemble nothing can be listed alone.
 */
#include "statement/statement_delivery.h"

#include "assembly.h"
#include "listing/diagnostics.h"
#include "listing/listing.h"

namespace tolva {

static_assert(StatementState::keptBytes >= listedStatementBytes, "the listing shows bytes the record carries");

namespace {

/// The record of the statement just assembled.
StatementRecord record_statement(Assembly& as) {
    const StatementState& statement = as.statement;
    StatementRecord record;
    record.address = as.location.locationCounter;
    record.byteCount = statement.bytesEmitted;
    // The bytes and the text are pointers into the statement and the line buffer, so the record
    // must be used before the next line is read.
    record.bytes = statement.firstBytes.data();
    record.cycles = statement.cycles;
    record.segment = as.location.currentSegment;
    record.labelled = !statement.labelName.empty();
    record.valueLine = statement.valueLine;
    record.value = statement.labelValue;
    record.fromMacro = statement.fromMacro;
    record.text = as.input.lineBuffer.data();
    // With no input open, file number and line keep their defaults.
    record.fromSource = !as.input.empty();
    if (record.fromSource) {
        record.fileNumber = current_file_number(as.input);
        record.line = current_file_line(as.input);
    }
    return record;
}

}  // namespace

void list_current_statement(Assembly& as) {
    if (as.listing.listThisLine) list_statement(as.listing, as.options, record_statement(as));
}

void deliver_statement(Assembly& as) {
    const bool toDebug = as.debug.keeps_line_records();
    // Taken in a single pass, so that no statement is recorded twice.
    const bool toRecords = as.records != nullptr && as.pass.passIndex == 1;
    if (!toDebug && !toRecords && !as.listing.listThisLine) return;  // nothing to list otherwise
    const StatementRecord record = record_statement(as);
    if (toRecords) as.records->statement_assembled(record);
    if (toDebug) {
        const ErrorCode kept = as.debug.statement_assembled(record);
        // A failure is reported, and the line is still listed.
        if (kept != ErrorCode::ok) as.diagnostics.report(kept);
    }
    if (as.listing.listThisLine) list_statement(as.listing, as.options, record);
}

}  // namespace tolva
