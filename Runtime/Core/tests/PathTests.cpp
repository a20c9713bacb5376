// Path text helpers and the current directory that relative paths resolve against.
#include "Runtime/Core/Files/PathUtility.h"

#include <gtest/gtest.h>

#include <string>

TEST(Paths, JoinPutsExactlyOneSeparatorBetweenParts)
{
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // When both sides bring a separator one is dropped, so "a//" and "/b" keep the doubled one of
    // the left part and give "a//b". An empty part adds no separator at all.
    const Case cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"},       {"a", "", "a"},
        {"a/", "b", "a/b"},  {"a", "/b", "a/b"}, {"a//", "/b", "a//b"}, {"/", "x", "/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.joined, JoinPath(c.a, c.b)) << c.a << " + " << c.b;
}

TEST(Paths, ExtensionsBelongToTheLastComponentOnly)
{
    EXPECT_EQ("gz", GetExtension("archive.tar.gz"));
    // The dot lies before the last separator, so it belongs to the directory and the file has no
    // extension.
    EXPECT_EQ("", GetExtension("dir.v2/file"));
    // A leading dot counts like any other: all of "profile" is taken as the extension.
    EXPECT_EQ("profile", GetExtension("home/.profile"));
    EXPECT_EQ("", GetExtension("noext"));
    EXPECT_EQ("", GetExtension("trailing."));

    EXPECT_EQ("dir/file", RemoveExtension("dir/file.txt"));
    EXPECT_EQ("dir.v2/file", RemoveExtension("dir.v2/file"));
    EXPECT_EQ("archive.tar", RemoveExtension("archive.tar.gz"));

    // An empty extension adds no dot, so the name does not become "file.".
    EXPECT_EQ("file", AppendExtension("file", ""));
    EXPECT_EQ("file.txt", AppendExtension("file", "txt"));
}

TEST(Paths, LastComponentSplitsAtTheFinalSeparator)
{
    struct Case {
        const char* path;
        const char* last;
        const char* rest;
    };
    // The separator itself goes to neither half. For "/top" the rest is therefore empty, not "/",
    // and joining the halves again gives "top" without its root.
    const Case cases[] = {
        {"a/b/c.txt", "c.txt", "a/b"}, {"name", "name", ""}, {"dir/", "", "dir"},
        {"/top", "top", ""},           {"", "", ""},         {"/a/b", "b", "/a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.last, GetLastPathComponent(c.path)) << c.path;
        EXPECT_EQ(c.rest, DeleteLastPathComponent(c.path)) << c.path;
    }
}

TEST(Paths, SplitDropsEmptyPieces)
{
    const char text[] = "\nfirst\n\nsecond\nthird";
    // The length leaves out the terminating zero, which would otherwise become part of "third".
    std::vector<EngineString> pieces = SplitString(text, sizeof(text) - 1, '\n');
    // Must stop the test on failure, since the lines below index the pieces.
    ASSERT_EQ(3u, pieces.size());
    EXPECT_EQ("first", pieces[0]);
    EXPECT_EQ("second", pieces[1]);
    EXPECT_EQ("third", pieces[2]);

    // Only the given length counts.
    EXPECT_EQ(1u, SplitString("ab,cd", 2, ',').size());
    EXPECT_TRUE(SplitString("", 0, ',').empty());
    EXPECT_TRUE(SplitString(",,,", 3, ',').empty());
}

TEST(Paths, RelativePathsResolveAgainstTheCurrentDirectory)
{
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_FALSE(IsAbsolutePath("Data/level0"));
    EXPECT_TRUE(IsAbsolutePath("/Data"));

    SetCurrentDirectory("/app/Data");
    EXPECT_EQ("/app/Data", GetCurrentDirectory());
    EXPECT_EQ("/app/Data/level0", MakeAbsolutePath("level0"));
    EXPECT_EQ("/etc/x", MakeAbsolutePath("/etc/x"));
    // The current directory is shared by the whole process; clearing it keeps it out of later
    // tests and shows that a relative path then comes back unchanged.
    ClearCurrentDirectory();
    EXPECT_EQ("", GetCurrentDirectory());
    EXPECT_EQ("level0", MakeAbsolutePath("level0"));
}
