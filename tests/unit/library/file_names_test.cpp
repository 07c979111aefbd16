/*
 * Checks how the names of a run are settled: where an extension begins, which existing file a
 * source name stands for, and the title and output names that follow from it. The helper locate
 * sets up a platform with the given files, runs locate_source_and_names on its own copy of the
 * options and returns them changed, with the status and message if no source was found. Output
 * names already set are kept; the others are filled in.
 */
#include "library/file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "exit_status.h"
#include "listing/message_printer.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

TEST(FileNames, WithoutExtension) {
    // The last dot counts, and only if no slash, backslash or colon follows it, so dir.x/prog
    // stays whole. The first character is that of the whole name, not of its last part: dir/.x
    // loses its .x while .a48 is kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"prog.a48", "prog"},
        {"prog", "prog"},
        {"a.b.c", "a.b"},
        {"prog.", "prog"},
        {"dir/prog.s", "dir/prog"},
        {"dir.x/prog", "dir.x/prog"},
        {"dir.x\\prog", "dir.x\\prog"},
        {"c.d:prog", "c.d:prog"},
        {"./prog", "./prog"},
        {".a48", ".a48"},     // the first character is never searched
        {"..x", "."},         // the second one is
        {"dir/.x", "dir/"},
        {"a", "a"},
        {".", "."},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(without_extension(name), expected) << name;
}

/// The options after locating `sourceName` among `files`, or the status and
/// output when the source was not found.
struct Located {
    AssemblerOptions options;
    // Empty when the source was found.
    std::optional<int> status;
    std::string output;
};

Located locate(AssemblerOptions options, const std::vector<std::string>& files,
               const std::vector<std::string>& directories = {}) {
    MemoryPlatform platform;
    // The tests look only at which names exist, so one newline is content enough.
    for (const std::string& name : files) platform.add_file(name, "\n");
    for (const std::string& name : directories) platform.add_directory(name);
    Located located;
    try {
        // Failure is signalled by an exception, and options is changed in place, so it is returned
        // in both cases, perhaps unfinished after a failure. The printer is gone before the output
        // is read below.
        MessagePrinter messages(platform.standard_output());
        locate_source_and_names(options, platform, messages);
    } catch (const ExitRequest& request) {
        located.status = request.status;
    }
    located.options = std::move(options);
    located.output = platform.standard_output_text();
    return located;
}

AssemblerOptions source(const std::string& name) {
    AssemblerOptions options;
    options.sourceName = name;
    return options;
}

TEST(FileNames, ExtensionsAreTriedInOrder) {
    struct Case {
        std::string name;
        std::vector<std::string> files;
        std::vector<std::string> directories;
        std::string found;
    };
    // The name as given is tried first, then .a48, .asm and .s. An extension is appended, not
    // exchanged: prog.x becomes prog.x.asm. A trailing dot is not doubled, and a directory of a
    // matching name is passed over.
    const std::vector<Case> cases = {
        {"prog", {"prog.a48", "prog.asm", "prog.s"}, {}, "prog.a48"},
        {"prog", {"prog.asm", "prog.s"}, {}, "prog.asm"},
        {"prog", {"prog.s"}, {}, "prog.s"},
        {"prog", {"prog", "prog.a48"}, {}, "prog"},
        {"prog.", {"prog.a48"}, {}, "prog.a48"},
        {"prog.x", {"prog.x.asm"}, {}, "prog.x.asm"},
        {"prog", {"prog.asm"}, {"prog.a48"}, "prog.asm"},
        {"prog.a48", {"prog.a48.s"}, {"prog.a48"}, "prog.a48.s"},
    };
    for (const Case& c : cases) {
        Located located = locate(source(c.name), c.files, c.directories);
        EXPECT_FALSE(located.status.has_value()) << c.name;
        EXPECT_EQ(located.options.sourceName, c.found) << c.name;
    }
}

TEST(FileNames, SourceNotFound) {
    // The message names the last candidate, the one with .s. The files below are near misses:
    // Nothing.a48 differs from nothing in letter case, and prog.a48 is a directory.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nothing", "Can't open source file nothing.s.\n"},
        {"NOTHING", "Can't open source file NOTHING.s.\n"},
        {"prog.", "Can't open source file prog.s.\n"},
        {"src.a48", "Can't open source file src.a48.s.\n"},  // a directory of that name is not a source
        {"", "Can't open source file .s.\n"},
    };
    for (const auto& [name, output] : cases) {
        Located located = locate(source(name), {"prog.asm.x", "Nothing.a48"}, {"src.a48", "prog.a48"});
        EXPECT_EQ(located.status, std::optional<int>(exit_status::fileError)) << name;
        EXPECT_EQ(located.output, output) << name;
    }
}

TEST(FileNames, NamesKeepTheSourcesLetterCaseAndTheTitleIsInCapitals) {
    // prog.a48 differs from PROG in letter case, so it must not be taken although .a48 is tried
    // before .asm.
    Located located = locate(source("PROG"), {"PROG.asm", "prog.a48"});
    ASSERT_FALSE(located.status.has_value());
    const AssemblerOptions& o = located.options;
    EXPECT_EQ(o.sourceName, "PROG.asm");
    EXPECT_EQ(o.title, "PROG.ASM");
    EXPECT_EQ(o.objectName, "PROG.bin");
    EXPECT_EQ(o.listingName, "PROG.lst");
    EXPECT_EQ(o.debugName, "PROG.dbg");

    located = locate(source("MyProg.A48"), {"MyProg.A48"});
    EXPECT_EQ(located.options.sourceName, "MyProg.A48");
    EXPECT_EQ(located.options.title, "MYPROG.A48");
    EXPECT_EQ(located.options.objectName, "MyProg.bin");
    EXPECT_EQ(located.options.listingName, "MyProg.lst");

    // Only ASCII letters change case in the title; other bytes stay as they are.
    located = locate(source("\xC3\x84z"), {"\xC3\x84z.a48"});
    EXPECT_EQ(located.options.sourceName, "\xC3\x84z.a48");
    EXPECT_EQ(located.options.title, "\xC3\x84Z.A48");
}

TEST(FileNames, ObjectExtensionFollowsTheFormat) {
    // The format picks the extension of the object file alone; the debug file ends in .dbg in each
    // case.
    const std::vector<std::pair<uint16_t, std::string>> cases = {{0, "p.bin"}, {1, "p.s19"}, {2, "p.hex"}};
    for (const auto& [format, object] : cases) {
        AssemblerOptions options = source("p.a48");
        options.objectFormat = format;
        Located located = locate(options, {"p.a48"});
        EXPECT_EQ(located.options.objectName, object);
        EXPECT_EQ(located.options.debugName, "p.dbg");
    }
}

TEST(FileNames, NamedOutputsAreKeptAsWritten) {
    AssemblerOptions options = source("p.a48");
    // Format 1 would give .s19, but a name already set wins. The debug name follows the object's
    // name, while the listing still follows the source's.
    options.objectFormat = 1;
    options.objectName = "x.hex";
    Located located = locate(options, {"p.a48"});
    EXPECT_EQ(located.options.objectName, "x.hex");
    EXPECT_EQ(located.options.debugName, "x.dbg");
    EXPECT_EQ(located.options.listingName, "p.lst");

    options = source("P.A48");
    options.objectName = "Out/X.Bin";
    options.listingName = "-";
    located = locate(options, {"P.A48"});
    EXPECT_EQ(located.options.objectName, "Out/X.Bin");
    EXPECT_EQ(located.options.debugName, "Out/X.dbg");
    EXPECT_EQ(located.options.title, "P.A48");
    EXPECT_EQ(located.options.listingName, "-");

    options = source("p.a48");
    options.objectName = "nul";
    EXPECT_EQ(locate(options, {"p.a48"}).options.debugName, "nul.dbg");
}

TEST(FileNames, SourceInADirectory) {
    Located located = locate(source("dir/Name.a48"), {"dir/Name.a48"});
    const AssemblerOptions& o = located.options;
    EXPECT_EQ(o.sourceName, "dir/Name.a48");
    // Outputs are named beside the source, but the title drops the path. A backslash or a drive's
    // colon ends the path just as a slash does.
    EXPECT_EQ(o.title, "NAME.A48");
    EXPECT_EQ(o.objectName, "dir/Name.bin");
    EXPECT_EQ(o.listingName, "dir/Name.lst");
    EXPECT_EQ(o.debugName, "dir/Name.dbg");

    EXPECT_EQ(locate(source("a.b/prog"), {"a.b/prog.s"}).options.objectName, "a.b/prog.bin");
    EXPECT_EQ(locate(source("c:\\src\\x.a48"), {"c:\\src\\x.a48"}).options.title, "X.A48");
    EXPECT_EQ(locate(source("c:x.a48"), {"c:x.a48"}).options.title, "X.A48");
}

TEST(FileNames, LongNamesAreKeptWholeAndTheTitleIsCut) {
    // Without its directory the title would be 96 letters and .A48, 100 characters. It is cut to
    // the page width less 6: 79 gives 73, and 60 gives 54 below.
    const std::string stem = "sub/" + std::string(96, 'L');
    Located located = locate(source(stem), {stem + ".a48"});
    const AssemblerOptions& o = located.options;
    ASSERT_FALSE(located.status.has_value());
    EXPECT_EQ(o.sourceName, stem + ".a48");
    EXPECT_EQ(o.objectName, stem + ".bin");
    EXPECT_EQ(o.listingName, stem + ".lst");
    EXPECT_EQ(o.debugName, stem + ".dbg");
    EXPECT_EQ(o.title, std::string(73, 'L')) << "the default width 79 leaves 73 characters";

    AssemblerOptions narrow = source(stem + ".a48");
    narrow.pageWidth = 60;
    EXPECT_EQ(locate(narrow, {stem + ".a48"}).options.title, std::string(54, 'L'));

    AssemblerOptions wide = source("abc.a48");
    // A wider page only raises the limit; a short title is not padded.
    wide.pageWidth = 200;
    EXPECT_EQ(locate(wide, {"abc.a48"}).options.title, "ABC.A48");
}

}  // namespace
}  // namespace tolva
