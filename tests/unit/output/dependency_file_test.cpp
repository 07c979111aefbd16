#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/message_printer.h"
#include "output/dependency_file.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

TEST(DependencyFile, NamesAreQuotedForMake) {
    struct Case {
        const char* name;
        const char* quoted;
    };
    const std::vector<Case> cases = {
        {"prog.a48", "prog.a48"},
        {"inc/defs.inc", "inc/defs.inc"},
        {"my defs.inc", "my\\ defs.inc"},
        {"a  b", "a\\ \\ b"},
        {"no#1.inc", "no\\#1.inc"},
        {"cost$.bin", "cost$$.bin"},
        {"$$", "$$$$"},
        {"c:data.hex", "c\\:data.hex"},
        {"lib\\defs.inc", "lib\\defs.inc"},        // a backslash before an ordinary character stays single
        {"a\\\\b", "a\\\\b"},
        {"a\\ b", "a\\\\\\ b"},                    // the backslash is doubled, then the space takes its own
        {"a\\\\#b", "a\\\\\\\\\\#b"},
        {"c:\\inc", "c\\:\\inc"},
        {"a\\:b", "a\\\\\\:b"},
        {"a\\$b", "a\\$$b"},                        // "$" takes no backslash
    };
    for (const Case& c : cases) EXPECT_EQ(make_quoted(c.name), c.quoted) << c.name;
}

TEST(DependencyFile, RuleThenAnEmptyRuleForEachIncludedFile) {
    EXPECT_EQ(dependency_text({{"prog.bin", "prog.lst"}, {"prog.a48", "defs.inc", "logo.bin"}}),
              "prog.bin prog.lst: prog.a48 defs.inc logo.bin\n"
              "\n"
              "defs.inc:\n"
              "\n"
              "logo.bin:\n");
    EXPECT_EQ(dependency_text({{"prog.bin"}, {"prog.a48"}}), "prog.bin: prog.a48\n");
    EXPECT_EQ(dependency_text({{"out file.bin"}, {"my prog.a48", "a:b.inc"}}),
              "out\\ file.bin: my\\ prog.a48 a\\:b.inc\n\na\\:b.inc:\n");
}

/// The rule of a dependency text, without the empty rules after it.
std::string rule_of(const std::string& text) {
    const size_t end = text.find("\n\n");
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

TEST(DependencyFile, LongRulesAreContinued) {
    // "t:" and nine names of 9 characters: a line holds the mark " \" within
    // 79 columns, so the first line takes seven names (2 + 7 * 10 + 2 = 74;
    // an eighth would give 84), the next the other two.
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'i'; ++c) names.push_back(std::string(5, c) + ".inc");
    EXPECT_EQ(rule_of(dependency_text({{"t"}, names})),
              "t: aaaaa.inc bbbbb.inc ccccc.inc ddddd.inc eeeee.inc fffff.inc ggggg.inc \\\n"
              " hhhhh.inc iiiii.inc\n");

    // "t: " + name + " \" is 79 characters: the line is full. One more
    // character and the name goes to the next line; a name longer than a line
    // stands alone on its own.
    const std::string fits(74, 'f');
    EXPECT_EQ(rule_of(dependency_text({{"t"}, {fits, "x"}})), "t: " + fits + " \\\n x\n");
    EXPECT_EQ(rule_of(dependency_text({{"t"}, {fits + "g", "x"}})), "t: \\\n " + fits + "g \\\n x\n");
    const std::string huge(100, 'h');
    EXPECT_EQ(rule_of(dependency_text({{"t"}, {"a", huge, "b"}})), "t: a \\\n " + huge + " \\\n b\n");
}

TEST(DependencyFile, WrittenThroughATemporaryFile) {
    MemoryPlatform platform;
    MessagePrinter messages(platform.standard_output());
    platform.add_file("prog.d", "old rule\n");
    ASSERT_TRUE(write_dependency_file(platform, messages, "prog.d", {{"prog.bin"}, {"prog.a48"}}));
    ASSERT_TRUE(platform.has_file("prog.d"));
    EXPECT_EQ(*platform.file("prog.d"), "prog.bin: prog.a48\n");
    EXPECT_FALSE(platform.has_file("prog.d.tmp"));
    EXPECT_EQ(platform.standard_output_text(), "");
}

TEST(DependencyFile, FailuresLeaveTheOldFileAndNoTemporaryOne) {
    struct Case {
        const char* what;
        const char* directory;   // a name that cannot be written as a file
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the temporary file cannot be created", "deps/prog.d.tmp", "Can't create output file deps/prog.d.\n"},
        {"the file cannot be renamed into place", "deps/prog.d", "Can't create output file deps/prog.d.\n"},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        MessagePrinter messages(platform.standard_output());
        platform.add_directory(c.directory);
        EXPECT_FALSE(write_dependency_file(platform, messages, "deps/prog.d", {{"prog.bin"}, {"prog.a48"}})) << c.what;
        EXPECT_EQ(platform.standard_output_text(), c.message) << c.what;
        EXPECT_FALSE(platform.has_file("deps/prog.d.tmp")) << c.what;
        EXPECT_FALSE(platform.has_file("deps/prog.d")) << c.what;
    }
}

TEST(DependencyFile, DeviceIsWrittenDirectly) {
    MemoryPlatform platform;
    MessagePrinter messages(platform.standard_output());
    platform.add_full_device("full");
    EXPECT_FALSE(write_dependency_file(platform, messages, "full", {{"prog.bin"}, {"prog.a48"}}));
    EXPECT_EQ(platform.standard_output_text(), "Error writing output file full.\n");
    EXPECT_TRUE(platform.has_file("full")) << "the device stays";
    EXPECT_FALSE(platform.has_file("full.tmp"));
}

}  // namespace
}  // namespace tolva
