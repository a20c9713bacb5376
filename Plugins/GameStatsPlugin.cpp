// The game-statistics module: signs the local player in to the game service, reports scores
// and achievement progress through two queues of unconfirmed reports that survive a restart in
// the preferences store, remembers completed achievements and opens the service's views.
// Reports made while signed out are dropped. The service completes on threads of its own;
// every completion is handed to the main thread, and one that arrives after endGameStats (or
// after a later start) is ignored. Queued reports, those of an earlier launch included, are
// sent when the sign-in completes and again with every new report of their kind.
#include "Plugins/GameStatsPlugin.h"
#include "Plugins/ServicesPlugin.h"

#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/PluginBase/MainThreadCalls.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/GameKit/GKAchievement.h"
#include "Platform/GameKit/GKLeaderboard.h"
#include "Platform/GameKit/GKPlayer.h"
#include "Platform/GameKit/GKViewControllers.h"
#include "Platform/UIKit/UIDevice.h"
#include "Plugins/PluginText.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
const char* const kMinimumSystemVersion = "4.1";
const double kCompletePercent = 100.0;

typedef std::vector<std::shared_ptr<GKScore>> ScoreQueue;
typedef std::vector<std::shared_ptr<GKAchievement>> AchievementQueue;
typedef std::map<std::string, std::shared_ptr<GKAchievement>> AchievementMap;

class GameStatsControllerDelegate : public GKViewControllerDelegate {
public:
    void viewControllerDidFinish(GKGameCenterViewController* controller) override
    {
        GKGameCenterViewController::dismissFrom(controller->GetPresenter(), true);
    }
};

struct GameStatsState {
    bool gameCenterAvailable = false;
    bool playerAuthenticated = false;
    std::unique_ptr<ScoreQueue> leaderboardReportQueue;
    std::unique_ptr<AchievementQueue> achievementReportQueue;
    std::unique_ptr<AchievementMap> unlockedAchievements;
    std::unique_ptr<GameStatsControllerDelegate> gameStatsDelegate;
    /// The service view on show, kept until the next one replaces it.
    std::unique_ptr<GKGameCenterViewController> presentedView;
    /// Counts the starts and ends: a completion of an earlier module life is ignored.
    unsigned generation = 0;
};

GameStatsState s_State;

bool IsGameServiceAvailable()
{
    return GameKitStandIn::IsFrameworkPresent() &&
           CompareVersionsNumerically(UIDevice::currentDevice().systemVersion(), kMinimumSystemVersion) >= 0;
}

bool IsSignedIn()
{
    return s_State.playerAuthenticated && s_State.gameCenterAvailable;
}

// Runs `call` on the main thread unless the module ended or restarted meanwhile.
void OnMainThread(unsigned generation, const std::function<void()>& call)
{
    PerformOnMainThread([generation, call]() {
        if (generation == s_State.generation && s_State.leaderboardReportQueue != nullptr)
            call();
    });
}

template <typename Report>
void RemoveReport(std::vector<std::shared_ptr<Report>>* queue, const std::shared_ptr<Report>& report)
{
    if (queue == nullptr)
        return;
    typename std::vector<std::shared_ptr<Report>>::iterator found = std::find(queue->begin(), queue->end(), report);
    if (found != queue->end())
        queue->erase(found);
}

void SendScoreQueue()
{
    const unsigned generation = s_State.generation;
    // A copy: a completion never runs inside this pass, but the pass must not see reports it adds.
    const ScoreQueue reports = *s_State.leaderboardReportQueue;
    for (const std::shared_ptr<GKScore>& report : reports) {
        report->reportScoreWithCompletionHandler([generation, report](GKErrorPtr error) {
            if (error == nullptr)
                OnMainThread(generation, [report]() { RemoveReport(s_State.leaderboardReportQueue.get(), report); });
        });
    }
}

void SendAchievementQueue()
{
    const unsigned generation = s_State.generation;
    const AchievementQueue reports = *s_State.achievementReportQueue;
    for (const std::shared_ptr<GKAchievement>& report : reports) {
        report->setShowsCompletionBanner(true);
        report->reportAchievementWithCompletionHandler([generation, report](GKErrorPtr error) {
            if (error == nullptr)
                OnMainThread(generation, [report]() { RemoveReport(s_State.achievementReportQueue.get(), report); });
        });
    }
}

void LoadAchievements()
{
    const unsigned generation = s_State.generation;
    GKAchievement::loadAchievementsWithCompletionHandler([generation](GKAchievement::AchievementList list, GKErrorPtr) {
        if (list == nullptr)
            return;
        OnMainThread(generation, [list]() {
            s_State.unlockedAchievements->clear();
            for (const std::shared_ptr<GKAchievement>& achievement : *list)
                s_State.unlockedAchievements->emplace(achievement->identifier(), achievement);
        });
    });
}

// The queues are sent at once: reports left from an earlier launch would otherwise wait for a
// new report of their kind, which may never come (a player who has finished every achievement).
void SignedIn()
{
    s_State.playerAuthenticated = true;
    LoadAchievements();
    SendScoreQueue();
    SendAchievementQueue();
}

void ReadStoredQueues()
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    PropertyListValue scores = defaults.objectForKey(kLeaderboardReportQueueKey);
    if (scores.isString()) {
        for (const StoredScoreReport& stored : DecodeScoreReports(scores.stringValue())) {
            std::shared_ptr<GKScore> report = std::make_shared<GKScore>(stored.leaderboardId);
            report->value = stored.value;
            s_State.leaderboardReportQueue->push_back(report);
        }
    }
    PropertyListValue achievements = defaults.objectForKey(kAchievementReportQueueKey);
    if (achievements.isString()) {
        for (const StoredAchievementReport& stored : DecodeAchievementReports(achievements.stringValue())) {
            std::shared_ptr<GKAchievement> report = std::make_shared<GKAchievement>(stored.achievementId);
            report->setPercentComplete(stored.percentComplete);
            s_State.achievementReportQueue->push_back(report);
        }
    }
}

bool IsUnlocked(const std::string& identifier)
{
    if (s_State.unlockedAchievements == nullptr)
        return false;
    AchievementMap::const_iterator found = s_State.unlockedAchievements->find(identifier);
    return found != s_State.unlockedAchievements->end() && found->second->percentComplete() >= kCompletePercent;
}

void Present(GKGameCenterViewController* view)
{
    view->setDelegate(s_State.gameStatsDelegate.get());
    s_State.presentedView.reset(view);
    view->presentFrom(GetAppRootViewController(), true);
}
}

std::vector<StoredScoreReport> GetQueuedScoreReports()
{
    std::vector<StoredScoreReport> reports;
    if (s_State.leaderboardReportQueue != nullptr)
        for (const std::shared_ptr<GKScore>& report : *s_State.leaderboardReportQueue)
            reports.push_back({report->category, report->value});
    return reports;
}

std::vector<StoredAchievementReport> GetQueuedAchievementReports()
{
    std::vector<StoredAchievementReport> reports;
    if (s_State.achievementReportQueue != nullptr)
        for (const std::shared_ptr<GKAchievement>& report : *s_State.achievementReportQueue)
            reports.push_back({report->identifier(), report->percentComplete()});
    return reports;
}

void startGameStats()
{
    // Started already: the queues in memory are newer than the stored ones and stay.
    if (s_State.leaderboardReportQueue != nullptr)
        return;
    ++s_State.generation;
    s_State.gameCenterAvailable = IsGameServiceAvailable();
    s_State.playerAuthenticated = false;
    s_State.leaderboardReportQueue.reset(new ScoreQueue());
    s_State.achievementReportQueue.reset(new AchievementQueue());
    s_State.unlockedAchievements.reset(new AchievementMap());
    s_State.gameStatsDelegate.reset(new GameStatsControllerDelegate());

    const unsigned generation = s_State.generation;
    GKLocalPlayer::localPlayer()->authenticateWithCompletionHandler([generation](GKErrorPtr) {
        if (GKLocalPlayer::localPlayer()->isAuthenticated())
            OnMainThread(generation, SignedIn);
    });
    ReadStoredQueues();
}

void endGameStats()
{
    if (s_State.leaderboardReportQueue == nullptr)
        return;
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setObject(PropertyListValue::String(EncodeScoreReports(GetQueuedScoreReports())), kLeaderboardReportQueueKey);
    defaults.setObject(PropertyListValue::String(EncodeAchievementReports(GetQueuedAchievementReports())),
                       kAchievementReportQueueKey);
    defaults.synchronize();
    ++s_State.generation;
    s_State.leaderboardReportQueue.reset();
    s_State.achievementReportQueue.reset();
    s_State.unlockedAchievements.reset();
    if (s_State.presentedView != nullptr)
        GKGameCenterViewController::dismissFrom(s_State.presentedView->GetPresenter(), false);
    s_State.presentedView.reset();
    s_State.gameStatsDelegate.reset();
    s_State.playerAuthenticated = false;
}

int32_t areAchievementsAvailable()
{
    return IsGameServiceAvailable() ? 1 : 0;
}

int32_t areLeaderboardsAvailable()
{
    return IsGameServiceAvailable() ? 1 : 0;
}

int32_t isGameStatsLoggedIn()
{
    return IsSignedIn() ? 1 : 0;
}

void addLeaderboardStat(const char* leaderboardId, int32_t value)
{
    if (!IsSignedIn() || s_State.leaderboardReportQueue == nullptr)
        return;
    std::shared_ptr<GKScore> report = std::make_shared<GKScore>(TextOrEmpty(leaderboardId));
    report->value = static_cast<int64_t>(value);
    s_State.leaderboardReportQueue->push_back(report);
    SendScoreQueue();
}

void addAchievementStat(const char* achievementId, float percent)
{
    if (!IsSignedIn() || s_State.achievementReportQueue == nullptr || IsEmptyText(achievementId))
        return;
    const std::string identifier = achievementId;
    if (IsUnlocked(identifier))
        return;
    std::shared_ptr<GKAchievement> report = std::make_shared<GKAchievement>(identifier);
    report->setPercentComplete(static_cast<double>(percent));
    s_State.achievementReportQueue->push_back(report);
    if (report->percentComplete() >= kCompletePercent)
        s_State.unlockedAchievements->emplace(identifier, report);
    SendAchievementQueue();
}

int32_t isAchievementUnlocked(const char* achievementId)
{
    return !IsEmptyText(achievementId) && IsUnlocked(achievementId) ? 1 : 0;
}

int32_t showLeaderboard(const char* leaderboardId)
{
    if (!IsSignedIn() || s_State.gameStatsDelegate == nullptr)
        return 0;
    GKLeaderboardViewController* view = new GKLeaderboardViewController();
    view->category = TextOrEmpty(leaderboardId);
    view->timeScope = GKLeaderboardTimeScopeAllTime;
    Present(view);
    return 1;
}

int32_t showAchievements()
{
    if (!IsSignedIn() || s_State.gameStatsDelegate == nullptr)
        return 0;
    Present(new GKAchievementViewController());
    return 1;
}

void resetAchievements()
{
    GKAchievement::resetAchievementsWithCompletionHandler([](GKErrorPtr) {});
}
