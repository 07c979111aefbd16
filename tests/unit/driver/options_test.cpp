/*
 * Feeds argument lists to parse_command_line on an in-memory platform and compares the options,
 * console text and exit status with fixed expectations. Tests go through parse, which records
 * either a returned option set or the status of an ExitRequest, or through parsed, which also
 * expects the parse to succeed. Larger groups of cases are tables walked by a loop, with the
 * arguments streamed into the failure message. The Help tests at the end skip the command line and
 * check the banner, usage and help text, and how the help table is sorted, summarised and capped.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

const std::string bannerLine =
    "Tolva Assembler for i8048/49/50 [1.30].  Copyright (c) 2026 The Tolva developers\n\n";
// The letters follow the sorted help lines, capitals first, and a letter with several lines, such
// as -l or -s, appears once. "+q" is accepted by the parser but has no help line, so it is absent
// here.
const std::string usageLine = "Usage: Tolva [-DIcghilmnopqstuvwz] file\n";
// Compared byte for byte with help_text(), so the leading blank line, the padding and the order
// all count. A new or reworded option line has to be changed here too, and a new letter also in
// usageLine.
const std::string helpText =
    "\nOptions:\n"
    "\t-D<name> : Define label, if no name given define DEBUG.\n"
    "\t-I<path> : Specify include file path string.\n"
    "\t-c       : Show number of cycles per instruction in listing.\n"
    "\t-g       : Generate source-level debug information.\n"
    "\t-h<num>  : Specify height of page for listing.\n"
    "\t-i       : Ignore case in opcodes.\n"
    "\t-l       : Generate pass 2 listing.\n"
    "\t-l<name> : Listing file name.\n"
    "\t-m       : Show macro expansions in listing.\n"
    "\t-n       : Disable optimizations.\n"
    "\t-o<name> : Binary/hex output file name.\n"
    "\t-p       : Generate pass 1 listing.\n"
    "\t-q       : Quiet mode.\n"
    "\t-s1 -s   : Write s-records instead of binary file.\n"
    "\t-s2      : Write intel-hex file instead of binary file.\n"
    "\t-t       : Generate symbol table.\n"
    "\t-u       : List memory usage map.\n"
    "\t-v       : Verbose mode.\n"
    "\t-w<wid>  : Specify listing width, 131 if no number given.\n"
    "\t-z       : Fill unused memory with zeros.\n";

/// What one parse left behind: the options (when it returned), the status it
/// ended with (when it threw) and the console output.
struct Outcome {
    // Stays empty when parse_command_line throws, because the assignment happens after it returns.
    std::optional<AssemblerOptions> options;
    // Filled in the handler for ExitRequest, so after parse exactly one of options and status
    // holds a value.
    std::optional<int> status;
    // Taken whichever way the parse ended, so messages from a successful parse can be checked as
    // well.
    std::string output;
};

// Each call builds its own MemoryPlatform, so no environment variable or console text carries over
// from one case to the next. A null include leaves INCLUDE unset, which differs from passing "",
// where the variable exists but is empty.
Outcome parse(const std::vector<std::string>& arguments, const char* include = nullptr) {
    MemoryPlatform platform;
    if (include != nullptr) platform.set_environment("INCLUDE", include);
    Outcome outcome;
    try {
        outcome.options = parse_command_line(arguments, platform);
    } catch (const ExitRequest& request) {
        // Other exception types are not caught here and would fail the running test through
        // GoogleTest.
        outcome.status = request.status;
    }
    // Read after the try block so that text written before an ExitRequest is captured too.
    outcome.output = platform.standard_output_text();
    return outcome;
}

// For cases that must succeed. ASSERT macros need a function returning void, so an unexpected exit
// is recorded with EXPECT and default options are handed back; the caller then carries on and may
// report further mismatches that follow from the first.
AssemblerOptions parsed(const std::vector<std::string>& arguments, const char* include = nullptr) {
    Outcome outcome = parse(arguments, include);
    EXPECT_FALSE(outcome.status.has_value()) << "ended with " << outcome.status.value_or(0);
    return outcome.options.value_or(AssemblerOptions{});
}

TEST(CommandLine, Defaults) {
    Outcome outcome = parse({"prog.a48"});
    // Must be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(outcome.options.has_value());
    const AssemblerOptions& o = *outcome.options;
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(o.banner, "Tolva Assembler for i8048/49/50 [1.30].");
    EXPECT_EQ(o.sourceName, "prog.a48");
    EXPECT_FALSE(o.verbose || o.quiet || o.showCycles || o.listMacros || o.symbolTable || o.usageMap ||
                 o.debugInfo || o.ignoreCase || o.disableOptimizations);
    // The base that -c builds on: each -c adds 5, so "-cc" gives 25 + 5 + 5 = 35.
    EXPECT_EQ(o.textColumn, 25);
    EXPECT_EQ(o.pageHeight, 65);
    // The width without any -w; a bare -w selects 131 instead.
    EXPECT_EQ(o.pageWidth, 79);
    EXPECT_EQ(o.objectFormat, 0);
    EXPECT_EQ(o.fillByte, 0xFF);
    // Marks a listing nobody asked for. The first -p or -l does not add to it but gives 1, so
    // "-ppp" ends at 3 and not at -12342.
    EXPECT_EQ(o.pass1ListingLevel, -12345);
    EXPECT_EQ(o.pass2ListingLevel, -12345);
    // The path starts with a separator even when it has no entries, so "-Ia" yields ";a".
    EXPECT_EQ(o.includePath, ";");
    EXPECT_EQ(o.objectName, "");
    EXPECT_EQ(o.listingName, "");
    EXPECT_TRUE(o.definitions.empty());
}

// One row checks one field. To check two effects of the same arguments, the table repeats the
// arguments with another getter, as for "-h50q", which sets the height and then quiet.
struct FieldCase {
    std::vector<std::string> arguments;
    // Used in the failure message; get decides which field is read.
    const char* field;
    // A plain function pointer, so the small getters below can be named directly in the table.
    long (*get)(const AssemblerOptions&);
    long expected;
};

// These getters convert their fields to long, with flags becoming 0 or 1, so that numbers and
// flags fit one expected column.
long height(const AssemblerOptions& o) { return o.pageHeight; }
long width(const AssemblerOptions& o) { return o.pageWidth; }
long format(const AssemblerOptions& o) { return o.objectFormat; }
long column(const AssemblerOptions& o) { return o.textColumn; }
long cycles(const AssemblerOptions& o) { return o.showCycles; }
long quiet(const AssemblerOptions& o) { return o.quiet; }
long verbose(const AssemblerOptions& o) { return o.verbose; }
long fill(const AssemblerOptions& o) { return o.fillByte; }
long debug(const AssemblerOptions& o) { return o.debugInfo; }
long ignoreCase(const AssemblerOptions& o) { return o.ignoreCase; }
long macros(const AssemblerOptions& o) { return o.listMacros; }
long symbols(const AssemblerOptions& o) { return o.symbolTable; }
long usage(const AssemblerOptions& o) { return o.usageMap; }
long noOptimize(const AssemblerOptions& o) { return o.disableOptimizations; }
long pass1(const AssemblerOptions& o) { return o.pass1ListingLevel; }
long pass2(const AssemblerOptions& o) { return o.pass2ListingLevel; }

TEST(CommandLine, OptionLetters) {
    // Letters in one argument are read left to right, and an option takes its digits before the
    // next letter is read: "-w100v" sets width 100, then verbose. Out-of-range numbers are
    // limited, not refused, so "-w300" gives 200. A named listing gives pass 2 level 1 only if no
    // other option asks for output: with -t or -p beside it the level stays -12345, and with two
    // bare -l it is 2, not 3.
    const std::vector<FieldCase> cases = {
        // -h: digits, 1..19 raised to 20, 0 no paging, saturating digits
        {{"-h50q", "p"}, "pageHeight", height, 50},
        {{"-h50q", "p"}, "quiet", quiet, 1},
        {{"-h5", "p"}, "pageHeight", height, 20},
        {{"-h19", "p"}, "pageHeight", height, 20},
        {{"-h20", "p"}, "pageHeight", height, 20},
        {{"-h1000", "p"}, "pageHeight", height, 1000},
        {{"-h0", "p"}, "pageHeight", height, 0},
        {{"-h00012", "p"}, "pageHeight", height, 20},
        {{"-h65536", "p"}, "pageHeight", height, 65535},
        {{"-h99999999999999999999", "p"}, "pageHeight", height, 65535},
        {{"-h", "p"}, "pageHeight", height, 65},
        {{"-hv", "p"}, "verbose", verbose, 1},
        // -w: 131 without digits, otherwise limited to 60..200
        {{"-w", "p"}, "pageWidth", width, 131},
        {{"-w300", "p"}, "pageWidth", width, 200},
        {{"-w10", "p"}, "pageWidth", width, 60},
        {{"-w0", "p"}, "pageWidth", width, 60},
        {{"-w60", "p"}, "pageWidth", width, 60},
        {{"-w200", "p"}, "pageWidth", width, 200},
        {{"-w100v", "p"}, "pageWidth", width, 100},
        {{"-w100v", "p"}, "verbose", verbose, 1},
        {{"-w99999999999999999999", "p"}, "pageWidth", width, 200},
        // -s: one digit taken with it, 3..9 give binary
        {{"-s", "p"}, "objectFormat", format, 1},
        {{"-s1", "p"}, "objectFormat", format, 1},
        {{"-s2", "p"}, "objectFormat", format, 2},
        {{"-s0", "p"}, "objectFormat", format, 0},
        {{"-s7", "p"}, "objectFormat", format, 0},
        {{"-s3", "p"}, "objectFormat", format, 0},
        {{"-s2", "-s", "p"}, "objectFormat", format, 1},
        {{"-s2v", "p"}, "verbose", verbose, 1},
        // -c: each one moves the text column by 5
        {{"-cc", "p"}, "textColumn", column, 35},
        {{"-c", "-c", "-c", "p"}, "textColumn", column, 40},
        {{"-c", "p"}, "showCycles", cycles, 1},
        // -x takes one digit with it
        {{"-x5v", "p"}, "verbose", verbose, 1},
        {{"-x", "p"}, "verbose", verbose, 0},
        // flags
        {{"-z", "p"}, "fillByte", fill, 0},
        {{"-g", "p"}, "debugInfo", debug, 1},
        {{"-i", "p"}, "ignoreCase", ignoreCase, 1},
        {{"-m", "p"}, "listMacros", macros, 1},
        {{"-t", "p"}, "symbolTable", symbols, 1},
        {{"-u", "p"}, "usageMap", usage, 1},
        {{"-n", "p"}, "disableOptimizations", noOptimize, 1},
        {{"-q", "+q", "p"}, "quiet", quiet, 1},
        {{"p", "-gimtuvqz"}, "verbose", verbose, 1},
        // -l names the listing with the rest of the argument
        {{"-lq", "p"}, "quiet", quiet, 0},
        // a name-taking letter swallows the letters after it
        {{"-DAv", "p"}, "verbose", verbose, 0},
        {{"-oxv", "p"}, "verbose", verbose, 0},
        {{"-Iv", "p"}, "verbose", verbose, 0},
        // listing levels: -p and -l add one, a named listing alone gives a pass 2 listing
        {{"-p", "p"}, "pass1", pass1, 1},
        {{"-p", "p"}, "pass2", pass2, -12345},
        {{"-ppp", "p"}, "pass1", pass1, 3},
        {{"-l", "p"}, "pass2", pass2, 1},
        {{"-l", "-l", "p"}, "pass2", pass2, 2},
        {{"-l", "p"}, "pass1", pass1, -12345},
        {{"-lout.lst", "p"}, "pass2", pass2, 1},
        {{"-lout.lst", "p"}, "pass1", pass1, -12345},
        {{"-l-", "p"}, "pass2", pass2, 1},
        {{"-lout.lst", "-t", "p"}, "pass2", pass2, -12345},
        {{"-lout.lst", "-p", "p"}, "pass2", pass2, -12345},
        {{"-lout.lst", "-p", "p"}, "pass1", pass1, 1},
        {{"-lout.lst", "-l", "-l", "p"}, "pass2", pass2, 2},
        {{"-t", "p"}, "pass2", pass2, -12345},
    };
    for (const FieldCase& c : cases) {
        std::string shown;
        // Joins the whole argument list, because many rows differ only in a later argument.
        for (const std::string& argument : c.arguments) shown += argument + " ";
        // Every row is parsed afresh, and parsed itself reports a row that ends with an exit
        // status.
        EXPECT_EQ(c.get(parsed(c.arguments)), c.expected) << shown << "-> " << c.field;
    }
}

TEST(CommandLine, NamesTakeTheRestOfTheArgument) {
    // In "-vlq" the v is a flag, but l takes everything after it, so "q" becomes the listing name
    // and quiet is not set. Capitals and slashes in names are kept as typed.
    AssemblerOptions o = parsed({"-vlq", "-oOut.HEX", "src/Prog"});
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.listingName, "q");
    EXPECT_EQ(o.objectName, "Out.HEX");
    EXPECT_EQ(o.sourceName, "src/Prog");

    EXPECT_EQ(parsed({"-l-", "p"}).listingName, "-");
    // The later -o replaces the earlier name even though nothing follows it, so "first" must not
    // survive.
    EXPECT_EQ(parsed({"-ofirst", "-o", "p"}).objectName, "") << "an empty rest leaves the name to be derived";
    EXPECT_EQ(parsed({"-lfirst", "-lsecond", "p"}).listingName, "second");

    // Checks that long names are not cut. The extra "l" and "s" at the end make the three names
    // differ in length and last character, so a lost last character or a mix-up between them would
    // show.
    const std::string longName(120, 'n');
    o = parsed({"-o" + longName, "-l" + longName + "l", longName + "s"});
    EXPECT_EQ(o.objectName, longName);
    EXPECT_EQ(o.listingName, longName + "l");
    EXPECT_EQ(o.sourceName, longName + "s");
}

TEST(CommandLine, PageLengthMissingIsReportedAndParsingGoesOn) {
    // In "-hv" no digit follows h, so the message is printed and v is still read as its own
    // letter; the bare "-h" prints the message a second time. Neither changes the default height
    // of 65.
    Outcome outcome = parse({"-hv", "-h", "p"});
    ASSERT_TRUE(outcome.options.has_value());
    EXPECT_EQ(outcome.output, "Page length missing after -h.\nPage length missing after -h.\n");
    EXPECT_EQ(outcome.options->pageHeight, 65);
    EXPECT_TRUE(outcome.options->verbose);
}

TEST(CommandLine, Definitions) {
    struct Case {
        std::vector<std::string> arguments;
        // An ordered list and not a map, because definitions keep command-line order and repeats:
        // defining A, B and A again yields three entries.
        std::vector<std::pair<std::string, int32_t>> expected;
    };
    // Prefixes pick the base, so "010" is octal 8 and "0x10" is 16. Values are reduced to 32 bits
    // and read as signed: 4294967295 becomes -1, 4294967296 becomes 0 and -2147483649 becomes
    // 2147483647. "-D=5" has an empty name and is accepted without defining anything.
    const std::vector<Case> cases = {
        {{"-D"}, {{"DEBUG", 1}}},
        {{"-d"}, {{"DEBUG", 1}}},
        {{"-dY"}, {{"Y", 1}}},
        {{"-vDName"}, {{"Name", 1}}},
        {{"-DX=0x10"}, {{"X", 16}}},
        {{"-DX=0XfF"}, {{"X", 255}}},
        {{"-DX=010"}, {{"X", 8}}},
        {{"-DX=0"}, {{"X", 0}}},
        {{"-DX=-5"}, {{"X", -5}}},
        {{"-DX=+7"}, {{"X", 7}}},
        {{"-DX=-0x10"}, {{"X", -16}}},
        {{"-DX= \t9"}, {{"X", 9}}},
        {{"-DX=2147483647"}, {{"X", 2147483647}}},
        {{"-DX=0x80000000"}, {{"X", INT32_MIN}}},
        {{"-DX=4294967295"}, {{"X", -1}}},
        {{"-DX=4294967296"}, {{"X", 0}}},
        {{"-DX=-2147483649"}, {{"X", 2147483647}}},
        {{"-D=5"}, {}},
        {{"-DA", "-DB=2", "-DA=3"}, {{"A", 1}, {"B", 2}, {"A", 3}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // A source name is needed, since a parse without one ends with the usage line. It goes
        // into a copy, so the row stays unchanged.
        arguments.push_back("p");
        std::vector<std::pair<std::string, int32_t>> got;
        // The range binds to a data member of the returned temporary, which keeps the whole
        // AssemblerOptions alive for the loop. An accessor function returning a reference would
        // not give that guarantee before C++23.
        for (const SymbolDefinition& d : parsed(arguments).definitions) got.emplace_back(d.name, d.value);
        EXPECT_EQ(got, c.expected) << c.arguments.front();
    }
}

TEST(CommandLine, LongOptions) {
    const AssemblerOptions defaults = parsed({"p"});
    EXPECT_EQ(defaults.errorFormat, ErrorFormat::classic);
    EXPECT_EQ(defaults.errorLimit, 100000u);
    EXPECT_EQ(defaults.dependencyName, "");
    EXPECT_EQ(defaults.dependencyTarget, "");
    EXPECT_FALSE(defaults.selectBanks);

    // The last option stands after the source name on purpose: options are accepted on either side
    // of it.
    const AssemblerOptions options =
        parsed({"--error-format=gnu", "--max-errors=7", "--deps=out/p.d", "p", "--deps-target=all"});
    EXPECT_EQ(options.errorFormat, ErrorFormat::gnu);
    EXPECT_EQ(options.errorLimit, 7u);
    EXPECT_EQ(options.dependencyName, "out/p.d");
    EXPECT_EQ(options.dependencyTarget, "all");
    EXPECT_EQ(options.sourceName, "p");
    // A repeated long option replaces the earlier value, even when the later one restores the
    // default.
    EXPECT_EQ(parsed({"--error-format=gnu", "--error-format=classic", "p"}).errorFormat, ErrorFormat::classic);
    EXPECT_EQ(parsed({"--max-errors=0", "p"}).errorLimit, 0u);
    // The largest limit accepted, 2^32 - 1. One more is refused as an invalid value, not wrapped
    // as a -D value would be.
    EXPECT_EQ(parsed({"--max-errors=4294967295", "p"}).errorLimit, 4294967295u);
    EXPECT_TRUE(parsed({"p", "--select-banks"}).selectBanks);
    EXPECT_EQ(parsed({"p"}).lineLimit, 10000000u);
    EXPECT_EQ(parsed({"--max-lines=25", "p"}).lineLimit, 25u);
    EXPECT_EQ(parsed({"--max-lines=0", "p"}).lineLimit, 0u);
    EXPECT_EQ(parsed({"--max-lines=4294967295", "p"}).lineLimit, 4294967295u);
}

// An aggregate whose last member defaults to name, which works because name is declared, and so
// initialised, first. Rows add a fourth value only where the typed name differs from the chip's
// spelling, as "80c49" does from "80C49".
struct ChipCase {
    std::string name;
    InstructionSet instructionSet;
    uint16_t memorySize;
    std::string spelled = name;  ///< the chip's own spelling of the name, as the listing names it
};

// Each chip gives its instruction set and its memory size; without the
// option the run has the 8048's set, 4 KiB and no chip name.
TEST(CommandLine, CpuOption) {
    const AssemblerOptions defaults = parsed({"p"});
    EXPECT_EQ(defaults.cpuName, "");
    EXPECT_EQ(defaults.instructionSet, InstructionSet::mcs48);
    EXPECT_EQ(defaults.memorySize, 4096u);
    // Names match regardless of the case of the letter C, and cpuName receives the chip's own
    // spelling. The instruction set alone does not fix the memory size: the upi chips have 1024 or
    // 2048 bytes.
    const std::vector<ChipCase> chips = {
        {"8048", InstructionSet::mcs48, 4096}, {"8035", InstructionSet::mcs48, 4096},
        {"8039", InstructionSet::mcs48, 4096}, {"8040", InstructionSet::mcs48, 4096},
        {"8049", InstructionSet::mcs48, 4096}, {"8050", InstructionSet::mcs48, 4096},
        {"8041", InstructionSet::upi, 1024},   {"8741", InstructionSet::upi, 1024},
        {"8042", InstructionSet::upi, 2048},   {"8742", InstructionSet::upi, 2048},
        {"8748", InstructionSet::mcs48, 4096}, {"8749", InstructionSet::mcs48, 4096},
        {"8242", InstructionSet::upi, 2048},   {"8021", InstructionSet::i8021, 1024},
        {"8022", InstructionSet::i8022, 2048}, {"80C48", InstructionSet::cmos, 4096},
        {"80c49", InstructionSet::cmos, 4096, "80C49"}, {"80C39", InstructionSet::cmos, 4096},
        {"80c50", InstructionSet::cmos, 4096, "80C50"},
    };
    for (const ChipCase& chip : chips) {
        const AssemblerOptions options = parsed({"--cpu=" + chip.name, "p"});
        EXPECT_EQ(options.cpuName, chip.spelled);
        EXPECT_EQ(options.instructionSet, chip.instructionSet) << chip.name;
        EXPECT_EQ(options.memorySize, chip.memorySize) << chip.name;
    }
    // The last one given counts.
    EXPECT_EQ(parsed({"--cpu=8041", "p", "--cpu=8049"}).cpuName, "8049");
    // Checks that the later chip also replaces the instruction set, so nothing of the 8041's upi
    // choice remains.
    EXPECT_EQ(parsed({"--cpu=8041", "p", "--cpu=8049"}).instructionSet, InstructionSet::mcs48);
}

TEST(CommandLine, BinaryRangeForms) {
    EXPECT_FALSE(parsed({"p"}).binaryRange.has_value());
    struct Form {
        std::string value;
        uint16_t first;
        uint16_t last;
    };
    // Each end picks its own notation, so "16-0x1f" mixes decimal and hexadecimal. The last
    // address is stored as written and belongs to the range, so 0xFFFF fits in 16 bits and "0-0"
    // is a valid range of one address.
    const std::vector<Form> forms = {
        {"0x400-0xBFF", 0x400, 0xBFF},
        {"0X400-0xbff", 0x400, 0xBFF},
        {"1024-3071", 0x400, 0xBFF},
        {"0-0", 0, 0},
        {"0-65535", 0, 0xFFFF},
        {"0xffff-0xFFFF", 0xFFFF, 0xFFFF},
        {"0x0400-0x07ff", 0x400, 0x7FF},  // zeros after "0x" are plain hexadecimal
        {"16-0x1f", 0x10, 0x1F},
    };
    for (const Form& form : forms) {
        const std::optional<AddressRange> range = parsed({"--binary-range=" + form.value, "p"}).binaryRange;
        // Fatal because the lines below dereference the optional; a failure here ends the test and
        // leaves the remaining forms unchecked.
        ASSERT_TRUE(range.has_value()) << form.value;
        EXPECT_EQ(range->first, form.first) << form.value;
        EXPECT_EQ(range->last, form.last) << form.value;
    }
    // The last one given counts, as for the other long options.
    const std::optional<AddressRange> last = parsed({"--binary-range=0-1", "--binary-range=2-3", "p"}).binaryRange;
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->first, 2);
}

// "--no-warn" takes a list of kinds and adds to what an earlier one turned off.
TEST(CommandLine, WarningOptions) {
    const AssemblerOptions defaults = parsed({"p"});
    EXPECT_FALSE(defaults.warningsAsErrors);
    // Uses each index into warningNames as a Warning value, so a kind added to that array is
    // covered without touching this test. The enumerators must run from 0 in step with the array.
    for (size_t kind = 0; kind < warningNames.size(); ++kind) {
        EXPECT_FALSE(defaults.disabledWarnings.contains(static_cast<Warning>(kind)));
    }
    EXPECT_TRUE(parsed({"--warnings=error", "p"}).warningsAsErrors);

    // The list need not follow any order, and names are matched whole: "bank-wrap" must leave the
    // separate kind "bank" enabled.
    const AssemblerOptions some = parsed({"--no-warn=bank-wrap,hi-prefix", "p"});
    EXPECT_TRUE(some.disabledWarnings.contains(Warning::hiPrefix));
    EXPECT_TRUE(some.disabledWarnings.contains(Warning::bankWrap));
    EXPECT_FALSE(some.disabledWarnings.contains(Warning::forwardCondition));
    EXPECT_FALSE(some.disabledWarnings.contains(Warning::bank));

    const AssemblerOptions two = parsed({"--no-warn=bank", "p", "--no-warn=forward-condition"});
    EXPECT_TRUE(two.disabledWarnings.contains(Warning::bank));
    EXPECT_TRUE(two.disabledWarnings.contains(Warning::forwardCondition));
    EXPECT_FALSE(two.disabledWarnings.contains(Warning::hiPrefix));
    EXPECT_FALSE(two.warningsAsErrors);
}

TEST(CommandLine, IncludePath) {
    // Entries from -I come first, in command-line order, followed by the INCLUDE variable.
    EXPECT_EQ(parsed({"-Ia", "p"}).includePath, ";a");
    EXPECT_EQ(parsed({"-Ia", "-Ib/c", "p"}).includePath, ";a;b/c");
    EXPECT_EQ(parsed({"-Ia", "-Ib", "p"}, "c;d").includePath, ";a;b;c;d");
    EXPECT_EQ(parsed({"p"}, "c;d").includePath, ";c;d");
    // An empty INCLUDE gives the same path as an unset one, with no second separator.
    EXPECT_EQ(parsed({"p"}, "").includePath, ";");

    // The path holds at most 255 characters, whatever adds to it.
    EXPECT_EQ(parsed({"-I" + std::string(300, 'x'), "p"}).includePath, ";" + std::string(254, 'x'));
    // The environment's share is cut in the same way: 1 + 200 + 1 + 53 = 255, so 53 of its 100
    // characters remain.
    EXPECT_EQ(parsed({"-I" + std::string(200, 'a'), "p"}, std::string(100, 'b').c_str()).includePath,
              ";" + std::string(200, 'a') + ";" + std::string(53, 'b'));
    // The first entry fills the path exactly, so the second adds neither text nor a trailing ";".
    EXPECT_EQ(parsed({"-I" + std::string(254, 'a'), "-Ib", "p"}).includePath, ";" + std::string(254, 'a'));
}

// The expected output is the complete console text, so a missing or additional banner or usage
// line fails the row.
struct FailureCase {
    std::vector<std::string> arguments;
    std::string output;
};

TEST(CommandLine, EndingsWithStatusOne) {
    const std::string help = bannerLine + usageLine + helpText;
    // The parse stops at the first fatal argument, so "-k" wins over the later "?". An unknown
    // option prints banner, message and usage; an invalid value prints banner and message; a
    // missing source prints usage without the banner. A "?" before any source asks for help, but
    // after "a.a48" it counts as a second input file. In "-s12" the 1 belongs to s, so 2 is
    // reported as the unknown letter, and a lower-case -d is reported as -D.
    const std::vector<FailureCase> cases = {
        {{}, bannerLine + usageLine},
        {{"?"}, help},
        {{"?", "p"}, help},
        {{"-?"}, help},
        {{"-k", "-v?", "p"}, bannerLine + "Unknown option -k.\n" + usageLine},
        // A -D value must be wholly a number as "%li" reads it.
        {{"-DREVB=yes", "p"}, bannerLine + "Invalid value in option -DREVB=yes.\n"},
        {{"-dV=12abc", "p"}, bannerLine + "Invalid value in option -DV=12abc.\n"},
        {{"-DX=08", "p"}, bannerLine + "Invalid value in option -DX=08.\n"},
        {{"-DX=0x", "p"}, bannerLine + "Invalid value in option -DX=0x.\n"},
        {{"-DX=0xg", "p"}, bannerLine + "Invalid value in option -DX=0xg.\n"},
        {{"-DX=5=6", "p"}, bannerLine + "Invalid value in option -DX=5=6.\n"},
        {{"-DX=", "p"}, bannerLine + "Invalid value in option -DX=.\n"},
        {{"-DX=-", "p"}, bannerLine + "Invalid value in option -DX=-.\n"},
        {{"-DX=9 ", "p"}, bannerLine + "Invalid value in option -DX=9 .\n"},
        {{"-v", "-c?", "p"}, help},
        {{"p", "-g", "-?"}, help},
        {{"+?", "p"}, help},
        {{"+q?"}, help},
        {{"-vk", "p"}, bannerLine + "Unknown option -k.\n" + usageLine},
        {{"-s12", "p"}, bannerLine + "Unknown option -2.\n" + usageLine},
        {{"-x12", "p"}, bannerLine + "Unknown option -2.\n" + usageLine},
        {{"-a", "p"}, bannerLine + "Unknown option -a.\n" + usageLine},
        {{"-V", "p"}, bannerLine + "Unknown option -V.\n" + usageLine},
        {{"+q", "+x", "p"}, bannerLine + "Unknown option +x.\n" + usageLine},
        {{"+v", "p"}, bannerLine + "Unknown option +v.\n" + usageLine},
        {{"a.a48", "b.a48"}, "Only one input file can be specified.\n"},
        {{"a.a48", "?"}, "Only one input file can be specified.\n"},
        {{"-v", "-t"}, usageLine},
        {{"+q"}, usageLine},
        {{"-h"}, "Page length missing after -h.\n" + usageLine},
        // The long options take exactly the values they document.
        {{"--error-format=GNU", "p"}, bannerLine + "Invalid value in option --error-format=GNU.\n"},
        {{"--error-format=", "p"}, bannerLine + "Invalid value in option --error-format=.\n"},
        {{"--max-errors=-1", "p"}, bannerLine + "Invalid value in option --max-errors=-1.\n"},
        {{"--max-errors=4294967296", "p"}, bannerLine + "Invalid value in option --max-errors=4294967296.\n"},
        {{"--max-errors=", "p"}, bannerLine + "Invalid value in option --max-errors=.\n"},
        {{"--max-lines=1e7", "p"}, bannerLine + "Invalid value in option --max-lines=1e7.\n"},
        {{"--max-lines=", "p"}, bannerLine + "Invalid value in option --max-lines=.\n"},
        {{"--deps=", "p"}, bannerLine + "Invalid value in option --deps=.\n"},
        {{"--deps-target=", "p"}, bannerLine + "Invalid value in option --deps-target=.\n"},
        {{"--cpu=8051", "p"}, bannerLine + "Invalid value in option --cpu=8051.\n"},
        {{"--cpu=i8042", "p"}, bannerLine + "Invalid value in option --cpu=i8042.\n"},
        {{"--cpu=upi42", "p"}, bannerLine + "Invalid value in option --cpu=upi42.\n"},
        {{"--cpu=8042 ", "p"}, bannerLine + "Invalid value in option --cpu=8042 .\n"},
        {{"--cpu=", "p"}, bannerLine + "Invalid value in option --cpu=.\n"},
        {{"p", "--cpu=80"}, bannerLine + "Invalid value in option --cpu=80.\n"},
        // An address range: two numbers of 0 to 0xFFFF, decimal without a
        // leading zero or hexadecimal after "0x", the first not above the second.
        {{"--binary-range=0x800-0x400", "p"}, bannerLine + "Invalid value in option --binary-range=0x800-0x400.\n"},
        {{"--binary-range=0-0x10000", "p"}, bannerLine + "Invalid value in option --binary-range=0-0x10000.\n"},
        {{"--binary-range=0-65536", "p"}, bannerLine + "Invalid value in option --binary-range=0-65536.\n"},
        {{"--binary-range=0-99999999999", "p"}, bannerLine + "Invalid value in option --binary-range=0-99999999999.\n"},
        {{"--binary-range=0x400", "p"}, bannerLine + "Invalid value in option --binary-range=0x400.\n"},
        {{"--binary-range=0x400-", "p"}, bannerLine + "Invalid value in option --binary-range=0x400-.\n"},
        {{"--binary-range=-0x400", "p"}, bannerLine + "Invalid value in option --binary-range=-0x400.\n"},
        {{"--binary-range=", "p"}, bannerLine + "Invalid value in option --binary-range=.\n"},
        {{"--binary-range=0400-0777", "p"}, bannerLine + "Invalid value in option --binary-range=0400-0777.\n"},
        {{"--binary-range=0x-0x10", "p"}, bannerLine + "Invalid value in option --binary-range=0x-0x10.\n"},
        {{"--binary-range=0x400-0xbfg", "p"}, bannerLine + "Invalid value in option --binary-range=0x400-0xbfg.\n"},
        {{"--binary-range=1-2-3", "p"}, bannerLine + "Invalid value in option --binary-range=1-2-3.\n"},
        {{"--binary-range=+1-2", "p"}, bannerLine + "Invalid value in option --binary-range=+1-2.\n"},
        {{"--binary-range= 1-2", "p"}, bannerLine + "Invalid value in option --binary-range= 1-2.\n"},
        {{"--binary-range=400h-7ffh", "p"}, bannerLine + "Invalid value in option --binary-range=400h-7ffh.\n"},
        {{"--binary-range=1..2", "p"}, bannerLine + "Invalid value in option --binary-range=1..2.\n"},
        // Warnings: "error" is the one value; kinds by their exact names, none empty.
        {{"--warnings=errors", "p"}, bannerLine + "Invalid value in option --warnings=errors.\n"},
        // --select-banks takes no value: the rest is read as letters.
        {{"--select-banks=yes", "p"}, bannerLine + "Unknown option --.\n" + usageLine},
        {{"--warnings=", "p"}, bannerLine + "Invalid value in option --warnings=.\n"},
        {{"--no-warn=", "p"}, bannerLine + "Invalid value in option --no-warn=.\n"},
        {{"--no-warn=hi", "p"}, bannerLine + "Invalid value in option --no-warn=hi.\n"},
        {{"--no-warn=Bank", "p"}, bannerLine + "Invalid value in option --no-warn=Bank.\n"},
        {{"--no-warn=bank,", "p"}, bannerLine + "Invalid value in option --no-warn=bank,.\n"},
        {{"--no-warn=bank,,hi-prefix", "p"}, bannerLine + "Invalid value in option --no-warn=bank,,hi-prefix.\n"},
        {{"--no-warn=bank, hi-prefix", "p"}, bannerLine + "Invalid value in option --no-warn=bank, hi-prefix.\n"},
        // A long option without "=" is none of them.
        {{"--deps", "p"}, bannerLine + "Unknown option --.\n" + usageLine},
    };
    for (const FailureCase& c : cases) {
        Outcome outcome = parse(c.arguments);
        // The first row has no arguments, and calling front() on an empty vector is undefined.
        std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        // Compares optionals, so a parse that unexpectedly succeeds has an empty status and simply
        // counts as unequal.
        EXPECT_EQ(outcome.status, std::optional<int>(exit_status::usage)) << shown;
        EXPECT_EQ(outcome.output, c.output) << shown;
    }
}

TEST(Help, TextsInSortedOrder) {
    // Ties the expected strings at the top to the generated texts, so the parsing tests and the
    // help functions are held to the same wording.
    EXPECT_EQ(usage_line(), usageLine);
    EXPECT_EQ(help_text(), helpText);
    AssemblerOptions options;
    // A short banner shows that banner_line takes this part from the options and adds the rest
    // itself.
    options.banner = "B";
    EXPECT_EQ(banner_line(options), "B  Copyright (c) 2026 The Tolva developers\n\n");
}

TEST(Help, SortRuleAndSummaryWithPlusLines) {
    // Shuffled on purpose, with both signs and both cases of "b", so the result cannot come from
    // keeping the input order.
    constexpr std::array<std::string_view, 4> general = {"-b x", "+a y", "-a z", "-B w"};
    constexpr std::array<std::string_view, 1> processor = {"+a b"};
    constexpr std::array<std::string_view, 2> formats = {"-a a", "+c q"};
    HelpTable table = make_help_table(general, processor, formats);
    std::vector<std::string_view> order(table.entries().begin(), table.entries().end());
    // Lines from the three groups are mixed and sorted by the letter after the sign, capitals
    // first. For the same letter "-" comes before "+", the reverse of their ASCII order, and then
    // the remaining text decides: "-a z" precedes "+a b".
    EXPECT_EQ(order, (std::vector<std::string_view>{"-B w", "-a a", "-a z", "+a b", "+a y", "-b x", "+c q"}));
    // Each letter is listed once per sign, so the two "-a" lines give one "a", and the plus
    // letters follow in a group of their own.
    EXPECT_EQ(option_summary(table), "-Bab +ac");

    EXPECT_EQ(option_summary(make_help_table(std::span(general).subspan(0, 1), {}, {})), "-b");
    // With only a plus line the leading "-" is still written, followed by an empty set of letters.
    EXPECT_EQ(option_summary(make_help_table(std::span(general).subspan(1, 1), {}, {})), "- +a");
}

TEST(Help, TableKeepsThirtyLines) {
    std::vector<std::string> texts;
    // Builds 26 + 3 = 29 general lines, one below the limit, so the next group crosses it.
    for (char letter = 'a'; letter < 'a' + 26; ++letter) texts.push_back(std::string("-") + letter + " general");
    for (char letter = 'A'; letter < 'A' + 3; ++letter) texts.push_back(std::string("-") + letter + " general");
    // The views point into texts, so they are made after the last push_back; growing the vector
    // later could move the strings and leave the views dangling.
    std::vector<std::string_view> general(texts.begin(), texts.end());
    const std::array<std::string_view, 2> processor = {"-P processor", "-Q processor"};
    const std::array<std::string_view, 1> formats = {"-R format"};
    HelpTable table = make_help_table(general, processor, formats);
    // Of 29 + 2 + 1 = 32 lines, the table keeps the first 30 in group order, so "-P" gets in while
    // "-Q" and "-R" are left out.
    ASSERT_EQ(table.count, 30u);
    EXPECT_EQ(table.entries()[0], "-A general");
    EXPECT_EQ(table.entries()[3], "-P processor");
    // Shows that the cut happens before sorting: if the 32 lines were sorted first, Q and R would
    // be kept and y and z lost.
    EXPECT_EQ(option_summary(table), "-ABCPabcdefghijklmnopqrstuvwxyz");
}

}  // namespace
}  // namespace tolva
