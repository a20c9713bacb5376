// The local game service behind the GameKit stand-in: its store files in the device root
// ("GameKit/<name>.store", written atomically through the preferences-file code), switches a
// test sets (framework present, operations that fail) and the threads completions run on.
// Any thread; one lock guards the stores and the switches.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"

#include <functional>
#include <memory>
#include <string>

extern const char* const GKErrorDomain;

enum GKErrorCode {
    GKErrorUnknown = 1,
    GKErrorCancelled = 2,
    GKErrorCommunicationsFailure = 3,
    GKErrorUserDenied = 4,
    GKErrorNotAuthenticated = 6,
};

struct GKError {
    std::string domain;
    int code = 0;
    std::string localizedDescription;
};
/// Null means success.
typedef std::shared_ptr<const GKError> GKErrorPtr;
GKErrorPtr MakeGKError(int code, const std::string& description);

namespace GameKitStandIn {

/// Stores: "LocalPlayer" (alias, playerID, underage, friends: IDs separated by ','), "Players"
/// (player ID -> alias), "Achievements" (identifier -> "percent date"), "AchievementDescriptions"
/// ("<identifier>|title", "|achieved", "|unachieved", "|hidden", "|points"), "Scores"
/// ("<category>|<player ID>" -> "value date"), "Leaderboards" (category -> title). Photos and
/// achievement images are PNG files in "GameKit/Photos" and "GameKit/AchievementImages".
enum Operation {
    kAuthenticate,
    kLoadPlayers,
    kLoadFriends,
    kLoadPhoto,
    kLoadAchievements,
    kLoadAchievementDescriptions,
    kLoadAchievementImage,
    kReportAchievement,
    kResetAchievements,
    kReportScore,
    kLoadScores,
    kOperationCount
};

/// Whether the service's classes exist at run time (default true).
bool IsFrameworkPresent();
void SetFrameworkPresent(bool present);
/// Calls of the operation complete with a communications error while set.
void SetFailing(Operation operation, bool failing);
bool IsFailing(Operation operation);
/// Every switch back to its default; the local player signs out.
void Reset();

std::string GetFolder();
/// A store's entries; empty when the file is missing or damaged (a damaged file is reported).
PropertyListValue::Dictionary ReadStore(const char* name);
bool WriteStore(const char* name, const PropertyListValue::Dictionary& entries);
/// Read, change and write one store under the lock.
bool UpdateStore(const char* name, const std::function<void(PropertyListValue::Dictionary&)>& change);
std::string GetStoreString(const PropertyListValue::Dictionary& entries, const std::string& key);
/// A file of the service's folder for a name that is a single path element, or empty for a
/// name that could leave the folder.
std::string GetItemPath(const char* subfolder, const std::string& name, const char* extension);

/// Runs the completion on a new thread, as the device's service does.
void RunCompletion(const std::function<void()>& completion);
/// Waits until every completion (including those started by completions) has finished.
void WaitForCompletions();
/// Seconds since 1970.
double Now();

}
