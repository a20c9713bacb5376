// Native side of the social platform tests: the local game service's switches and stores, the
// wait for its completions, calls the backend makes of scripts (with records of its own), and the
// layouts of the records the bridge hands to scripts and of the managed value types as the
// runtime lays them out.
#include "Classes/Orvel/GameCenter.h"
#include "Classes/Orvel/GameCenterScriptBridge.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <cstddef>
#include <string>
#include <vector>

#define SOCIAL_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
PropertyListValue S(const char* text)
{
    return PropertyListValue::String(text != nullptr ? text : "");
}
}  // namespace

SOCIAL_TEST_EXPORT void SocialTest_SetServicePresent(int present)
{
    GameKitStandIn::SetFrameworkPresent(present != 0);
}

/// Whether the service signs the local player in (as "G:1", alias `alias`) when asked.
SOCIAL_TEST_EXPORT void SocialTest_AllowSignIn(const char* alias)
{
    PropertyListValue::Dictionary player;
    player["playerID"] = S("G:1");
    player["alias"] = S(alias);
    GameKitStandIn::WriteStore("LocalPlayer", player);
}

/// A score of the player on the leaderboard, and the leaderboard's title.
SOCIAL_TEST_EXPORT void SocialTest_StoreScore(const char* category, const char* playerID, long long value,
                                              const char* title)
{
    GameKitStandIn::UpdateStore("Scores", [&](PropertyListValue::Dictionary& entries) {
        entries[std::string(category) + "|" + playerID] = S((std::to_string(value) + " 1000").c_str());
    });
    GameKitStandIn::UpdateStore("Leaderboards", [&](PropertyListValue::Dictionary& entries) { entries[category] = S(title); });
}

SOCIAL_TEST_EXPORT void SocialTest_WaitForServiceCompletions()
{
    GameKitStandIn::WaitForCompletions();
}

/// What the backend calls for a profile: "SetFriends" or "SetUser" with the record, its image a
/// new texture of the given size (none for 0).
SOCIAL_TEST_EXPORT void SocialTest_SendProfile(const char* method, const char* name, const char* userID, int isFriend,
                                               int imageSize, int index)
{
    GameCenterScriptTarget* target = GetGameCenterScriptTarget();
    if (target == nullptr)
        return;
    GcUserProfileData data;
    data.userName = name;
    data.userID = userID;
    data.isFriend = isFriend;
    data.image = imageSize > 0 ? target->NewTexture(imageSize, imageSize) : nullptr;
    target->CallStatic(method, data, index);
}

/// What the backend calls with a list of scores: `count` scores of the category, score i with
/// the value base + i, the player "P<i>" and the formatted value "#<i>".
SOCIAL_TEST_EXPORT void SocialTest_SendScores(const char* category, long long base, int count)
{
    GameCenterScriptTarget* target = GetGameCenterScriptTarget();
    if (target == nullptr)
        return;
    std::vector<GcScoreData> scores(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        GcScoreData& score = scores[static_cast<size_t>(i)];
        score.category = category;
        score.value = base + i;
        score.date = 1000 + i;
        score.formattedValue = "#" + std::to_string(i);
        score.playerID = "P" + std::to_string(i);
        score.rank = i + 1;
    }
    target->CallStatic("ScoreLoaderCallbackWrapper", scores);
}

/// Size and field offsets of the record the bridge writes for a managed value type, in field order;
/// the number of values written (0 for an unknown name).
SOCIAL_TEST_EXPORT int SocialTest_RecordLayout(const char* name, int* values, int capacity)
{
    std::vector<size_t> layout;
    const std::string type = name != nullptr ? name : "";
    if (type == "GcAchievementData")
        layout = {sizeof(ScriptGcAchievementData), offsetof(ScriptGcAchievementData, identifier),
                  offsetof(ScriptGcAchievementData, percentCompleted), offsetof(ScriptGcAchievementData, completed),
                  offsetof(ScriptGcAchievementData, hidden), offsetof(ScriptGcAchievementData, lastReportedDate)};
    else if (type == "GcAchievementDescriptionData")
        layout = {sizeof(ScriptGcAchievementDescriptionData),
                  offsetof(ScriptGcAchievementDescriptionData, identifier),
                  offsetof(ScriptGcAchievementDescriptionData, title),
                  offsetof(ScriptGcAchievementDescriptionData, image),
                  offsetof(ScriptGcAchievementDescriptionData, achievedDescription),
                  offsetof(ScriptGcAchievementDescriptionData, unachievedDescription),
                  offsetof(ScriptGcAchievementDescriptionData, hidden),
                  offsetof(ScriptGcAchievementDescriptionData, points)};
    else if (type == "GcScoreData")
        layout = {sizeof(ScriptGcScoreData), offsetof(ScriptGcScoreData, category), offsetof(ScriptGcScoreData, valueLow),
                  offsetof(ScriptGcScoreData, valueHigh), offsetof(ScriptGcScoreData, date),
                  offsetof(ScriptGcScoreData, formattedValue), offsetof(ScriptGcScoreData, playerID),
                  offsetof(ScriptGcScoreData, rank)};
    else if (type == "GcUserProfileData")
        layout = {sizeof(ScriptGcUserProfileData), offsetof(ScriptGcUserProfileData, userName),
                  offsetof(ScriptGcUserProfileData, userID), offsetof(ScriptGcUserProfileData, isFriend),
                  offsetof(ScriptGcUserProfileData, image)};
    else if (type == "Range")
        layout = {sizeof(ScriptSocialRange), offsetof(ScriptSocialRange, from), offsetof(ScriptSocialRange, count)};
    int written = 0;
    for (size_t value : layout)
        if (written < capacity)
            values[written++] = static_cast<int>(value);
    return written;
}

/// The managed value type's size and instance field offsets as the runtime lays them out, in
/// declaration order; the number of values written (0 for an unknown type).
SOCIAL_TEST_EXPORT int SocialTest_ManagedLayout(const char* nameSpace, const char* name, int* values, int capacity)
{
    ScriptingManager* manager = FindScriptingManager();
    MonoClass* platform = manager != nullptr ? manager->GetCommonClasses().gameCenterPlatform : nullptr;
    MonoClass* klass = platform != nullptr ? mono_class_from_name(mono_class_get_image(platform), nameSpace, name) : nullptr;
    if (klass == nullptr || capacity < 1)
        return 0;
    int written = 0;
    values[written++] = mono_class_value_size(klass, nullptr);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0 || written >= capacity)
            continue;
        values[written++] = static_cast<int>(mono_field_get_offset(field) - sizeof(MonoObject));
    }
    return written;
}
