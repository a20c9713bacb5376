/*
 * Gives the plugin's tests a known start and end, and lets them see work that is still queued.
 * SetUp makes the device root and then resets the shared objects; TearDown ends the module, lets
 * its completions run, and removes the root last. Settle runs the waiting main-thread calls, and
 * TakeQueuedMessages empties the message queue.
 */
#include "Plugins/tests/PluginTestSupport.h"

#include "Classes/PluginBase/MainThreadCalls.h"
#include "Platform/Analytics/AnalyticsClient.h"
#include "Platform/Foundation/JSONLineFile.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/GameKit/GKPlayer.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Platform/MediaPlayer/MPMusicPlayerController.h"
#include "Platform/UIKit/LocalNotificationScheduler.h"
#include "Platform/UIKit/UIActivityViewController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Plugins/OrvelIPodCallbackListener.h"
#include "Plugins/ServicesPlugin.h"

std::ostream& operator<<(std::ostream& stream, const PluginMessage& message)
{
    return stream << message.object << "." << message.method << "(" << message.text << ")";
}

void PluginTest::SetUp()
{
    root.reset(new TemporaryDeviceRoot());
    AnalyticsClient::Reset();
    UIAlertView::RemoveAllAlerts();
    UIActivityViewController::DismissPresented();
    LocalNotificationScheduler::Reset();
    OrvelIPodCallbackListener::ReleaseRegistered();
    MPMusicPlayerController::iPodMusicPlayer().Reset();
    GameKitStandIn::Reset();
    // Drops messages left by an earlier test or by the resets above.
    TakeQueuedMessages();
}

void PluginTest::TearDown()
{
    endGameStats();
    Settle();
    GameKitStandIn::Reset();
    OrvelIPodCallbackListener::ReleaseRegistered();
    UIAlertView::RemoveAllAlerts();
    UIActivityViewController::DismissPresented();
    TakeQueuedMessages();
    root.reset();
}

std::vector<PluginMessage> PluginTest::TakeQueuedMessages()
{
    SendMessageQueue& queue = GetSendMessageQueue();
    MutexLocker lock(queue.mutex);
    std::vector<PluginMessage> messages;
    for (const QueuedMessage& message : queue.messages)
        messages.push_back({message.gameObjectName.c_str(), message.methodName.c_str(), message.argument.text.c_str()});
    // The texts were copied into std::string above, so they stay valid after this. The lock covers
    // both steps, so no message can slip in between and be lost.
    queue.messages.clear();
    return messages;
}

void PluginTest::Settle()
{
    // A completion may queue main-thread calls, and those may start new requests, so both steps
    // repeat until a round finds no call to run.
    do
        GameKitStandIn::WaitForCompletions();
    while (RunMainThreadCalls() > 0);
}

std::vector<std::string> PluginTest::RecordLines(const std::string& relativePath) const
{
    return ReadDeviceRecordLines(relativePath);
}
