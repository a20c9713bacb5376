// The game-service backend: its state, the callback queue, the local player, users and
// friends, scores and leaderboards, and the service's screens. Achievements are in
// GameCenterAchievements.cpp.
#include "Classes/Orvel/GameCenter.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/GameCenterInternal.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/GameKit/GKLeaderboard.h"
#include "Platform/GameKit/GKPlayer.h"
#include "Platform/GameKit/GKViewControllers.h"
#include "Platform/UIKit/NSLog.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <atomic>
#include <ctime>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

namespace {
// Not owned here. It is atomic because the service's completion handlers may read it on a thread
// other than the one that sets it.
std::atomic<GameCenterScriptTarget*> s_ScriptTarget{nullptr};
GameCenterState* s_GameCenterState = nullptr;

// Carries results from completion handlers, on whatever thread they run, to
// DispatchGameCenterCallback(). An entry keeps the method name as a bare pointer, so the name must
// outlive it; the callers here pass string literals.
struct GameCenterCallbackQueue {
    Mutex mutex;
    std::deque<std::pair<const char*, int32_t>> entries;
};

GameCenterCallbackQueue& GetCallbackQueue()
{
    // Allocated once and not destroyed, so a completion handler that runs while the process exits
    // still finds a valid queue.
    static GameCenterCallbackQueue* s_Queue = new GameCenterCallbackQueue();
    return *s_Queue;
}

// The signed-in player's picture. Authentication fills it in before it queues its success
// callback, and GameCenterPlatform_UserImage() fills it with a blank one when there is nothing to
// show.
std::atomic<ScriptingObjectPtr> s_LocalUserImage{nullptr};
}

void SetGameCenterScriptTarget(GameCenterScriptTarget* target)
{
    s_ScriptTarget = target;
}

GameCenterScriptTarget* GetGameCenterScriptTarget()
{
    return s_ScriptTarget;
}

// The main thread is taken to be attached already. Whether to attach is decided once and kept, so
// that the destructor detaches exactly when the constructor attached.
ScriptThreadScope::ScriptThreadScope(GameCenterScriptTarget& target) : m_Target(target), m_Attached(!CurrentThread::IsMainThread())
{
    if (m_Attached)
        m_Target.AttachCurrentThread();
}

ScriptThreadScope::~ScriptThreadScope()
{
    if (m_Attached)
        m_Target.DetachCurrentThread();
}

// The way from this backend into the scripts. The call runs before this returns, so lambdas passed
// here may capture by reference. With no target installed the call is dropped without a report.
void CallGameCenterScripts(const std::function<void(GameCenterScriptTarget&)>& call)
{
    GameCenterScriptTarget* target = GetGameCenterScriptTarget();
    if (target == nullptr)
        return;
    ScriptThreadScope scope(*target);
    call(*target);
}

void RunOnMainThread(const std::function<void()>& task)
{
    // On the main thread the task runs before this returns; from any other thread it runs later.
    // Tasks must therefore capture by value, and callers cannot rely on the work being done
    // afterwards.
    if (CurrentThread::IsMainThread())
        task();
    else
        dispatch_async(dispatch_get_main_queue(), task);
}

bool IsSystemVersionAtLeast(const char* version)
{
    // Compared number by number and not as text: "10.0" counts as later than "5.0", although it
    // sorts before it as a string.
    return CompareVersionsNumerically(UIDevice::currentDevice().systemVersion(), version) >= 0;
}

ScriptingObjectPtr CreateBlankUserImage()
{
    GameCenterScriptTarget* target = GetGameCenterScriptTarget();
    return target != nullptr ? target->NewTexture(76, 76) : nullptr;
}

ScriptingObjectPtr ConvertGameCenterImage(const std::shared_ptr<UIImage>& image, const GKErrorPtr& error)
{
    // An error does not always mean that there is no picture. With an error and no image the
    // result is a blank texture; with an error and an image, the image is used as a cached copy.
    if (error != nullptr) {
        PrintToConsole("Failed to download image: %s\n", error->localizedDescription.c_str());
        if (error->domain == GKErrorDomain && error->code == 3)
            PrintToConsole("The user probably does not have a profile photo set up\n");
        if (image == nullptr)
            return CreateBlankUserImage();
        PrintToConsole("Using cached image\n");
    }
    GameCenterScriptTarget* target = GetGameCenterScriptTarget();
    if (target == nullptr)
        return nullptr;
    // No error and no image gives a 0 x 0 texture with nothing loaded into it.
    int width = image != nullptr ? static_cast<int>(image->size().width) : 0;
    int height = image != nullptr ? static_cast<int>(image->size().height) : 0;
    ScriptingObjectPtr texture = target->NewTexture(width, height);
    if (texture != nullptr && image != nullptr) {
        // The texture is filled from the bytes of the image's file. If the file cannot be opened,
        // the string is empty and is still passed on.
        std::ifstream file(image->path(), std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        target->LoadImageIntoTexture(texture, png);
    }
    return texture;
}

int32_t TruncateDate(double seconds)
{
    // Drops the fraction towards zero, so 1.9 becomes 1 and -1.9 becomes -1. Going through 64 bits
    // avoids converting a double directly to a 32-bit type that cannot hold it, which is undefined
    // in C++.
    return static_cast<int32_t>(static_cast<int64_t>(seconds));
}

std::string FormatLogDate(double seconds)
{
    // The fixed "+0000" is right because gmtime_r splits the time in UTC: 0 seconds gives
    // "1970-01-01 00:00:00 +0000". That is 25 characters, so it fits the buffer; a time that
    // cannot be split or written gives an empty string.
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts;
    char text[40];
    if (gmtime_r(&time, &parts) == nullptr || std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &parts) == 0)
        return std::string();
    return text;
}

GameCenterState::GameCenterState()
{
    // The domain is recorded only if a script target is already installed, so
    // SetGameCenterScriptTarget() has to come before the first Instance() call, and that call
    // belongs on the main thread.
    GameCenterScriptTarget* target = GetGameCenterScriptTarget();
    if (target != nullptr)
        target->RecordMainThreadDomain();
    CheckAvailability();
}

GameCenterState& GameCenterState::Instance()
{
    if (s_GameCenterState == nullptr)
        s_GameCenterState = new GameCenterState();
    return *s_GameCenterState;
}

void GameCenterState::Destroy()
{
    delete s_GameCenterState;
    s_GameCenterState = nullptr;
    // The picture is cleared with the state, so a new instance does not start with the previous
    // player's image.
    s_LocalUserImage = nullptr;
}

void GameCenterState::CheckAvailability()
{
    // Worked out once per instance. The functions for the local player test the result before they
    // touch GKLocalPlayer, which is why their checks put IsAvailable() first.
    m_Available = GameKitStandIn::IsFrameworkPresent() && IsSystemVersionAtLeast("4.1");
    if (!m_Available)
        PrintToConsole("Warning, GameCenter is not supported on this device\n");
}

void QueueGameCenterCallback(const char* method, int32_t argument)
{
    GameCenterCallbackQueue& queue = GetCallbackQueue();
    MutexLocker locker(queue.mutex);
    // Entries are not merged: queuing the same method twice calls it twice, in the order of
    // queuing.
    queue.entries.push_back(std::make_pair(method, argument));
}

void DispatchGameCenterCallback()
{
    GameCenterCallbackQueue& queue = GetCallbackQueue();
    std::pair<const char*, int32_t> entry(nullptr, 0);
    {
        // The lock covers only taking the entry. The script method runs after it is released, so
        // it may queue further callbacks without blocking on this mutex. One call delivers at most
        // one entry.
        MutexLocker locker(queue.mutex);
        if (queue.entries.empty())
            return;
        entry = queue.entries.front();
        queue.entries.pop_front();
    }
    if (entry.first == nullptr)
        return;
    CallGameCenterScripts([&](GameCenterScriptTarget& target) {
        // The marker selects the overload without an argument, so its value cannot itself be
        // delivered as an argument.
        if (entry.second == kGameCenterNoArgument)
            target.CallStatic(entry.first);
        else
            target.CallStatic(entry.first, entry.second);
    });
}

void ClearGameCenterCallbacks()
{
    GameCenterCallbackQueue& queue = GetCallbackQueue();
    MutexLocker locker(queue.mutex);
    queue.entries.clear();
}

// Local player.

void GameCenterPlatform_Authenticate()
{
    // When the answer is already known, here and for a signed-in player below, the scripts are
    // called at once and not through the queue. They must expect the callback before this function
    // returns.
    if (!GameCenterState::Instance().IsAvailable()) {
        CallGameCenterScripts([](GameCenterScriptTarget& target) { target.CallStatic("AuthenticateCallbackWrapper", 0); });
        return;
    }
    GKLocalPlayer* player = GKLocalPlayer::localPlayer();
    if (player->isAuthenticated()) {
        CallGameCenterScripts([](GameCenterScriptTarget& target) { target.CallStatic("AuthenticateCallbackWrapper", 1); });
        return;
    }
    player->authenticateWithCompletionHandler([player](GKErrorPtr error) {
        // Both conditions count: a player who is signed in but comes with an error is reported as
        // a failure.
        if (player->isAuthenticated() && error == nullptr) {
            if (IsSystemVersionAtLeast("5.0")) {
                PrintToConsole("User authenticated (>iOS5)\n");
                // The photo is fetched before success is reported, so the scripts hear nothing
                // until it has arrived or failed. A failed photo still ends in success, because
                // ConvertGameCenterImage() turns the error into a blank or cached picture.
                player->loadPhotoForSize(GKPhotoSizeSmall, [](std::shared_ptr<UIImage> photo, GKErrorPtr photoError) {
                    RunOnMainThread([photo, photoError] {
                        // The image is stored before the callback is queued, so a script that asks
                        // for the user image inside its callback gets this one.
                        s_LocalUserImage = ConvertGameCenterImage(photo, photoError);
                        QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                    });
                });
            } else {
                PrintToConsole("User authenticated\n");
                // Textures are made on the main thread, while this handler may run elsewhere.
                RunOnMainThread([] {
                    s_LocalUserImage = CreateBlankUserImage();
                    QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                });
            }
        } else {
            PrintToConsole("Failed to authenticate local user %s\n",
                           error != nullptr ? error->localizedDescription.c_str() : "");
            // Needs no switch to the main thread, because the queue has its own lock and no
            // texture is made.
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
        }
    });
}

bool GameCenterPlatform_Authenticated()
{
    return GameCenterState::Instance().IsAvailable() && GKLocalPlayer::localPlayer()->isAuthenticated();
}

std::string GameCenterPlatform_UserName()
{
    return GameCenterState::Instance().IsAvailable() ? GKLocalPlayer::localPlayer()->alias() : std::string();
}

std::string GameCenterPlatform_UserID()
{
    return GameCenterState::Instance().IsAvailable() ? GKLocalPlayer::localPlayer()->playerID() : std::string();
}

bool GameCenterPlatform_Underage()
{
    return GameCenterState::Instance().IsAvailable() && GKLocalPlayer::localPlayer()->isUnderage();
}

ScriptingObjectPtr GameCenterPlatform_UserImage()
{
    ScriptingObjectPtr image = s_LocalUserImage;
    // A kept image is returned only while the player is signed in. After a sign-out, each call
    // makes a new blank image and puts it in place of the kept one.
    if (GameCenterPlatform_Authenticated() && image != nullptr)
        return image;
    image = CreateBlankUserImage();
    s_LocalUserImage = image;
    return image;
}

// Users and friends.

namespace PlayerWrapper {
const int kPlainUsers = 0;
const int kFriends = 1;

// Ends a request for friends or users. The friends' method takes an argument and the users' method
// takes none, hence the marker in the second case.
void triggerCallback(int condition)
{
    if (condition == kFriends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper", kGameCenterNoArgument);
}

// Sends the records first and the pictures later. With three friends on system 5.0, the scripts
// get ClearFriends(3), then SetFriends for 0, 1 and 2, then SetFriendImage in whatever order the
// photos arrive; the third photo brings the counter to 3 and triggers the final callback. Before
// 5.0 each record carries a blank image and the callback follows the loop directly.
void processUsers(const std::vector<std::shared_ptr<GKPlayer>>& players, int condition)
{
    const bool friends = condition == kFriends;
    const int32_t count = static_cast<int32_t>(players.size());
    const bool loadPhotos = IsSystemVersionAtLeast("5.0");
    // The count goes out first, before any record is stored by its index.
    CallGameCenterScripts([&](GameCenterScriptTarget& target) {
        target.CallStatic(friends ? "ClearFriends" : "ClearUsers", count);
    });
    // One counter per request, so that overlapping requests cannot complete each other.
    std::shared_ptr<std::atomic<int32_t>> photosDone = std::make_shared<std::atomic<int32_t>>(0);
    for (int32_t i = 0; i < count; ++i) {
        const GKPlayer& player = *players[static_cast<size_t>(i)];
        CallGameCenterScripts([&](GameCenterScriptTarget& target) {
            GcUserProfileData data;
            data.userName = player.alias();
            data.userID = player.playerID();
            data.isFriend = player.isFriend() ? 1 : 0;
            data.image = loadPhotos ? nullptr : CreateBlankUserImage();
            target.CallStatic(friends ? "SetFriends" : "SetUser", data, i);
        });
        if (!loadPhotos)
            continue;
        // Everything is captured by value, because the photo may arrive after this function has
        // returned. The shared counter lives until the last handler is gone.
        player.loadPhotoForSize(GKPhotoSizeSmall, [=](std::shared_ptr<UIImage> photo, GKErrorPtr error) {
            RunOnMainThread([=] {
                CallGameCenterScripts([&](GameCenterScriptTarget& target) {
                    target.CallStatic(friends ? "SetFriendImage" : "SetUserImage", ConvertGameCenterImage(photo, error), i);
                });
                // Failed photos count too, as they are answered with a blank or cached picture, so
                // one missing photo does not hold up the callback. The last photo is requested
                // after the last record was sent, so the callback cannot come before the records.
                if (++*photosDone == count)
                    triggerCallback(condition);
            });
        });
    }
    // With no players there is no photo handler to reach the count, so the callback has to be
    // triggered here.
    if (count == 0 || !loadPhotos)
        triggerCallback(condition);
}

void loadUsers(const GKPlayer::IdentifierList& identifiers, int condition)
{
    // A null list is what a failed friends request can lead to. The callback is still triggered,
    // so the scripts are not left waiting, and their lists are not cleared.
    if (identifiers == nullptr) {
        triggerCallback(condition);
        return;
    }
    GKPlayer::loadPlayersForIdentifiers(*identifiers, [condition](GKPlayer::PlayerList players, GKErrorPtr error) {
        if (error != nullptr || players == nullptr) {
            PrintToConsole("Error while loading user list\n");
            triggerCallback(condition);
            return;
        }
        // The users' records may carry blank images, which are textures.
        RunOnMainThread([players, condition] { processUsers(*players, condition); });
    });
}

void loadFriends()
{
    // The error is not looked at here; loadUsers() deals with the null list.
    GKLocalPlayer::localPlayer()->loadFriendsWithCompletionHandler(
        [](GKPlayer::IdentifierList identifiers, GKErrorPtr) { loadUsers(identifiers, kFriends); });
}
}

void GameCenterPlatform_LoadFriends()
{
    if (GameCenterPlatform_Authenticated()) {
        PlayerWrapper::loadFriends();
        return;
    }
    PrintToConsole("Must authenticate first\n");
    CallGameCenterScripts([](GameCenterScriptTarget& target) { target.CallStatic("FriendsCallbackWrapper", 0); });
}

void GameCenterPlatform_LoadUsers(const std::vector<std::string>& userIDs)
{
    // The IDs are copied into a shared list. An empty one is not null, so it still goes to the
    // service and does not take the shortcut in loadUsers().
    PlayerWrapper::loadUsers(std::make_shared<std::vector<std::string>>(userIDs), PlayerWrapper::kPlainUsers);
}

// Scores and leaderboards.

struct LeaderboardHolder::Shared {
    // Guards both members below, which the holder clears on disposal while a load may still be
    // about to use them.
    std::mutex lock;
    std::shared_ptr<GKLeaderboard> leaderboard;
    /// Null once disposed.
    ScriptingObjectPtr managed = nullptr;
};

// The state sits in a separate shared block because a load can outlast the holder: the completion
// handler keeps the block, not the holder.
LeaderboardHolder::LeaderboardHolder(const std::shared_ptr<GKLeaderboard>& leaderboard, ScriptingObjectPtr managed)
    : m_Shared(std::make_shared<Shared>())
{
    m_Shared->leaderboard = leaderboard;
    m_Shared->managed = managed;
}

LeaderboardHolder::~LeaderboardHolder()
{
    // Clearing the members is how a pending load learns that its managed leaderboard is gone. The
    // lock makes disposal wait for a delivery in progress on another thread. It is released at the
    // end of this body, before m_Shared itself is destroyed.
    std::lock_guard<std::mutex> locker(m_Shared->lock);
    m_Shared->managed = nullptr;
    m_Shared->leaderboard.reset();
}

bool LeaderboardHolder::IsLoading() const
{
    std::lock_guard<std::mutex> locker(m_Shared->lock);
    return m_Shared->leaderboard != nullptr && m_Shared->leaderboard->isLoading();
}

namespace {
GcScoreData MakeScoreData(const GKScore& score)
{
    GcScoreData data;
    data.category = score.category;
    data.value = score.value;
    data.date = TruncateDate(score.date);
    data.formattedValue = score.formattedValue();
    data.playerID = score.playerID;
    data.rank = score.rank;
    return data;
}

void ApplyLeaderboardResults(GameCenterScriptTarget& target, ScriptingObjectPtr managed, const GKLeaderboard& leaderboard)
{
    // Without a score for the local player, the managed object's local score is not touched; range
    // and title are set either way.
    std::shared_ptr<GKScore> local = leaderboard.localPlayerScore();
    if (local != nullptr)
        target.SetLocalScore(managed, MakeScoreData(*local));
    else
        PrintToConsole("No local player score found\n");
    target.SetMaxRange(managed, leaderboard.maxRange());
    target.SetTitle(managed, leaderboard.title());
}

/// Without a holder the scores go to "ScoreLoaderCallbackWrapper"; with one, to the managed
/// leaderboard, unless it was disposed meanwhile.
void LoadLeaderboardScores(const std::shared_ptr<GKLeaderboard>& leaderboard,
                           const std::shared_ptr<LeaderboardHolder::Shared>& holder)
{
    leaderboard->loadScoresWithCompletionHandler([holder](GKLeaderboard::ScoreList scores, GKErrorPtr error) {
        std::vector<GcScoreData> array;
        if (error != nullptr) {
            NSLog("Failed to load scores %s\n", error->localizedDescription.c_str());
            // With a holder, a failure is reported as 0 and the managed object keeps its contents.
            // Without one, the scripts get an empty array from the end of this handler.
            if (holder != nullptr)
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        } else {
            // A null list without an error counts as no scores, and the empty array is delivered
            // as a success.
            for (size_t i = 0; scores != nullptr && i < scores->size(); ++i) {
                const GKScore& score = *(*scores)[i];
#ifndef NDEBUG
                // Player IDs are personal: only debug builds log them.
                NSLog("Nr %d: %s - %s - %s\n", static_cast<int>(i), score.playerID.c_str(),
                      score.formattedValue().c_str(), FormatLogDate(score.date).c_str());
#endif
                array.push_back(MakeScoreData(score));
            }
            if (holder != nullptr) {
                // The managed owner is reached on the main thread only, while it has not been
                // disposed (its finalizer disposes it before the collector may take it).
                RunOnMainThread([holder, array] {
                    // Held across the script calls, so that the managed object cannot be disposed
                    // from another thread between the test and its use.
                    std::lock_guard<std::mutex> locker(holder->lock);
                    if (holder->managed != nullptr && holder->leaderboard != nullptr) {
                        CallGameCenterScripts([&](GameCenterScriptTarget& target) {
                            target.SetScores(holder->managed, array);
                            ApplyLeaderboardResults(target, holder->managed, *holder->leaderboard);
                        });
                    }
                    // Queued even when the holder was disposed meanwhile, so each successful load
                    // still gets its callback.
                    QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
                });
            }
        }
        if (holder == nullptr) {
            CallGameCenterScripts(
                [&](GameCenterScriptTarget& target) { target.CallStatic("ScoreLoaderCallbackWrapper", array); });
        }
    });
}
}

void GameCenterPlatform_ReportScore(int64_t score, const std::string& category)
{
    std::shared_ptr<GKScore> report = std::make_shared<GKScore>(category);
    report->value = score;
    report->reportScoreWithCompletionHandler(
        [](GKErrorPtr error) { QueueGameCenterCallback("ScoreCallbackWrapper", error == nullptr ? 1 : 0); });
}

void GameCenterPlatform_LoadScores(const std::string& category)
{
    std::shared_ptr<GKLeaderboard> leaderboard = std::make_shared<GKLeaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = GKLeaderboardTimeScopeAllTime;
    // One entry starting at rank 1, so this form asks for the top score alone.
    leaderboard->range = NSRange{1, 1};
    LoadLeaderboardScores(leaderboard, nullptr);
}

LeaderboardHolder* GcLeaderboard_LoadScores(ScriptingObjectPtr self, const std::string& category, int from, int count,
                                            int playerScope, int timeScope)
{
    std::shared_ptr<GKLeaderboard> leaderboard = std::make_shared<GKLeaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = timeScope;
    leaderboard->playerScope = playerScope;
    // Negative values become 0 before the cast; otherwise a `from` of -5 would turn into
    // 4294967291.
    leaderboard->range = NSRange{static_cast<unsigned>(from < 0 ? 0 : from), static_cast<unsigned>(count < 0 ? 0 : count)};
    // Made before the load starts, so that the handler has the shared block even if it runs at
    // once. The caller owns the holder and frees it with GcLeaderboard_Dispose().
    LeaderboardHolder* holder = new LeaderboardHolder(leaderboard, self);
    LoadLeaderboardScores(leaderboard, holder->GetShared());
    return holder;
}

LeaderboardHolder* GcLeaderboard_LoadScoresWithUsers(ScriptingObjectPtr self, const std::string& category,
                                                     int timeScope, const std::vector<std::string>& userIDs)
{
    std::shared_ptr<GKLeaderboard> leaderboard = std::make_shared<GKLeaderboard>(userIDs);
    leaderboard->category = category;
    leaderboard->timeScope = timeScope;
    leaderboard->playerScope = GKLeaderboardPlayerScopeGlobal;
    // The range is fixed at ten entries from rank 1, however many user IDs are given.
    leaderboard->range = NSRange{1, 10};
    LeaderboardHolder* holder = new LeaderboardHolder(leaderboard, self);
    LoadLeaderboardScores(leaderboard, holder->GetShared());
    return holder;
}

bool GcLeaderboard_Loading(const LeaderboardHolder* holder)
{
    return holder != nullptr && holder->IsLoading();
}

void GcLeaderboard_Dispose(LeaderboardHolder*& holder)
{
    // Clearing the caller's pointer makes a second disposal harmless, since deleting null does
    // nothing, and lets GcLeaderboard_Loading() answer false.
    delete holder;
    holder = nullptr;
}

// The service's screens.

namespace {
// Owns itself from the moment its screen is shown until that screen finishes, so it must be
// created with new and not be touched after it has been shown.
class AchievementsScreenWrapper : public GKViewControllerDelegate {
public:
    void showAchievementsUI()
    {
        m_AchievementsView = new GKAchievementViewController();
        m_AchievementsView->setDelegate(this);
        m_AchievementsView->presentFrom(GetAppRootViewController(), true);
    }
    void viewControllerDidFinish(GKGameCenterViewController* viewController) override
    {
        // The presenter is read from the controller, so dismissing comes before deleting. `delete
        // this` comes last, because no member may be used after it.
        GKGameCenterViewController::dismissFrom(m_AchievementsView->GetPresenter(), true);
        delete m_AchievementsView;
        delete this;
    }

private:
    GKAchievementViewController* m_AchievementsView = nullptr;
};

// Has the same lifetime as AchievementsScreenWrapper: allocated by the show functions below and
// deleted by its own finish callback.
class LeaderboardWrapper : public GKViewControllerDelegate {
public:
    void showLeaderboardUI(const std::string* category, int timeScope)
    {
        m_LeaderboardController = new GKLeaderboardViewController();
        // A null category leaves the controller's own defaults in place, and `timeScope` is then
        // ignored as well. A given category is copied, so the pointer need only be valid during
        // this call.
        if (category != nullptr) {
            m_LeaderboardController->category = *category;
            m_LeaderboardController->timeScope = timeScope;
        }
        // The delegate is set before the screen is presented, because its finish callback is what
        // frees both objects.
        m_LeaderboardController->setDelegate(this);
        m_LeaderboardController->presentFrom(GetAppRootViewController(), true);
    }
    void viewControllerDidFinish(GKGameCenterViewController* viewController) override
    {
        GKGameCenterViewController::dismissFrom(m_LeaderboardController->GetPresenter(), true);
        delete m_LeaderboardController;
        delete this;
    }

private:
    GKLeaderboardViewController* m_LeaderboardController = nullptr;
};
}

void GameCenterPlatform_ShowAchievementsUI()
{
    (new AchievementsScreenWrapper())->showAchievementsUI();
}

void GameCenterPlatform_ShowLeaderboardUI()
{
    (new LeaderboardWrapper())->showLeaderboardUI(nullptr, 0);
}

void GameCenterPlatform_ShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    (new LeaderboardWrapper())->showLeaderboardUI(&category, timeScope);
}
