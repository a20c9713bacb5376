// The preferences store: kinds kept apart, '@' keys, deletion, text round trips, restarts of
// the application with and without a write to disk, and keys that look like paths.
#include "Classes/Orvel/PlayerPrefs.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
class PlayerPrefsTest : public ::testing::Test {
protected:
    // The framework makes a new fixture for each test, so each test gets a device folder of its
    // own.
    TemporaryDeviceRoot root;
};

// A read of the wrong kind gives the caller's default, even where a conversion looks easy: the
// text "5" read as an integer gives 0, and the integer 5 read as a float gives 1.5. The defaults
// differ from the stored values, so the two cannot be confused.
TEST_F(PlayerPrefsTest, ReadsNeverConvertBetweenKinds)
{
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("text", "5");
    struct Case {
        const char* key;
        int intDefault;
        int intRead;
        float floatRead;
        const char* stringRead;
    } cases[] = {
        {"int", 0, 5, 1.5f, "default"},
        {"float", 7, 7, 2.5f, "default"},
        {"text", 0, 0, 1.5f, "5"},
        {"missing", 3, 3, 1.5f, "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.intRead, PlayerPrefs::GetInt(c.key, c.intDefault)) << c.key;
        EXPECT_EQ(c.floatRead, PlayerPrefs::GetFloat(c.key, 1.5f)) << c.key;
        EXPECT_EQ(c.stringRead, PlayerPrefs::GetString(c.key, "default")) << c.key;
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("text"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, NumbersOfEveryIntegerAndRealTypeCodeAreRead)
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // Each pass overwrites the same key with 3 under another type code. GetInt must accept them
    // all, and GetFloat must keep refusing them.
    for (char code : std::string("cCiIsSlLqQ")) {
        defaults.setObject(PropertyListValue::Integer(3, code), "key");
        EXPECT_EQ(3, PlayerPrefs::GetInt("key", -1)) << code;
        EXPECT_EQ(-1.0f, PlayerPrefs::GetFloat("key", -1.0f)) << code;
    }
    // Replaces the integer under the same key, so the roles are now reversed.
    defaults.setDouble(0.25, "key");
    EXPECT_EQ(0.25f, PlayerPrefs::GetFloat("key", -1.0f));
    EXPECT_EQ(-1, PlayerPrefs::GetInt("key", -1));
}

TEST_F(PlayerPrefsTest, AtSignsAndUnderscoresNameTheSameEntry)
{
    PlayerPrefs::SetInt("a@b", 1);
    EXPECT_EQ(1, PlayerPrefs::GetInt("a_b", 0));
    // Every '@' is replaced, not just the first.
    EXPECT_EQ("a_b_", PlayerPrefs::ToDefaultsKey("a@b@"));
    // The store itself has only the underscore form, so code that reads the defaults directly must
    // use ToDefaultsKey().
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults().valueForKey("a@b").isNone());
    // Deleting under one spelling removes the entry for the other as well.
    PlayerPrefs::DeleteKey("a_b");
    EXPECT_FALSE(PlayerPrefs::HasKey("a@b"));
}

TEST_F(PlayerPrefsTest, DeleteAllRemovesEveryStoredKey)
{
    const char* keys[] = {"OrvelGraphicsQuality", "StatsDone", "progress", ""};
    for (const char* key : keys)
        PlayerPrefs::SetString(key, "x");
    PlayerPrefs::DeleteAll();
    for (const char* key : keys)
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(PlayerPrefsTest, BooleansAreYesAndNoTexts)
{
    PlayerPrefs::SetBool(kStatsDonePreferenceKey, true);
    EXPECT_EQ("yes", PlayerPrefs::GetString(kStatsDonePreferenceKey));
    EXPECT_TRUE(PlayerPrefs::GetBool(kStatsDonePreferenceKey, false));
    PlayerPrefs::SetBool(kStatsDonePreferenceKey, false);
    EXPECT_FALSE(PlayerPrefs::GetBool(kStatsDonePreferenceKey, true));
    // The comparison is exact: "YES" is neither "yes" nor "no", so each read returns its own
    // default.
    PlayerPrefs::SetString(kStatsDonePreferenceKey, "YES");
    EXPECT_TRUE(PlayerPrefs::GetBool(kStatsDonePreferenceKey, true));
    EXPECT_FALSE(PlayerPrefs::GetBool(kStatsDonePreferenceKey, false));
    PlayerPrefs::SetInt("number", 1);
    // An integer 1 is not taken for true.
    EXPECT_FALSE(PlayerPrefs::GetBool("number", false));
}

// Runs `body` in a child process that ends without any clean-up, as a killed application does.
void InAnApplicationRunThatEndsAbruptly(void (*body)())
{
    // The child gets a copy of the parent's memory, so its values can reach the parent only
    // through the disk.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        // Unlike exit(), this runs no exit handlers and no static destructors, so nothing can save
        // the preferences on the way out.
        _exit(0);
    }
    int status = 0;
    // The parent waits, so the child's file is complete before it is read.
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PlayerPrefsTest, ValuesSurviveARestartAfterSyncAndOnlyThen)
{
    InAnApplicationRunThatEndsAbruptly([] {
        PlayerPrefs::SetInt("level", 12);
        PlayerPrefs::SetFloat("volume", 0.8f);
        // UTF-8 with characters of two, three and four bytes, to show that the file keeps them
        // all.
        PlayerPrefs::SetString("name", "J\xC3\xBCrgen \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8C\x8D");
        PlayerPrefs::Sync();
        // Set after Sync(), so it must be lost with the process.
        PlayerPrefs::SetInt("unsaved", 1);
    });
    // Drops the store held in memory, so the reads below load it from disk as a restart would.
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(12, PlayerPrefs::GetInt("level", 0));
    EXPECT_EQ(0.8f, PlayerPrefs::GetFloat("volume", 0.0f));
    EXPECT_EQ("J\xC3\xBCrgen \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8C\x8D", PlayerPrefs::GetString("name"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

// Adds the path of each entry below `folder` that is not itself a folder. A folder that cannot be
// opened adds nothing, and the order is whatever the directory gives.
void CollectFiles(const std::string& folder, std::vector<std::string>& files)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        // Following these two would make the recursion go round without end.
        if (name == "." || name == "..")
            continue;
        std::string path = folder + "/" + name;
        if (entry->d_type == DT_DIR)
            CollectFiles(path, files);
        else
            files.push_back(path);
    }
    closedir(directory);
}

TEST_F(PlayerPrefsTest, KeysThatLookLikePathsStayInsideTheOneStoreFile)
{
    PlayerPrefs::SetString("../../escape", "x");
    PlayerPrefs::SetString("/tmp/absolute", "y");
    PlayerPrefs::SetString("dir/file\nline", "z");
    PlayerPrefs::Sync();
    std::vector<std::string> files;
    CollectFiles(root.Path(), files);
    // If the key were used as a path from the store's folder, "../../escape" would end up directly
    // under the root, where this scan would find it as a second file.
    EXPECT_EQ(std::vector<std::string>({root.Path() + "/Library/Preferences/orvel.player.prefs"}), files);
    // Reloads from the file, so the slashes and the line break in the keys must have survived
    // being written out.
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ("x", PlayerPrefs::GetString("../../escape"));
    EXPECT_EQ("z", PlayerPrefs::GetString("dir/file\nline"));
}
}
