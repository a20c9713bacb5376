// Native side of the game's managed tests: the host registers the application, time and
// preferences bindings and the shell's URL opener and preferences store before the assemblies load, and the tests reach the platform stand-ins
// through these exported functions (platform invoke into the host): a fresh device root per
// test, the alerts to answer, the plugin messages to deliver to a managed object standing in
// for the game object "PlatformCommunicator", the game service's switches and what the
// stand-ins recorded. Texts go back as pointers to a buffer that lives until the next call.
#include "Classes/Orvel/OpenURL.h"
#include "Classes/Orvel/PlayerPrefs.h"
#include "Classes/Orvel/PluginMessageQueue.h"
#include "Classes/PluginBase/MainThreadCalls.h"
#include "Platform/Analytics/AnalyticsClient.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Platform/GameKit/GKViewControllers.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Platform/MediaPlayer/MPMusicPlayerController.h"
#include "Platform/UIKit/LocalNotificationScheduler.h"
#include "Platform/UIKit/SystemURLOpener.h"
#include "Platform/UIKit/UIActivityViewController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Plugins/GameStatsPlugin.h"
#include "Plugins/OrvelIPodCallbackListener.h"
#include "Plugins/ServicesPlugin.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Player/PlayerShellInterface.h"

#include <memory>
#include <string>

#define GAME_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::unique_ptr<TemporaryDeviceRoot> s_Root;
std::string s_Text;
std::string s_LastDeliveryException;

const char* Text(const std::string& text)
{
    s_Text = text;
    return s_Text.c_str();
}

void Settle()
{
    do
        GameKitStandIn::WaitForCompletions();
    while (RunMainThreadCalls() > 0);
}

void ResetStandIns()
{
    AnalyticsClient::Reset();
    UIAlertView::RemoveAllAlerts();
    UIActivityViewController::DismissPresented();
    LocalNotificationScheduler::Reset();
    OrvelIPodCallbackListener::ReleaseRegistered();
    MPMusicPlayerController::iPodMusicPlayer().Reset();
    GameKitStandIn::Reset();
    ClearURLsOpenedBySystemForTests();
    SendMessageQueue& queue = GetSendMessageQueue();
    MutexLocker lock(queue.mutex);
    queue.messages.clear();
}

// The one game object the tests have: a managed object standing in for the game object of a name.
class ManagedObjectReceiver : public PluginMessageReceiver {
public:
    ManagedObjectReceiver(MonoObject* target, const char* name) : m_Target(target), m_Name(name != nullptr ? name : "") {}

    GameObject* FindActiveGameObject(const char* path) override
    {
        return m_Name == path ? reinterpret_cast<GameObject*>(this) : nullptr;
    }
    bool SendMessageToGameObject(GameObject&, const char* methodName, ScriptingObjectPtr argument) override
    {
        MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(m_Target), methodName, 1);
        if (method == nullptr)
            return false;
        void* arguments[1] = {argument};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, m_Target, arguments, &exception);
        if (exception != nullptr)
            s_LastDeliveryException = mono_class_get_name(mono_object_get_class(exception));
        return true;
    }

private:
    MonoObject* m_Target;
    std::string m_Name;
};
}

extern "C" void OrvelManagedTestHostPrepare()
{
    PlayerShellCallbacks callbacks = GetPlayerShellCallbacks();
    callbacks.openURL = OpenURL;
    callbacks.preferenceInt = [](const char* key, int defaultValue) { return PlayerPrefs::GetInt(key, defaultValue); };
    callbacks.preferenceFloat = [](const char* key, float defaultValue) { return PlayerPrefs::GetFloat(key, defaultValue); };
    callbacks.preferenceString = [](const char* key, const char* defaultValue) {
        return PlayerPrefs::GetString(key, defaultValue);
    };
    callbacks.setPreferenceInt = [](const char* key, int value) { PlayerPrefs::SetInt(key, value); };
    callbacks.setPreferenceFloat = [](const char* key, float value) { PlayerPrefs::SetFloat(key, value); };
    callbacks.setPreferenceString = [](const char* key, const char* value) { PlayerPrefs::SetString(key, value); };
    callbacks.hasPreference = [](const char* key) { return PlayerPrefs::HasKey(key); };
    callbacks.deletePreference = [](const char* key) { PlayerPrefs::DeleteKey(key); };
    callbacks.deleteAllPreferences = PlayerPrefs::DeleteAll;
    callbacks.syncPreferences = PlayerPrefs::Sync;
    SetPlayerShellCallbacks(callbacks);
}

GAME_TEST_EXPORT void GameTest_BeginTest()
{
    s_Root.reset(new TemporaryDeviceRoot());
    ResetStandIns();
}

GAME_TEST_EXPORT void GameTest_EndTest()
{
    endGameStats();
    Settle();
    ResetStandIns();
    s_Root.reset();
}

GAME_TEST_EXPORT const char* GameTest_DeviceRoot()
{
    return Text(s_Root != nullptr ? s_Root->Path() : std::string());
}

GAME_TEST_EXPORT void GameTest_Settle()
{
    Settle();
}

GAME_TEST_EXPORT int GameTest_VisibleAlertCount()
{
    return static_cast<int>(UIAlertView::GetVisibleAlerts().size());
}

/// "title|message|button 0|button 1..." of the frontmost alert; empty without one.
GAME_TEST_EXPORT const char* GameTest_FrontAlert()
{
    std::vector<const UIAlertView*> alerts = UIAlertView::GetVisibleAlerts();
    if (alerts.empty())
        return Text("");
    std::string text = alerts.back()->title() + "|" + alerts.back()->message();
    for (int i = 0; i < alerts.back()->numberOfButtons(); ++i)
        text += "|" + alerts.back()->buttonTitleAtIndex(i);
    return Text(text);
}

GAME_TEST_EXPORT int GameTest_PressAlertButton(int buttonIndex)
{
    return UIAlertView::PressButtonOfFrontAlert(buttonIndex) ? 1 : 0;
}

GAME_TEST_EXPORT int GameTest_QueuedMessageCount()
{
    SendMessageQueue& queue = GetSendMessageQueue();
    MutexLocker lock(queue.mutex);
    return static_cast<int>(queue.messages.size());
}

/// One delivery pass of the plugin messages, with the object of the GC handle as the game
/// object of that name; the name of an exception its handler raised, else empty.
GAME_TEST_EXPORT const char* GameTest_DeliverPluginMessages(intptr_t handle, const char* objectName)
{
    s_LastDeliveryException.clear();
    ManagedObjectReceiver receiver(mono_gchandle_get_target(static_cast<uint32_t>(handle)), objectName);
    SetPluginMessageReceiver(&receiver);
    SendMessage(GetSendMessageQueue());
    SetPluginMessageReceiver(nullptr);
    return Text(s_LastDeliveryException);
}

/// The URLs opened through the shell, one a line.
GAME_TEST_EXPORT const char* GameTest_OpenedURLs()
{
    std::string text;
    for (const std::string& url : GetURLsOpenedBySystem())
        text += url + "\n";
    return Text(text);
}

GAME_TEST_EXPORT void GameTest_AllowSignIn(int allow)
{
    PropertyListValue::Dictionary player;
    if (allow != 0)
        player["playerID"] = PropertyListValue::String("G:1");
    GameKitStandIn::WriteStore("LocalPlayer", player);
}

GAME_TEST_EXPORT void GameTest_SetSendFailing(int failing)
{
    GameKitStandIn::SetFailing(GameKitStandIn::kReportScore, failing != 0);
    GameKitStandIn::SetFailing(GameKitStandIn::kReportAchievement, failing != 0);
}

/// The process ends and starts again: the preferences are read from their file again, the
/// game service's switches are back to their defaults and the local player is signed out.
GAME_TEST_EXPORT void GameTest_Relaunch()
{
    Settle();
    NSUserDefaults::resetStandardUserDefaults();
    GameKitStandIn::Reset();
}

/// "id=value;..." of the unconfirmed scores, then "|" and "id=percent;..." of the achievements.
GAME_TEST_EXPORT const char* GameTest_QueuedReports()
{
    std::string text;
    for (const StoredScoreReport& report : GetQueuedScoreReports())
        text += report.leaderboardId + "=" + std::to_string(report.value) + ";";
    text += "|";
    for (const StoredAchievementReport& report : GetQueuedAchievementReports())
        text += report.achievementId + "=" + std::to_string(static_cast<int>(report.percentComplete)) + ";";
    return Text(text);
}

/// The value the game service keeps for the local player on the leaderboard; empty when none.
GAME_TEST_EXPORT const char* GameTest_StoredScore(const char* leaderboardId)
{
    std::string entry = GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("Scores"),
                                                       std::string(leaderboardId) + "|G:1");
    return Text(entry.substr(0, entry.find(' ')));
}

/// The achievement's stored percent text; empty when none.
GAME_TEST_EXPORT const char* GameTest_StoredAchievement(const char* identifier)
{
    std::string entry = GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("Achievements"), identifier);
    return Text(entry.substr(0, entry.find(' ')));
}

/// 0 nothing, 1 the leaderboard view, 2 the achievements view.
GAME_TEST_EXPORT int GameTest_PresentedServiceView()
{
    GKGameCenterViewController* view = GKGameCenterViewController::GetPresented();
    if (view == nullptr)
        return 0;
    return dynamic_cast<GKLeaderboardViewController*>(view) != nullptr ? 1 : 2;
}

/// The items of the sharing sheet on show, separated by "|"; empty when none is.
GAME_TEST_EXPORT const char* GameTest_SharedItems()
{
    const UIActivityViewController* sheet = UIActivityViewController::GetPresented();
    std::string text;
    if (sheet != nullptr)
        for (const UIActivityItem& item : sheet->activityItems())
            text += (text.empty() ? "" : "|") + item.value;
    return Text(text);
}

GAME_TEST_EXPORT void GameTest_SetMusicState(int state)
{
    MPMusicPlayerController::iPodMusicPlayer().SetPlaybackState(static_cast<MPMusicPlaybackState>(state));
}
