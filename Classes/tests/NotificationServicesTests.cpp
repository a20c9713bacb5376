// Notification records: the remote user info parsed key by key, the registration results, the
// calendar maps, and the application delegate feeding them.
#include "Classes/Orvel/NotificationServices.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/UIKit/UIApplication.h"

#include <gtest/gtest.h>

namespace {
typedef PropertyListValue Value;

// The records are the process's: each test starts from none.
class NotificationServicesTest : public testing::Test {
protected:
    // Cleared before as well as after, so that records left by other tests in the process do not
    // count here and none are passed on.
    void SetUp() override { ResetNotificationRecordsForTests(); }
    void TearDown() override { ResetNotificationRecordsForTests(); }
};

// Each row is one payload and the record it must give. What a payload leaves out keeps its
// default: the view is shown and the badge is 0. A value that is no dictionary at all gives just
// these defaults and does not fail.
TEST_F(NotificationServicesTest, RemoteUserInfoIsParsedKeyByKey)
{
    struct Case {
        const char* name;
        Value userInfo;
        const char* body;
        bool showView;
        int badge;
        const char* sound;
        // Counts the top-level entries beside "aps". In the second row "level" and "mode" make 2,
        // while the first row has "aps" alone and gives 0.
        size_t otherKeys;
    } cases[] = {
        {"alert dictionary",
         Value::MakeDictionary({{"aps", Value::MakeDictionary({{"alert", Value::MakeDictionary({
                                                                            {"body", Value::String("Quiz ready")},
                                                                            {"show-view", Value::Boolean(false)},
                                                                        })},
                                                              {"badge", Value::Integer(3)},
                                                              {"sound", Value::String("chime.caf")}})}}),
         "Quiz ready", false, 3, "chime.caf", 0},
        {"alert text and other keys",
         Value::MakeDictionary({{"aps", Value::MakeDictionary({{"alert", Value::String("Hello")}})},
                                {"level", Value::Integer(4)},
                                {"mode", Value::String("daily")}}),
         "Hello", true, 0, "", 2},
        {"show-view as text", 
         Value::MakeDictionary({{"aps", Value::MakeDictionary({{"alert", Value::MakeDictionary({
                                                                            {"show-view", Value::String("NO")},
                                                                        })}})}}),
         "", false, 0, "", 0},
        {"no aps", Value::MakeDictionary({{"id", Value::String("7")}}), "", true, 0, "", 1},
        {"not a dictionary", Value::String("aps"), "", true, 0, "", 0},
    };
    // The case name goes into every message, since the checks do not stop at the first row that
    // fails.
    for (const Case& c : cases) {
        RemoteNotificationRecord record = ParseRemoteNotification(c.userInfo);
        EXPECT_EQ(c.body, record.alertBody) << c.name;
        EXPECT_EQ(c.showView, record.showView) << c.name;
        EXPECT_EQ(c.badge, record.badgeNumber) << c.name;
        EXPECT_EQ(c.sound, record.soundName) << c.name;
        EXPECT_EQ(c.otherKeys, record.otherKeys.size()) << c.name;
        EXPECT_EQ(c.otherKeys != 0, record.hasOtherKeys) << c.name;
    }
    // The table checks only how many other keys there are; here a value is checked too, and the
    // integer must still be an integer. The record is a copy that can be changed, as operator[]
    // needs: a missing key would be added with an empty value and fail the comparison.
    RemoteNotificationRecord record = ParseRemoteNotification(cases[1].userInfo);
    EXPECT_EQ(Value::Integer(4), record.otherKeys["level"]);
}

TEST_F(NotificationServicesTest, ReceivedNotificationsAndRegistrationResultsAreKept)
{
    // Counts are compared with those at the start, so the test does not depend on the lists being
    // empty.
    size_t local = GetReceivedLocalNotifications().size();
    size_t remote = GetReceivedRemoteNotifications().size();
    UILocalNotification notification;
    notification.alertBody = "Daily quiz";
    QueueLocalNotification(notification);
    // Changed after it was queued: the record must hold its own copy and still say "Daily quiz".
    notification.alertBody = "changed";
    // Here "aps" is a text where a dictionary is expected. The notification is recorded all the
    // same, and its other key "id" is kept.
    QueueRemoteNotification(Value::MakeDictionary({{"aps", Value::String("flat")}, {"id", Value::String("9")}}));
    ASSERT_EQ(local + 1, GetReceivedLocalNotifications().size());
    EXPECT_EQ("Daily quiz", GetReceivedLocalNotifications().back().alertBody);
    ASSERT_EQ(remote + 1, GetReceivedRemoteNotifications().size());
    EXPECT_EQ(Value::String("9"), GetReceivedRemoteNotifications().back().otherKeys.at("id"));

    EXPECT_EQ("", GetRemoteNotificationError());
    SetRemoteNotificationError("");
    EXPECT_EQ("unknown error", GetRemoteNotificationError());
    // A later error replaces the one before it.
    SetRemoteNotificationError("no network");
    EXPECT_EQ("no network", GetRemoteNotificationError());
    // Tokens are raw bytes that may hold zeros, so the length is given: without it the text would
    // end at the first zero, after one byte.
    SetRemoteNotificationDeviceToken(std::string("\x01\x00\xFF", 3));
    SetRemoteNotificationDeviceToken(std::string("\x02\x00", 2));
    // Two bytes, not five: a new token replaces the old one and is not added to it.
    EXPECT_EQ(std::string("\x02\x00", 2), GetRemoteNotificationDeviceToken());
}

TEST_F(NotificationServicesTest, CalendarMapsGoBothWays)
{
    const std::map<int, std::string>& byIndex = GetCalendarIdentifiersByIndex();
    const std::map<std::string, int>& byIdentifier = GetCalendarIndicesByIdentifier();
    // The equal sizes matter for the loop below. With 11 entries on each side and every index
    // found again through its identifier, no two indices can share an identifier and neither map
    // has an entry the other lacks.
    ASSERT_EQ(11u, byIndex.size());
    ASSERT_EQ(11u, byIdentifier.size());
    EXPECT_EQ("NSGregorianCalendar", byIndex.at(0));
    EXPECT_EQ("NSISO8601Calendar", byIndex.at(10));
    // at() throws for a missing identifier, which fails the test, where operator[] could not be
    // used on a const map.
    for (const auto& entry : byIndex)
        EXPECT_EQ(entry.first, byIdentifier.at(entry.second));
}

// The delegate's methods are called directly, with a null application, so only the recording is
// tested here. The way through the application object has its own test below.
TEST_F(NotificationServicesTest, TheApplicationDelegateRecordsWhatItReposts)
{
    OrvelAppController controller;
    size_t local = GetReceivedLocalNotifications().size();
    size_t remote = GetReceivedRemoteNotifications().size();
    UILocalNotification notification;
    notification.alertBody = "Weekly challenge";
    controller.applicationDidReceiveLocalNotification(nullptr, notification);
    // A payload without "aps" still makes a record, with "gift" among its other keys.
    controller.applicationDidReceiveRemoteNotification(nullptr, Value::MakeDictionary({{"gift", Value::String("3")}}));
    controller.applicationDidRegisterForRemoteNotificationsWithDeviceToken(nullptr, "token-bytes");
    controller.applicationDidFailToRegisterForRemoteNotificationsWithError(nullptr, "");
    ASSERT_EQ(local + 1, GetReceivedLocalNotifications().size());
    EXPECT_EQ("Weekly challenge", GetReceivedLocalNotifications().back().alertBody);
    ASSERT_EQ(remote + 1, GetReceivedRemoteNotifications().size());
    EXPECT_EQ(Value::String("3"), GetReceivedRemoteNotifications().back().otherKeys.at("gift"));
    EXPECT_EQ("token-bytes", GetRemoteNotificationDeviceToken());
    EXPECT_EQ("unknown error", GetRemoteNotificationError());
}

// The payload the system hands over is a dictionary whose "aps" entry is a dictionary too: it
// arrives whole at the record through the application object and the delegate.
TEST_F(NotificationServicesTest, ARemotePayloadFromTheSystemReachesTheRecordWhole)
{
    // Mixes the kinds on purpose: a nested dictionary, an integer and a text at the top level, so
    // that the record and the posted notification can be seen to treat them differently.
    const Value payload = Value::MakeDictionary(
        {{"aps", Value::MakeDictionary({{"alert", Value::MakeDictionary({{"body", Value::String("New round")},
                                                                         {"show-view", Value::Boolean(false)}})},
                                        {"badge", Value::Integer(2)},
                                        {"sound", Value::String("bell.caf")}})},
         {"round", Value::Integer(12)},
         {"mode", Value::String("capitals")}});

    OrvelAppController controller;
    // The application object belongs to the whole process, so it is created here and must be
    // destroyed before the test ends, or later tests would find it.
    UIApplication& application = *UIApplication::CreateSharedApplication(PlatformOptions());
    application.setDelegate(&controller);
    NSUserInfo posted;
    Value postedPayload;
    bool wasPosted = false;
    // The block writes to locals of this test and is registered under `this`, so it has to be
    // removed before the test returns.
    NSNotificationCenter::defaultCenter().addObserver(
        this,
        [&](const NSNotification& notification) {
            // Copied out, because the checks run after the notification has gone.
            posted = notification.userInfo;
            postedPayload = notification.payload;
            wasPosted = true;
        },
        kOrvelDidReceiveRemoteNotification, nullptr);
    // Delivery must be finished when this returns: the observer is removed on the next line, so a
    // notification posted later would be missed and wasPosted would stay false.
    application.ReceiveRemoteNotification(payload);
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // The delegate is a local object, so the application drops it before either of them is
    // destroyed.
    application.setDelegate(nullptr);
    UIApplication::DestroySharedApplication();

    // An exact count, which the reset in SetUp() allows. It is an ASSERT because back() on an
    // empty list is undefined.
    ASSERT_EQ(1u, GetReceivedRemoteNotifications().size());
    const RemoteNotificationRecord& record = GetReceivedRemoteNotifications().back();
    EXPECT_EQ("New round", record.alertBody);
    EXPECT_FALSE(record.showView);
    EXPECT_EQ(2, record.badgeNumber);
    EXPECT_EQ("bell.caf", record.soundName);
    ASSERT_TRUE(record.hasOtherKeys);
    // "round" and "mode"; "aps" is not counted.
    EXPECT_EQ(2u, record.otherKeys.size());
    EXPECT_EQ(Value::Integer(12), record.otherKeys.at("round"));
    // The notification carries the whole payload, its top-level texts also as user info.
    EXPECT_TRUE(wasPosted);
    EXPECT_EQ(payload, postedPayload);
    // Only "mode" is both at the top level and a text. "round" is an integer and "aps" a
    // dictionary, so they reach observers through the payload alone.
    EXPECT_EQ((NSUserInfo{{"mode", "capitals"}}), posted);
}
}
