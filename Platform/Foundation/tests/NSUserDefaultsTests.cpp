// The user-defaults store: persistence across restarts, damaged and unreadable files, the
// global language setting.
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/tests/FoundationTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {
// Drives the defaults store through files in a temporary folder: a test sets values, synchronizes,
// and opens a second store on the same path to play the part of a restarted application. Changes
// live in memory until synchronize writes them. The device root, the preferred languages and the
// standard store are global to the process, so the tests that change them put them back at the
// end.
class NSUserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { m_Path = m_Folder.File("store.prefs"); }
    TemporaryFolder m_Folder;
    std::string m_Path;
};

TEST_F(NSUserDefaultsTest, ValuesSurviveARestartOnlyAfterSynchronize)
{
    {
        NSUserDefaults store(m_Path);
        store.setInteger(5, "int");
        store.setFloat(2.5f, "float");
        store.setObject(PropertyListValue::String("caf\xC3\xA9"), "text");
        EXPECT_TRUE(store.synchronize());
        // Set after the last synchronize, so it is gone when the store is opened again.
        store.setInteger(6, "unsynchronized");
    }
    NSUserDefaults restarted(m_Path);
    EXPECT_EQ(PropertyListValue::Integer(5), restarted.valueForKey("int"));
    EXPECT_EQ(PropertyListValue::Float(2.5f), restarted.valueForKey("float"));
    EXPECT_EQ("caf\xC3\xA9", restarted.valueForKey("text").stringValue());
    EXPECT_TRUE(restarted.valueForKey("unsynchronized").isNone());
    // The three are "int", "float" and "text"; the lost key must not be counted.
    EXPECT_EQ(3u, restarted.dictionaryRepresentation().size());

    restarted.removeObjectForKey("int");
    // Setting an empty value removes the key just as removeObjectForKey does, which leaves only
    // "text" in the file.
    restarted.setObject(PropertyListValue(), "float");
    ASSERT_TRUE(restarted.synchronize());
    EXPECT_EQ(1u, NSUserDefaults(m_Path).dictionaryRepresentation().size());
}

TEST_F(NSUserDefaultsTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // Header and entry are well formed, but the closing line is absent, so the file counts as cut
    // short.
    WriteWholeFile(m_Path, "orvel-preferences 1\ni\tgold\t100\n");
    ConsoleCapture log;
    NSUserDefaults store(m_Path);
    EXPECT_TRUE(store.dictionaryRepresentation().empty());
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_TRUE(log.Contains(m_Path + ".damaged"));
    // The damaged file is moved and not copied, so the path is free for the next write.
    EXPECT_FALSE(FileExists(m_Path));

    store.setInteger(1, "fresh");
    ASSERT_TRUE(store.synchronize());
    // Read after the new store was written, to show that saving leaves the old bytes alone.
    EXPECT_EQ("orvel-preferences 1\ni\tgold\t100\n", ReadWholeFile(m_Path + ".damaged"));
    EXPECT_EQ(PropertyListValue::Integer(1), NSUserDefaults(m_Path).valueForKey("fresh"));
}

TEST_F(NSUserDefaultsTest, AnUnreadableFileIsNeverReplaced)
{
    // A folder in place of the file exists but cannot be read as one, whatever rights the test
    // runs with.
    ASSERT_EQ(0, mkdir(m_Path.c_str(), 0755));
    WriteWholeFile(m_Path + "/inside", "kept");
    ConsoleCapture log;
    NSUserDefaults store(m_Path);
    EXPECT_TRUE(log.Contains("cannot be read"));
    store.setInteger(1, "key");
    // The store still works in memory; only saving is refused.
    EXPECT_EQ(PropertyListValue::Integer(1), store.valueForKey("key"));
    EXPECT_FALSE(store.synchronize());
    // The second call shows that the refusal lasts and is not used up by the first failure.
    EXPECT_FALSE(store.synchronize());
    EXPECT_EQ("kept", ReadWholeFile(m_Path + "/inside"));
}

TEST_F(NSUserDefaultsTest, OnlyTextsAndNumbersAreStored)
{
    NSUserDefaults store(m_Path);
    ConsoleCapture log;
    // The array is refused when it is set, with a message, and does not wait to fail at
    // synchronize.
    store.setObject(PropertyListValue::MakeArray({PropertyListValue::String("a")}), "list");
    EXPECT_TRUE(store.valueForKey("list").isNone());
    EXPECT_TRUE(log.Contains("only texts and numbers"));
    store.setBool(true, "flag");
    store.setDouble(0.5, "half");
    // The type code tells a boolean ('c') from a double ('d'), so the kind of number is kept along
    // with its value.
    EXPECT_EQ('c', store.valueForKey("flag").objCType());
    EXPECT_EQ('d', store.valueForKey("half").objCType());
}

TEST_F(NSUserDefaultsTest, TheLanguageListComesFromTheDeviceUntilTheApplicationSetsTheKey)
{
    Device::SetPreferredLanguages({"pt-BR", "en"});
    NSUserDefaults store(m_Path);
    PropertyListValue languages = store.valueForKey(kAppleLanguagesKey);
    ASSERT_EQ(2u, languages.arrayValue().size());
    EXPECT_EQ("pt-BR", languages.arrayValue()[0].stringValue());
    // The device's list is only a fallback for reading; it is not an entry of the store and would
    // not be saved.
    EXPECT_TRUE(store.dictionaryRepresentation().empty());

    store.setObject(PropertyListValue::String("fr"), kAppleLanguagesKey);
    // Once the application has set the key, its value wins, even though it is a text and not a
    // list.
    EXPECT_EQ("fr", store.valueForKey(kAppleLanguagesKey).stringValue());
    Device::ResetPreferredLanguages();
}

TEST_F(NSUserDefaultsTest, WritersOnSeveralThreadsLoseNothing)
{
    NSUserDefaults store(m_Path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, t]() {
            for (int i = 0; i < 100; ++i) {
                store.setInteger(i, "thread " + std::to_string(t) + " key " + std::to_string(i));
                // Saves at i = 0, 25, 50 and 75, so files are written while the other threads are
                // still setting values.
                if (i % 25 == 0)
                    store.synchronize();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Needed for the entries set after each thread's last save, those from 76 to 99.
    ASSERT_TRUE(store.synchronize());
    // 4 threads with 100 keys each, no key shared, give 400 entries, counted from the file.
    EXPECT_EQ(400u, NSUserDefaults(m_Path).dictionaryRepresentation().size());
}

TEST_F(NSUserDefaultsTest, TheStandardStoreFollowsTheDeviceRootAfterAReset)
{
    Device::SetDeviceRoot(m_Folder.Path());
    // The root is set first, so that the standard store made after this reset takes its path from
    // it.
    NSUserDefaults::resetStandardUserDefaults();
    NSUserDefaults::standardUserDefaults().setInteger(3, "standard");
    EXPECT_EQ(m_Folder.Path() + "/Library/Preferences/orvel.player.prefs",
              NSUserDefaults::standardUserDefaults().GetPath());
    NSUserDefaults::resetStandardUserDefaults();
    // The test never calls synchronize, so it relies on the reset to write the value before the
    // store is dropped.
    EXPECT_TRUE(FileExists(m_Folder.Path() + "/Library/Preferences/orvel.player.prefs"));
    EXPECT_EQ(PropertyListValue::Integer(3), NSUserDefaults::standardUserDefaults().valueForKey("standard"));
    // The store is dropped while its folder still exists, and before the root changes.
    NSUserDefaults::resetStandardUserDefaults();
    Device::SetDeviceRoot("");
}

TEST(NSPathUtilitiesTest, SearchPathsAreTheDeviceFolders)
{
    Device::SetDeviceRoot("/device");
    EXPECT_EQ(std::vector<std::string>({"/device/Documents"}),
              NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask, true));
    EXPECT_EQ(std::vector<std::string>({"/device/Library"}),
              NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask, true));
    EXPECT_EQ(std::vector<std::string>({"/device/Library/Caches"}),
              NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true));
    // An unknown directory and an empty domain mask both give an empty list and no fallback path.
    EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(99, NSUserDomainMask, true).empty());
    EXPECT_TRUE(NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, 0, true).empty());
    Device::SetDeviceRoot("");
}
}
