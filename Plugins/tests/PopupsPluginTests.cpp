// The user-interface module: the notice and the rating question with their guards and the
// answer as a plugin message; the reminder's date checks, its single slot, its roll-over and
// its weekly repeat in the device's time zone; the sharing sheet's items and popover anchor.
#include "Platform/Device/DeviceProfile.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/UIKit/LocalNotificationScheduler.h"
#include "Platform/UIKit/UIActivityViewController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Plugins/ServicesPlugin.h"
#include "Plugins/tests/PluginTestSupport.h"

#include <cstdlib>
#include <ctime>

namespace {
// Drives the alerts, the reminder and the sharing sheet through their entry points and inspects
// what they leave behind: the visible alerts, the scheduled notifications and the presented sheet.
// Nobody taps a button here, so the tests press them through UIAlertView and then read the answer
// from the message queue. Reminder dates are local times, so each test runs with TZ set to
// Europe/Berlin, and TearDown puts the earlier zone back.
class PopupsPluginTest : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        const char* zone = std::getenv("TZ");
        m_HadZone = zone != nullptr;
        // Copied before SetZone runs, because setenv may invalidate the text that getenv returned.
        m_Zone = zone != nullptr ? zone : "";
        SetZone("Europe/Berlin");
    }
    void TearDown() override
    {
        if (m_HadZone)
            setenv("TZ", m_Zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        PluginTest::TearDown();
    }
    static void SetZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; without it, local-time conversions may go on
        // using the old zone.
        tzset();
    }
    static std::vector<UILocalNotification> Scheduled() { return LocalNotificationScheduler::GetScheduledLocalNotifications(); }
    // Action and sound are fixed here; tests that vary them call the entry point directly.
    static void ScheduleAt(int day, int month, int year, int hour, int minute, const char* body = "Play today")
    {
        scheduleLocalNotification(day, month, year, hour, minute, body, "OK", "reminder-sound01.caf");
    }

private:
    // Tells an unset TZ from an empty one, which m_Zone alone cannot, so that TearDown removes the
    // variable in the first case and restores it in the second.
    bool m_HadZone = false;
    std::string m_Zone;
};

TEST_F(PopupsPluginTest, TheRatingQuestionNeedsAllFourTextsAndAnswersInAPluginMessage)
{
    askUserForRating("Rate", "Like it?", "Yes", "");
    askUserForRating("Rate", nullptr, "Yes", "No");
    EXPECT_TRUE(UIAlertView::GetVisibleAlerts().empty());

    // The decline button has index 0 and the accept button index 1, the reverse of the argument
    // order, so pressing 1 must answer "True" and 0 "False". Finding exactly one alert in the
    // second round shows that the first was gone once pressed.
    for (int button : {1, 0}) {
        askUserForRating("Rate", "Like it?", "Yes", "No");
        ASSERT_EQ(1u, UIAlertView::GetVisibleAlerts().size());
        const UIAlertView& alert = *UIAlertView::GetVisibleAlerts()[0];
        EXPECT_EQ("No", alert.buttonTitleAtIndex(0));
        EXPECT_EQ("Yes", alert.buttonTitleAtIndex(1));
        EXPECT_TRUE(TakeQueuedMessages().empty()) << "no answer before the alert is dismissed";
        ASSERT_TRUE(UIAlertView::PressButtonOfFrontAlert(button));
        const std::vector<PluginMessage> expected = {
            {"PlatformCommunicator", "AskUserForRatingResult", button == 1 ? "True" : "False"}};
        EXPECT_EQ(expected, TakeQueuedMessages());
    }
}

TEST_F(PopupsPluginTest, TheNoticeHasOneButtonAndNoAnswer)
{
    showOkPopup("Title", "", "OK");
    EXPECT_TRUE(UIAlertView::GetVisibleAlerts().empty());
    showOkPopup("Title", "Message", "OK");
    ASSERT_EQ(1u, UIAlertView::GetVisibleAlerts().size());
    EXPECT_EQ(1, UIAlertView::GetVisibleAlerts()[0]->numberOfButtons());
    // -1 is UIKit's index for an alert without a cancel button.
    EXPECT_EQ(-1, UIAlertView::GetVisibleAlerts()[0]->cancelButtonIndex());
    EXPECT_TRUE(UIAlertView::PressButtonOfFrontAlert(0));
    EXPECT_TRUE(TakeQueuedMessages().empty());
}

TEST_F(PopupsPluginTest, ADateOutOfRangeLeavesTheEarlierReminderScheduled)
{
    ScheduleAt(14, 12, 2026, 18, 30, "first");
    // Each entry breaks one limit and keeps the other fields valid, so every check is tested by
    // itself. Hours stop at 25 and minutes at 61 because 24 and 60 are accepted and roll over.
    const struct {
        int day, month, year, hour, minute;
    } invalid[] = {{0, 1, 2027, 9, 0}, {32, 1, 2027, 9, 0}, {1, 13, 2027, 9, 0}, {1, 0, 2027, 9, 0},
                   {1, 1, 1999, 9, 0}, {1, 1, 2027, -1, 0}, {1, 1, 2027, 25, 0}, {1, 1, 2027, 9, 61},
                   {1, 1, 2027, 9, -1}};
    for (const auto& date : invalid)
        ScheduleAt(date.day, date.month, date.year, date.hour, date.minute, "second");
    // These two have a valid date and fail on the empty body and the null action. The null sound
    // is not the cause: it is allowed and selects the default sound.
    scheduleLocalNotification(1, 1, 2027, 9, 0, "", "OK", nullptr);
    scheduleLocalNotification(1, 1, 2027, 9, 0, "body", nullptr, nullptr);
    ASSERT_EQ(1u, Scheduled().size());
    // The first reminder survives only if a request is checked completely before the slot is
    // emptied.
    EXPECT_EQ("first", Scheduled()[0].alertBody);
}

TEST_F(PopupsPluginTest, TheSecondReminderReplacesTheFirstWithItsFields)
{
    ScheduleAt(14, 12, 2026, 18, 30, "first");
    scheduleLocalNotification(20, 12, 2026, 9, 5, "second", "Play", nullptr);
    ASSERT_EQ(1u, Scheduled().size());
    const UILocalNotification reminder = Scheduled()[0];
    EXPECT_EQ("second", reminder.alertBody);
    EXPECT_EQ("Play", reminder.alertAction);
    EXPECT_EQ(UILocalNotificationDefaultSoundName, reminder.soundName);
    EXPECT_EQ("Europe/Berlin", reminder.timeZone);
    EXPECT_EQ(NSCalendarUnitWeekOfYear, reminder.repeatInterval);
    EXPECT_EQ("2026-12-20 09:05", NSCalendar::formatLocal(reminder.fireDate));
    // The record file mirrors the single slot: one line after two reminders, and none after the
    // cancellation.
    EXPECT_EQ(1u, RecordLines("UIKit/LocalNotifications.jsonl").size());

    cancelLocalNotification();
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_TRUE(RecordLines("UIKit/LocalNotifications.jsonl").empty());
}

TEST_F(PopupsPluginTest, HourTwentyFourAndMinuteSixtyRollOver)
{
    // 24:00 on 31 December carries through day, month and year to 00:00 on 1 January 2027. Below,
    // 23:60 becomes 24:00 and so 00:00 on the next day.
    ScheduleAt(31, 12, 2026, 24, 0);
    EXPECT_EQ("2027-01-01 00:00", NSCalendar::formatLocal(Scheduled()[0].fireDate));
    EXPECT_EQ("reminder-sound01.caf", Scheduled()[0].soundName);
    ScheduleAt(14, 12, 2026, 23, 60);
    EXPECT_EQ("2026-12-15 00:00", NSCalendar::formatLocal(Scheduled()[0].fireDate));
}

TEST_F(PopupsPluginTest, TheReminderRepeatsWeeklyAtTheSameLocalTimeAcrossSummerTime)
{
    // Summer time begins in Berlin on 29 March 2026.
    ScheduleAt(23, 3, 2026, 9, 0);
    const UILocalNotification reminder = Scheduled()[0];
    // Asked from the fire date itself, the search must give the following occurrence and not the
    // same one again.
    const double next = LocalNotificationScheduler::NextFireDate(reminder, reminder.fireDate);
    EXPECT_EQ("2026-03-30 09:00", NSCalendar::formatLocal(next));
    // The week with the clock change is an hour short, 604800 - 3600 = 601200 seconds. Adding a
    // fixed 604800 would land on 10:00 local time.
    EXPECT_EQ(7 * 24 * 3600 - 3600, next - reminder.fireDate);
    // Thirty days of 24 hours after 23 March 09:00 is 22 April 10:00 in summer time. The weekly
    // dates around it are 20 and 27 April, so the 27th is next.
    const double later = LocalNotificationScheduler::NextFireDate(reminder, reminder.fireDate + 30 * 24 * 3600.0);
    EXPECT_EQ("2026-04-27 09:00", NSCalendar::formatLocal(later));
}

TEST_F(PopupsPluginTest, TheSheetSharesTheTextThenTheURLAndAnchorsItsPopoverOnAPad)
{
    // An empty text or an address that does not parse stops the whole sheet; the valid half is not
    // shared alone.
    showSharingDialog("", "https://example.org/app");
    showSharingDialog("My score", "not a url");
    EXPECT_EQ(nullptr, UIActivityViewController::GetPresented());

    showSharingDialog("My score", "https://example.org/app");
    const UIActivityViewController* sheet = UIActivityViewController::GetPresented();
    ASSERT_NE(nullptr, sheet);
    ASSERT_EQ(2u, sheet->activityItems().size());
    EXPECT_EQ(UIActivityItem::kText, sheet->activityItems()[0].kind);
    EXPECT_EQ("My score", sheet->activityItems()[0].value);
    EXPECT_EQ(UIActivityItem::kURL, sheet->activityItems()[1].kind);
    EXPECT_EQ("https://example.org/app", sheet->activityItems()[1].value);

    const DeviceProfile previous = GetCurrentDeviceProfile();
    DeviceProfile pad = previous;
    pad.model = "iPad";
    pad.machine = "iPad4,1";
    pad.systemVersion = "8.1";
    SetCurrentDeviceProfile(pad);
    showSharingDialog("My score", "https://example.org/app");
    // The profile is shared by the whole process. It is put back before the checks, because a
    // failing ASSERT leaves the function and later tests would then run as a pad.
    SetCurrentDeviceProfile(previous);
    const UIPopoverPresentationController* popover = UIActivityViewController::GetPresented()->popoverPresentationController();
    ASSERT_NE(nullptr, popover);
    // On a pad the sheet opens as a popover, which UIKit needs an anchor for; this one spans 388
    // to 608 across and 745 to 835 down.
    EXPECT_EQ(388.0f, popover->sourceRect.origin.x);
    EXPECT_EQ(745.0f, popover->sourceRect.origin.y);
    EXPECT_EQ(220.0f, popover->sourceRect.size.width);
    EXPECT_EQ(90.0f, popover->sourceRect.size.height);
}
}
