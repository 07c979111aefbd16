/*
 * Tests the search for include files on its own, on an in-memory platform and without running an
 * assembly. search_include() tries the folders of the include path in turn and then the includer's
 * folder, which folder_of() takes from the includer's name. It records the folders it tried, and
 * search_subject() turns such a list into text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/include_search.h"
#include "platform/memory_platform.h"

namespace tolva {
namespace {

using Folders = std::vector<std::string>;

TEST(IncludeSearch, FolderOfAFileName) {
    struct Case {
        const char* name;
        const char* folder;
    };
    // The name is cut at its last "/", "\" or ":". The separator is dropped except where it
    // carries meaning: "c:" keeps its colon, and "/main.a48" gives "/", since an empty text means
    // the current folder.
    const std::vector<Case> cases = {
        {"main.a48", ""},    {"src/main.a48", "src"}, {"a/b/c.inc", "a/b"}, {"lib\\x.inc", "lib"},
        {"c:x.inc", "c:"},   {"/main.a48", "/"},      {"./x.inc", "."},     {"src/", "src"},
    };
    for (const Case& c : cases) EXPECT_EQ(folder_of(c.name), c.folder) << c.name;
}

TEST(IncludeSearch, ThePathFirstThenBesideTheIncluder) {
    // The include path of "-Ia -Ib"; the includer lies in src. Each case has
    // the file in the folders listed, and is found in the first of the order.
    struct Case {
        // An empty entry puts the file in the current folder, which the search lists as ".".
        Folders present;
        const char* found;
        // Ends with the folder of the hit: with copies in b and src the list is ".", "a", "b", and
        // src is not reached.
        Folders tried;
    };
    const std::vector<Case> cases = {
        {{"", "a", "b", "src"}, "x.inc", {"."}},
        {{"a", "b", "src"}, "a/x.inc", {".", "a"}},
        {{"b", "src"}, "b/x.inc", {".", "a", "b"}},
        {{"src"}, "src/x.inc", {".", "a", "b", "src"}},
        {{}, nullptr, {".", "a", "b", "src"}},
    };
    for (const Case& c : cases) {
        MemoryPlatform platform;
        for (const std::string& folder : c.present) platform.add_file(folder.empty() ? "x.inc" : folder + "/x.inc", "");
        // The path starts with an empty entry, which stands for the current folder and so puts it
        // first.
        IncludeSearch search = search_include(platform, ";a;b", "src/main.a48", "x.inc");
        EXPECT_EQ(search.folders, c.tried);
        if (c.found == nullptr) {
            EXPECT_EQ(search.file, nullptr);
        } else {
            EXPECT_NE(search.file, nullptr) << c.found;
            EXPECT_EQ(search.foundName, c.found);
        }
    }
}

TEST(IncludeSearch, AFolderIsTriedOnce) {
    struct Case {
        const char* what;
        const char* includePath;
        const char* includer;
        const char* name;
        Folders tried;
    };
    const std::vector<Case> cases = {
        {"an includer in the current folder", ";a", "main.a48", "x.inc", {".", "a"}},
        {"an includer in a folder of the path", ";src;a", "src/main.a48", "x.inc", {".", "src", "a"}},
        {"a folder given twice", ";a;a", "main.a48", "x.inc", {".", "a"}},
        {"a name from the root is not looked for beside", ";a", "src/main.a48", "/x.inc", {".", "a"}},
        {"nor one from a backslash", ";a", "src/main.a48", "\\x.inc", {".", "a"}},
        {"a name with a folder is", ";", "src/main.a48", "sub/x.inc", {".", "src"}},
    };
    for (const Case& c : cases) {
        // No file is added, so the search runs through its whole order and the list shows all
        // folders it would use.
        MemoryPlatform platform;
        IncludeSearch search = search_include(platform, c.includePath, c.includer, c.name);
        EXPECT_EQ(search.folders, c.tried) << c.what;
    }
}

TEST(IncludeSearch, BesideTheIncluderJoinsItsFolder) {
    MemoryPlatform platform;
    platform.add_file("src/sub/x.inc", "");
    platform.add_file("c:x.inc", "");
    // The includer's folder is put before the complete name, "sub/" included. After "c:" no slash
    // is inserted.
    EXPECT_EQ(search_include(platform, ";", "src/main.a48", "sub/x.inc").foundName, "src/sub/x.inc");
    EXPECT_EQ(search_include(platform, ";", "c:main.a48", "x.inc").foundName, "c:x.inc");
}

TEST(IncludeSearch, SubjectNamesTheFoldersInTheirOrder) {
    EXPECT_EQ(search_subject("x.inc", {".", "inc", "src"}), "x.inc (searched: ., inc, src)");
    EXPECT_EQ(search_subject("x.inc", {"."}), "x.inc (searched: .)");
}

}  // namespace
}  // namespace tolva
