// The game-service backend's achievements: descriptions with their images, the player's
// achievements and the cache of them that progress reports consult, resets and the
// completion-banner switch.
#include "Classes/Orvel/GameCenter.h"
#include "Classes/Orvel/GameCenterInternal.h"
#include "Platform/GameKit/GKAchievement.h"
#include "Platform/UIKit/NSLog.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {
// Keyed by achievement identifier, so a service list that names one identifier twice leaves the
// later entry in the map.
typedef std::map<std::string, std::shared_ptr<GKAchievement>> AchievementDictionary;

// The cache is replaced by completion threads and read by progress reports: one lock.
std::mutex s_CacheLock;
// Null means no list has been loaded yet, which makes the next progress report fetch one first. An
// empty map is different: the load succeeded and the player has no achievements, so reports go
// ahead. Loads swap in a whole new map, while a report for an unknown identifier inserts into the
// current one; both happen under the lock.
std::shared_ptr<AchievementDictionary> s_AchievementCache;
// Atomic because scripts set it through the internal call while a progress report resumed in a
// load's completion handler may be reading it.
std::atomic<bool> s_ShowCompletionBanner{false};

// Last step of a progress report, called without the cache lock held. The service's answer goes
// through the callback queue, as 1 for success and 0 for an error.
void reportAchievement(const std::shared_ptr<GKAchievement>& achievement)
{
    PrintToConsole("Reporting achievement %s, with %f\n", achievement->identifier().c_str(), achievement->percentComplete());
    achievement->reportAchievementWithCompletionHandler(
        [](GKErrorPtr error) { QueueGameCenterCallback("ProgressCallbackWrapper", error == nullptr ? 1 : 0); });
}

GcAchievementDescriptionData MakeDescriptionData(const GKAchievementDescription& description)
{
    GcAchievementDescriptionData data;
    data.identifier = description.identifier;
    data.title = description.title;
    data.achievedDescription = description.achievedDescription;
    data.unachievedDescription = description.unachievedDescription;
    data.hidden = description.hidden ? 1 : 0;
    data.points = description.maximumPoints;
    return data;
}
}

namespace AchievementWrapper {

// Scripts see a fixed order: the clear with the new count, then each description by index, then
// images by the same index in whatever order they arrive, and finally one trigger call that ends
// the request.
void loadAchievementDescriptions()
{
    GKAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(
        [](GKAchievementDescription::DescriptionList descriptions, GKErrorPtr error) {
            // A null list without an error counts as a failure too. Both calls are queued, and
            // since the queue is delivered oldest first, scripts have cleared their descriptions
            // before the trigger reaches them.
            if (error != nullptr || descriptions == nullptr) {
                NSLog("Failed to load achievement descriptions %s\n", error != nullptr ? error->localizedDescription.c_str() : "");
                QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
                return;
            }
            const int32_t count = static_cast<int32_t>(descriptions->size());
            CallGameCenterScripts(
                [&](GameCenterScriptTarget& target) { target.CallStatic("ClearAchievementDescriptions", count); });
            // The trigger normally comes from the last image to finish. With no descriptions there
            // are no images, so it has to be queued here or the script would wait forever.
            if (count == 0) {
                PrintToConsole("Achievement description loading was successful but none were returned\n");
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
                return;
            }
            // One counter per request, so that overlapping requests cannot complete each other.
            std::shared_ptr<std::atomic<int32_t>> imagesDone = std::make_shared<std::atomic<int32_t>>(0);
            for (int32_t i = 0; i < count; ++i) {
                const GKAchievementDescription& description = *(*descriptions)[static_cast<size_t>(i)];
                CallGameCenterScripts([&](GameCenterScriptTarget& target) {
                    target.CallStatic("SetAchievementDescription", MakeDescriptionData(description), i);
                });
                description.loadImageWithCompletionHandler([=](std::shared_ptr<UIImage> image, GKErrorPtr imageError) {
                    // Everything is captured by value because the enclosing handler, with its loop
                    // and locals, may have returned long before this runs. The shared pointer
                    // keeps the counter alive until the last image is done.
                    RunOnMainThread([=] {
                        // Failed images are counted as well, otherwise one failure would hold back
                        // the trigger. With three descriptions and the second image failing, done
                        // still goes 1, 2, 3, and the step that reaches 3 queues the trigger,
                        // once.
                        int32_t done = ++*imagesDone;
                        if (imageError != nullptr) {
                            PrintToConsole("Failed to load achievement image nr %d\n", i);
                        } else {
                            CallGameCenterScripts([&](GameCenterScriptTarget& target) {
                                target.CallStatic("SetAchievementDescriptionImage", ConvertGameCenterImage(image, imageError),
                                                  i);
                            });
                        }
                        if (done == count)
                            QueueGameCenterCallback("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
                    });
                });
            }
        });
}

void loadAchievements()
{
    GKAchievement::loadAchievementsWithCompletionHandler([](GKAchievement::AchievementList achievements, GKErrorPtr error) {
        // Stays empty when the load fails, and scripts are still called with it, so they get an
        // answer either way. A failure leaves the existing cache as it was.
        std::vector<GcAchievementData> array;
        if (error != nullptr || achievements == nullptr) {
            NSLog("Failed to load achievements %s\n", error != nullptr ? error->localizedDescription.c_str() : "");
        } else {
            PrintToConsole("Achievements loaded %d\n", static_cast<int>(achievements->size()));
            std::shared_ptr<AchievementDictionary> cache = std::make_shared<AchievementDictionary>();
            for (size_t i = 0; i < achievements->size(); ++i) {
                const std::shared_ptr<GKAchievement>& achievement = (*achievements)[i];
                NSLog("Nr %d: %s - %d - %s\n", static_cast<int>(i), achievement->identifier().c_str(),
                      achievement->isCompleted() ? 1 : 0, FormatLogDate(achievement->lastReportedDate()).c_str());
                (*cache)[achievement->identifier()] = achievement;
                GcAchievementData data;
                data.identifier = achievement->identifier();
                data.percentCompleted = achievement->percentComplete();
                data.completed = achievement->isCompleted() ? 1 : 0;
                data.hidden = achievement->isHidden() ? 1 : 0;
                data.lastReportedDate = TruncateDate(achievement->lastReportedDate());
                array.push_back(data);
            }
            // The map was filled without the lock, which is needed just for the swap. It is
            // released at the end of this block, before scripts are called.
            std::lock_guard<std::mutex> locker(s_CacheLock);
            s_AchievementCache = cache;
        }
        CallGameCenterScripts([&](GameCenterScriptTarget& target) { target.CallStatic("AchievementCallbackWrapper", array); });
    });
}

// Runs in up to two passes: without a cache it starts a load whose handler fills the cache and
// calls this function again with the same arguments. Each way out queues one
// ProgressCallbackWrapper, either directly with 0 or from the report's completion.
void reportProgress(double progress, const std::string& identifier)
{
    std::unique_lock<std::mutex> locker(s_CacheLock);
    if (s_AchievementCache == nullptr) {
        // The load's handler takes the same non-recursive lock, so it must not be held while the
        // load is started.
        locker.unlock();
        GKAchievement::loadAchievementsWithCompletionHandler(
            [progress, identifier](GKAchievement::AchievementList achievements, GKErrorPtr error) {
                // The cache stays null here, so the next progress report tries the load again.
                if (error != nullptr || achievements == nullptr) {
                    PrintToConsole("Failed to populate achievement cache\n");
                    // The script waits for an answer: tell it the report did not happen.
                    QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                    return;
                }
                std::shared_ptr<AchievementDictionary> cache = std::make_shared<AchievementDictionary>();
                for (const std::shared_ptr<GKAchievement>& achievement : *achievements) {
                    PrintToConsole("Adding to cache %s - %f\n", achievement->identifier().c_str(),
                                   achievement->percentComplete());
                    (*cache)[achievement->identifier()] = achievement;
                }
                {
                    // The inner scope releases the lock before the call below, which locks it
                    // again on this thread.
                    std::lock_guard<std::mutex> cacheLocker(s_CacheLock);
                    s_AchievementCache = cache;
                }
                reportProgress(progress, identifier);
            });
        return;
    }

    PrintToConsole("Looking for %s, cache count is %d\n", identifier.c_str(), static_cast<int>(s_AchievementCache->size()));
    AchievementDictionary::iterator found = s_AchievementCache->find(identifier);
    std::shared_ptr<GKAchievement> achievement;
    if (found != s_AchievementCache->end()) {
        achievement = found->second;
        // Progress may only rise. With 40 cached, a report of 40 or 25 is answered with 0 and
        // never sent, while 55 is stored and sent. Once 100 is cached, nothing further is sent for
        // that achievement.
        if (achievement->percentComplete() >= 100.0 || progress <= achievement->percentComplete()) {
            PrintToConsole("Already reported %s\n", identifier.c_str());
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        achievement->setPercentComplete(progress);
    } else {
        // An identifier missing from the cache has nothing to compare with, so any progress is
        // sent, even 0. Adding it to the cache makes later reports compare against this value.
        achievement = std::make_shared<GKAchievement>(identifier);
        achievement->setPercentComplete(progress);
        if (IsSystemVersionAtLeast("5.0"))
            achievement->setShowsCompletionBanner(s_ShowCompletionBanner);
        (*s_AchievementCache)[identifier] = achievement;
    }
    // From here the shared pointer keeps the achievement alive, even if another load replaces the
    // cache meanwhile.
    locker.unlock();
    reportAchievement(achievement);
}
}

void GameCenterPlatform_LoadAchievementDescriptions()
{
    AchievementWrapper::loadAchievementDescriptions();
}

void GameCenterPlatform_LoadAchievements()
{
    AchievementWrapper::loadAchievements();
}

void GameCenterPlatform_ReportProgress(const std::string& identifier, double progress)
{
    AchievementWrapper::reportProgress(progress, identifier);
}

void GameCenterPlatform_ResetAllAchievements()
{
    GKAchievement::resetAchievementsWithCompletionHandler(
        [](GKErrorPtr error) { QueueGameCenterCallback("TriggerResetAchievementCallback", error == nullptr ? 1 : 0); });
}

// Takes effect for achievements that a progress report creates afterwards; those already in the
// cache keep their setting.
void GameCenterPlatform_ShowDefaultAchievementBanner(bool show)
{
    s_ShowCompletionBanner = show;
}

void ForgetGameCenterAchievementCache()
{
    std::lock_guard<std::mutex> locker(s_CacheLock);
    s_AchievementCache.reset();
}
