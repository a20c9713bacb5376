// The user-interface module: the one-button notice, the rating question whose answer goes to
// the scripts as a plugin message in a later frame, the weekly reminder notification (at most
// one is scheduled) and the sharing sheet. A call whose texts or numbers are out of range
// changes nothing.
#include "Plugins/ServicesPlugin.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/PluginMessageQueue.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/LocalNotificationScheduler.h"
#include "Platform/UIKit/UIActivityViewController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIViewController.h"
#include "Plugins/PluginText.h"

#include <memory>

namespace {
const char* const kRatingAnswerObject = "PlatformCommunicator";
const char* const kRatingAnswerMethod = "AskUserForRatingResult";
// The decline text is given as the cancel button, which takes index 0, so the accept button comes
// next at 1.
const int kAcceptButtonIndex = 1;

const int kFirstYear = 2000;
// The hour and the minute may name the end of their range; they roll over into the next day or hour.
const int kLastHour = 24;
const int kLastMinute = 60;
const int kSharingSheetSystemVersion = 6;
const CGRect kSharingPopoverAnchor = CGRectMake(388.0f, 745.0f, 220.0f, 90.0f);

// Holds no state, so one instance serves every rating question.
class PopupAlertDelegate : public UIAlertViewDelegate {
public:
    void alertViewDidDismissWithButtonIndex(UIAlertView& alertView, int buttonIndex) override
    {
        // Any index but the accept button's, a decline included, is sent as "False".
        QueueSendMessage(kRatingAnswerObject, kRatingAnswerMethod, buttonIndex == kAcceptButtonIndex ? "True" : "False");
    }
};

// Created at the first question and kept from then on, because alerts are given only a plain
// pointer to it.
std::unique_ptr<PopupAlertDelegate> s_AlertDelegate;

// Each number is checked on its own with both ends included: day 31 at 24:60 passes, while year
// 1999 or month 0 fails.
bool IsValidReminderDate(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= kFirstYear && hour >= 0 && hour <= kLastHour &&
           minute >= 0 && minute <= kLastMinute;
}
}

void showOkPopup(const char* title, const char* message, const char* button)
{
    if (IsEmptyText(title) || IsEmptyText(message) || IsEmptyText(button))
        return;
    // There is no delegate and the cancel text is empty, so the notice has a single button and its
    // closing sends no message to the scripts.
    UIAlertView::Show(std::unique_ptr<UIAlertView>(new UIAlertView(title, message, nullptr, "", {button})));
}

void askUserForRating(const char* title, const char* message, const char* accept, const char* decline)
{
    if (IsEmptyText(title) || IsEmptyText(message) || IsEmptyText(accept) || IsEmptyText(decline))
        return;
    if (s_AlertDelegate == nullptr)
        s_AlertDelegate.reset(new PopupAlertDelegate());
    // The button order fixes the answer: swapping decline and accept here would turn every "True"
    // into "False" unless kAcceptButtonIndex changed too.
    UIAlertView::Show(std::unique_ptr<UIAlertView>(new UIAlertView(title, message, s_AlertDelegate.get(), decline, {accept})));
}

int32_t areLocalNotificationsSupported()
{
    return 1;
}

void scheduleLocalNotification(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute, const char* body,
                               const char* action, const char* soundName)
{
    // Checked before anything is cancelled, so a refused call leaves the earlier reminder
    // scheduled. The sound name may be null and is not checked here.
    if (IsEmptyText(body) || IsEmptyText(action) || !IsValidReminderDate(day, month, year, hour, minute))
        return;
    // The earlier reminder repeats every week, so without this it would go on firing beside the
    // new one.
    LocalNotificationScheduler::CancelAllLocalNotifications();
    // Systems that ask the user for notification settings need them registered before a
    // notification can show its alert or play its sound.
    if (LocalNotificationScheduler::SystemAsksForNotificationSettings())
        LocalNotificationScheduler::RegisterUserNotificationSettings(UIUserNotificationTypeAlert |
                                                                     UIUserNotificationTypeSound);
    UILocalNotification notification;
    // The calendar call takes the year first, while this function's own arguments start with the
    // day.
    notification.fireDate = NSCalendar::dateFromLocalComponents(year, month, day, hour, minute);
    notification.timeZone = NSTimeZone::defaultTimeZoneName();
    // After the fire date the reminder comes back each week until it is cancelled or replaced.
    notification.repeatInterval = NSCalendarUnitWeekOfYear;
    notification.alertBody = body;
    notification.alertAction = action;
    // Only null selects the default sound; an empty name is passed on as given.
    notification.soundName = soundName != nullptr ? soundName : UILocalNotificationDefaultSoundName;
    LocalNotificationScheduler::ScheduleLocalNotification(notification);
}

void cancelLocalNotification()
{
    LocalNotificationScheduler::CancelAllLocalNotifications();
}

void showSharingDialog(const char* text, const char* url)
{
    // The sharing sheet class exists from iOS 6 on; on an older system the call does nothing.
    if (IsEmptyText(text) || IsEmptyText(url) ||
        UIDevice::currentDevice().systemMajorVersion() < kSharingSheetSystemVersion)
        return;
    NSURL parsed;
    if (!NSURL::Parse(url, parsed))
        return;
    // The sheet gets the address as the parser returns it, not the caller's raw text.
    std::unique_ptr<UIActivityViewController> sheet(new UIActivityViewController(
        {{UIActivityItem::kText, text}, {UIActivityItem::kURL, parsed.absoluteString()}}));
    UIViewController* root = GetAppRootViewController();
    // Null when the sheet is not shown as a popover. Where it is one, UIKit needs a source view
    // and rectangle to anchor it, and they must be set before the sheet is presented.
    if (UIPopoverPresentationController* popover = sheet->popoverPresentationController()) {
        popover->sourceRect = kSharingPopoverAnchor;
        popover->sourceView = root != nullptr ? root->view() : nullptr;
    }
    // Ownership of the sheet passes on here, so neither `sheet` nor the popover pointer taken from
    // it may be used afterwards.
    UIActivityViewController::Present(std::move(sheet), root, true);
}
