// The application's property list: the kinds values read as, malformed lines reported and
// skipped, and the bundle's file read or missing.
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/UIKit/MainBundle.h"
#include "Platform/UIKit/PropertyListText.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The parser is checked on text held in memory, and MainBundle on real files in a temporary
// folder. Each "key = value" line becomes one dictionary entry whose kind follows from how the
// value is written, and a bad line costs only itself. MainBundle keeps the dictionary it has read,
// so a test that changes the file must call ReloadInfoDictionary() to see it.
TEST(PropertyListTextTest, ValuesReadAsBoolsNumbersTextsAndArrays)
{
    // The spaces around "Flag=false" belong to neither key nor value. The two orientation literals
    // join into a single line, as there is no newline between them.
    PropertyListValue list = ParsePropertyListText("# the game's settings\n"
                                                   "UIStatusBarHidden = YES\n"
                                                   "  Flag=false  \n"
                                                   "Orvel_LoadingActivityIndicatorStyle = 2\n"
                                                   "Negative = -7\n"
                                                   "Real = 0.5\n"
                                                   "UIStatusBarStyle = UIStatusBarStyleBlackOpaque\n"
                                                   "Spelled = infinity\n"
                                                   "Hex = 0x10\n"
                                                   "Empty =\n"
                                                   "UISupportedInterfaceOrientations = [UIInterfaceOrientationPortrait,"
                                                   " UIInterfaceOrientationLandscapeLeft ]\n"
                                                   "None = []\n",
                                                   "Info.conf");
    // "infinity" and "0x10" stay texts although the C library's strtod would accept both as
    // numbers. A key with nothing after the equals sign holds an empty text, which differs from a
    // missing key.
    struct Case {
        const char* key;
        PropertyListValue expected;
    } cases[] = {
        {"UIStatusBarHidden", PropertyListValue::Boolean(true)},
        {"Flag", PropertyListValue::Boolean(false)},
        {"Orvel_LoadingActivityIndicatorStyle", PropertyListValue::Integer(2)},
        {"Negative", PropertyListValue::Integer(-7)},
        {"Real", PropertyListValue::Double(0.5)},
        {"UIStatusBarStyle", PropertyListValue::String("UIStatusBarStyleBlackOpaque")},
        {"Spelled", PropertyListValue::String("infinity")},
        {"Hex", PropertyListValue::String("0x10")},
        {"Empty", PropertyListValue::String("")},
        {"UISupportedInterfaceOrientations",
         PropertyListValue::MakeArray({PropertyListValue::String("UIInterfaceOrientationPortrait"),
                                       PropertyListValue::String("UIInterfaceOrientationLandscapeLeft")})},
        {"None", PropertyListValue::MakeArray({})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, list.objectForKey(c.key)) << c.key;
    // Eleven entries for twelve lines: the comment line adds no key.
    EXPECT_EQ(11u, list.dictionaryValue().size());
}

TEST(PropertyListTextTest, MalformedLinesAreReportedWithTheirNumberAndSkipped)
{
    // Reports are written during parsing, so the capture has to exist before the call.
    ConsoleCapture log;
    PropertyListValue list = ParsePropertyListText("Good = 1\n"
                                                   "no equals sign\n"
                                                   " = value without key\n"
                                                   "Open = [a, b\n"
                                                   "Good = 2\n"
                                                   "After = yes",
                                                   "Info.conf");
    EXPECT_EQ(PropertyListValue::Integer(1), list.objectForKey("Good")) << "the first value of a repeated key stays";
    // An array without its closing bracket is dropped whole; the key is absent and not kept as
    // text.
    EXPECT_TRUE(list.objectForKey("Open").isNone());
    EXPECT_EQ(PropertyListValue::Boolean(true), list.objectForKey("After")) << "the last line needs no newline";
    // Only "Good" and "After" remain of the six lines.
    EXPECT_EQ(2u, list.dictionaryValue().size());
    // Line numbers count from 1 and include the lines that were skipped.
    for (const char* report : {"Info.conf:2: expected \"Key = value\"", "Info.conf:3: expected \"Key = value\"",
                               "Info.conf:4: an array must end with ']'", "Info.conf:5: key \"Good\" repeated"})
        EXPECT_TRUE(log.Contains(report)) << report << "\n" << log.Get();
}

// Gives each test a bundle folder of its own and points Device at it. The folder starts without a
// property list, so a test writes one if it needs it.
class MainBundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs that go on at the same time out of each other's folder.
        bundle = testing::TempDir() + "orvel-bundle-" + std::to_string(getpid());
        mkdir(bundle.c_str(), 0755);
        Device::SetBundlePath(bundle);
    }
    // The files go first because rmdir removes only an empty folder; removing one that was never
    // written just fails without effect. The reload comes last, after the path has changed, so
    // that no test's dictionary stays cached for the next.
    void TearDown() override
    {
        std::remove((bundle + "/Info.conf").c_str());
        std::remove((bundle + "/LaunchImage.png").c_str());
        rmdir(bundle.c_str());
        Device::SetBundlePath("");
        MainBundle::ReloadInfoDictionary();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next call. Writing a name again replaces its contents.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(bundle + "/" + name) << text;
    }
    std::string bundle;
};

TEST_F(MainBundleTest, ReadsThePropertyListOnceAndFindsResources)
{
    Write("Info.conf", "UIStatusBarHidden = NO\n");
    MainBundle::ReloadInfoDictionary();
    // The file now says YES, but the dictionary was taken from the first version, so the lookup
    // below still answers NO.
    Write("Info.conf", "UIStatusBarHidden = YES\n");
    EXPECT_EQ(PropertyListValue::Boolean(false), MainBundle::objectForInfoDictionaryKey("UIStatusBarHidden"))
        << "read once";
    EXPECT_TRUE(MainBundle::objectForInfoDictionaryKey("UIStatusBarStyle").isNone());

    Write("LaunchImage.png", "x");
    EXPECT_EQ(bundle + "/LaunchImage.png", MainBundle::pathForResource("LaunchImage", "png"));
    EXPECT_EQ("", MainBundle::pathForResource("LaunchImage-700", "png"));
    // This path leads out of the bundle and back in, to the LaunchImage.png that does exist. The
    // empty answer therefore comes from the form of the name and not from a missing file.
    EXPECT_EQ("", MainBundle::pathForResource("../" + bundle.substr(bundle.rfind('/') + 1) + "/LaunchImage", "png"))
        << "names with a folder are not resources";
}

TEST_F(MainBundleTest, AMissingPropertyListIsAnEmptyDictionary)
{
    ConsoleCapture log;
    // SetUp changes the path without reloading, so the dictionary has to be read again here.
    MainBundle::ReloadInfoDictionary();
    EXPECT_TRUE(MainBundle::infoDictionary().isDictionary());
    EXPECT_TRUE(MainBundle::infoDictionary().dictionaryValue().empty());
    // A missing list is a normal case and prints nothing.
    EXPECT_EQ("", log.Get());
}
}
