// The backend's script target over the scripting runtime: static calls of GameCenterPlatform and
// instance calls of GcLeaderboard by method name, with the backend's records turned into the
// managed value types (their strings made for the call, so they live on the caller's stack or in
// the managed array the runtime scans). Completion threads call it attached.
#include "Classes/Orvel/GameCenterScriptBridge.h"

#include "Classes/Orvel/GameCenter.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/ScriptBindings/GameServiceBackend.h"

#include <atomic>
#include <cstring>

namespace {

// Joins the game-service backend to managed code in both directions. Outgoing results reach the
// single ScriptingGameCenterTarget, which copies native records into managed-layout structs or
// arrays and invokes a managed method by name; static calls go to the platform class, leaderboard
// and texture calls to the object given. Incoming requests from the social bindings go through the
// function table that MakeBackend fills. Installing registers both halves and uninstalling
// replaces them with an empty table and a null target. A completion thread has to be attached
// before it makes calls here, and it uses the domain recorded earlier on the main thread.
const int32_t kTextureFormatARGB32 = 5;

// Looks the manager up anew on every call instead of keeping the pointer, so a null result means
// that no scripting manager exists at that moment. Callers have to carry the null on, as
// PlatformClass and the array builders do.
const CommonScriptingClasses* CommonClasses()
{
    ScriptingManager* manager = FindScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

MonoClass* PlatformClass()
{
    const CommonScriptingClasses* common = CommonClasses();
    return common != nullptr ? common->gameCenterPlatform : nullptr;
}

// Converts through c_str(), so the managed string ends at the first zero byte of the native one.
// The result is a new managed object that nothing else refers to until the caller stores it.
MonoString* Text(const std::string& text)
{
    return CreateScriptingStringFromUtf8(text.c_str());
}

// The managed record holds the 64-bit score as two 32-bit halves. A score of 5000000000 becomes
// valueHigh 1 and valueLow 705032704, since 1 * 4294967296 + 705032704 gives it back; a score of
// -1 gives -1 in both halves.
ScriptGcScoreData ToScript(const GcScoreData& score)
{
    // Made unsigned first so that the mask and the shift work on the plain bit pattern, without
    // sign extension for negative scores.
    const uint64_t value = static_cast<uint64_t>(score.value);
    ScriptGcScoreData result;
    result.category = Text(score.category);
    result.valueLow = static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFFu));
    result.valueHigh = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
    result.date = score.date;
    result.formattedValue = Text(score.formattedValue);
    result.playerID = Text(score.playerID);
    result.rank = score.rank;
    return result;
}

ScriptGcAchievementData ToScript(const GcAchievementData& achievement)
{
    ScriptGcAchievementData result;
    result.identifier = Text(achievement.identifier);
    result.percentCompleted = achievement.percentCompleted;
    result.completed = achievement.completed;
    result.hidden = achievement.hidden;
    result.lastReportedDate = achievement.lastReportedDate;
    return result;
}

/// A managed array of the value type holding the records; null (reported) when the type is
/// missing or its layout is not the record's.
template <class ScriptRecord, class Record>
MonoArray* NewScriptRecordArray(MonoClass* elementClass, const std::vector<Record>& records)
{
    // Elements are copied as raw memory, so the managed element must be exactly as large as the
    // native struct; a different size would put the second and later records at wrong offsets. The
    // test compares sizes and not field order, so a change to a Script* struct has to be matched
    // by hand in the managed type.
    if (elementClass == nullptr || mono_class_array_element_size(elementClass) != int32_t(sizeof(ScriptRecord)))
    {
        ErrorString(FormatString("The game-service record type %s is missing or does not have the backend's layout.",
                                 elementClass != nullptr ? mono_class_get_name(elementClass) : "(none)")
                        .c_str());
        return nullptr;
    }
    // With no records this gives an array of length 0, not null, so callers still make their call
    // and scripts learn that the result is empty.
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, records.size());
    for (size_t i = 0; array != nullptr && i < records.size(); ++i)
    {
        ScriptRecord element = ToScript(records[i]);
        // The records contain references to managed strings. The write-barrier copy tells the
        // garbage collector about the references stored into the array, which a plain memcpy would
        // not do.
        mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, sizeof(ScriptRecord), i), &element, 1,
                                    elementClass);
    }
    return array;
}

// Finds the method by name and argument count on the object's own class. A null object and an
// unknown method end the same way, with the error message and no call. `count` must equal the
// number of entries in `arguments`, because the runtime reads as many as the method declares.
void CallInstance(ScriptingObjectPtr object, const char* methodName, void** arguments, int count)
{
    MonoClass* klass = object != nullptr ? mono_object_get_class(object) : nullptr;
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, count) : nullptr;
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s because it wasn't found.", methodName).c_str());
        return;
    }
    // An exception thrown by the script is caught here and logged, so it does not travel into the
    // backend code that delivered the result.
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, object, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

// Holds no state but the recorded domain. In the argument arrays below, value types go in as the
// address of the value and managed objects as the pointer itself, which is the convention of
// mono_runtime_invoke.
class ScriptingGameCenterTarget : public GameCenterScriptTarget {
public:
    void RecordMainThreadDomain() override { m_Domain = mono_domain_get(); }
    void AttachCurrentThread() override
    {
        // Before RecordMainThreadDomain has run the member is null and the thread joins the root
        // domain instead. Afterwards it joins the domain scripts run in on the main thread, so
        // that strings and arrays made with mono_domain_get belong to the same domain.
        MonoDomain* domain = m_Domain.load();
        AttachScriptingThread(domain != nullptr ? domain : mono_get_root_domain());
    }
    void DetachCurrentThread() override { DetachScriptingThread(); }

    void CallStatic(const char* method) override { CallStaticMethodByName(PlatformClass(), method, nullptr); }
    void CallStatic(const char* method, int32_t value) override
    {
        // The address of the parameter is enough, because the parameter outlives the invocation.
        void* arguments[] = {&value};
        CallStaticMethodByName(PlatformClass(), method, arguments);
    }
    void CallStatic(const char* method, const GcUserProfileData& data, int32_t index) override
    {
        ScriptGcUserProfileData record;
        record.userName = Text(data.userName);
        record.userID = Text(data.userID);
        record.isFriend = data.isFriend;
        record.image = data.image;
        void* arguments[] = {&record, &index};
        CallStaticMethodByName(PlatformClass(), method, arguments);
    }
    void CallStatic(const char* method, ScriptingObjectPtr texture, int32_t index) override
    {
        // The texture is a reference type and goes in as it is, even when null; the index is a
        // value type and goes in by address. Mixing the two up would make the runtime read the
        // wrong memory.
        void* arguments[] = {texture, &index};
        CallStaticMethodByName(PlatformClass(), method, arguments);
    }
    void CallStatic(const char* method, const GcAchievementDescriptionData& data, int32_t index) override
    {
        ScriptGcAchievementDescriptionData record;
        record.identifier = Text(data.identifier);
        record.title = Text(data.title);
        record.image = data.image;
        record.achievedDescription = Text(data.achievedDescription);
        record.unachievedDescription = Text(data.unachievedDescription);
        record.hidden = data.hidden;
        record.points = data.points;
        void* arguments[] = {&record, &index};
        CallStaticMethodByName(PlatformClass(), method, arguments);
    }
    void CallStatic(const char* method, const std::vector<GcAchievementData>& achievements) override
    {
        const CommonScriptingClasses* common = CommonClasses();
        MonoArray* array = NewScriptRecordArray<ScriptGcAchievementData>(
            common != nullptr ? common->gcAchievementData : nullptr, achievements);
        // NewScriptRecordArray has already reported the reason, so the call is left out without a
        // second message.
        if (array == nullptr)
            return;
        void* arguments[] = {array};
        CallStaticMethodByName(PlatformClass(), method, arguments);
    }
    void CallStatic(const char* method, const std::vector<GcScoreData>& scores) override
    {
        MonoArray* array = ScoreArray(scores);
        if (array == nullptr)
            return;
        void* arguments[] = {array};
        CallStaticMethodByName(PlatformClass(), method, arguments);
    }

    void SetScores(ScriptingObjectPtr leaderboard, const std::vector<GcScoreData>& scores) override
    {
        MonoArray* array = ScoreArray(scores);
        if (array == nullptr)
            return;
        void* arguments[] = {array};
        CallInstance(leaderboard, "SetScores", arguments, 1);
    }
    void SetLocalScore(ScriptingObjectPtr leaderboard, const GcScoreData& score) override
    {
        ScriptGcScoreData record = ToScript(score);
        void* arguments[] = {&record};
        CallInstance(leaderboard, "SetLocalScore", arguments, 1);
    }
    void SetMaxRange(ScriptingObjectPtr leaderboard, uint32_t range) override
    {
        // `range` is already 32 bits wide and unsigned, so its own address serves as the managed
        // UInt32 argument.
        void* arguments[] = {&range};
        CallInstance(leaderboard, "SetMaxRange", arguments, 1);
    }
    void SetTitle(ScriptingObjectPtr leaderboard, const std::string& title) override
    {
        void* arguments[] = {Text(title)};
        CallInstance(leaderboard, "SetTitle", arguments, 1);
    }

    ScriptingObjectPtr NewTexture(int width, int height) override
    {
        MonoClass* platform = PlatformClass();
        // Texture2D is looked up in the assembly image that contains the platform class, so
        // without that class there is no texture either.
        MonoClass* klass =
            platform != nullptr ? mono_class_from_name(mono_class_get_image(platform), "OrvelEngine", "Texture2D") : nullptr;
        // Chosen by the number of parameters alone: width, height, format and mipmap flag, in the
        // order in which the argument array lists them.
        MonoMethod* constructor = klass != nullptr ? mono_class_get_method_from_name(klass, ".ctor", 4) : nullptr;
        if (constructor == nullptr)
            return nullptr;
        // This only allocates the object. The constructor has to be invoked separately below, and
        // an object whose constructor threw is not handed out: the caller gets null.
        MonoObject* texture = mono_object_new(mono_domain_get(), klass);
        int32_t format = kTextureFormatARGB32;
        MonoBoolean mipmap = 0;
        void* arguments[] = {&width, &height, &format, &mipmap};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(constructor, texture, arguments, &exception);
        if (exception != nullptr)
        {
            LogScriptingException(exception, 0, "");
            return nullptr;
        }
        return texture;
    }
    void LoadImageIntoTexture(ScriptingObjectPtr texture, const std::string& pngBytes) override
    {
        // Script code takes its own managed byte array. Bytes hold no references, so memcpy can
        // fill it without a write barrier. For empty input the array has length 0 and the copy is
        // skipped, since there is no element 0 to take the address of; LoadImage is still called.
        MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), pngBytes.size());
        if (bytes == nullptr)
            return;
        if (!pngBytes.empty())
            std::memcpy(mono_array_addr_with_size(bytes, 1, 0), pngBytes.data(), pngBytes.size());
        void* arguments[] = {bytes};
        CallInstance(texture, "LoadImage", arguments, 1);
    }

private:
    static MonoArray* ScoreArray(const std::vector<GcScoreData>& scores)
    {
        const CommonScriptingClasses* common = CommonClasses();
        return NewScriptRecordArray<ScriptGcScoreData>(common != nullptr ? common->gcScoreData : nullptr, scores);
    }

    // Atomic because the main thread writes it while completion threads may read it as they
    // attach.
    std::atomic<MonoDomain*> m_Domain{nullptr};
};

// Has static storage, so the pointer registered by InstallGameCenterScripting stays valid for as
// long as the backend may use it.
ScriptingGameCenterTarget s_ScriptingTarget;

GameServiceBackend MakeBackend()
{
    GameServiceBackend backend;
    backend.authenticate = GameCenterPlatform_Authenticate;
    backend.authenticated = GameCenterPlatform_Authenticated;
    backend.userName = GameCenterPlatform_UserName;
    backend.userID = GameCenterPlatform_UserID;
    backend.underage = GameCenterPlatform_Underage;
    backend.userImage = GameCenterPlatform_UserImage;
    backend.loadFriends = GameCenterPlatform_LoadFriends;
    backend.loadUsers = GameCenterPlatform_LoadUsers;
    backend.loadAchievementDescriptions = GameCenterPlatform_LoadAchievementDescriptions;
    backend.loadAchievements = GameCenterPlatform_LoadAchievements;
    backend.reportProgress = GameCenterPlatform_ReportProgress;
    backend.reportScore = GameCenterPlatform_ReportScore;
    backend.loadScores = GameCenterPlatform_LoadScores;
    backend.showAchievementsUI = GameCenterPlatform_ShowAchievementsUI;
    backend.showLeaderboardUI = GameCenterPlatform_ShowLeaderboardUI;
    backend.showSpecificLeaderboardUI = GameCenterPlatform_ShowSpecificLeaderboardUI;
    backend.resetAllAchievements = GameCenterPlatform_ResetAllAchievements;
    backend.showDefaultAchievementBanner = GameCenterPlatform_ShowDefaultAchievementBanner;
    // The bindings see a leaderboard as an untyped pointer. The lambdas convert between it and
    // LeaderboardHolder, so a pointer given to the loading and release entries must be one that a
    // load entry returned.
    backend.loadLeaderboard = [](ScriptingObjectPtr owner, const std::string& leaderboardID, int from, int count,
                                 int playerScope, int timeScope) -> void* {
        return GcLeaderboard_LoadScores(owner, leaderboardID, from, count, playerScope, timeScope);
    };
    backend.loadLeaderboardWithUsers = [](ScriptingObjectPtr owner, const std::string& leaderboardID, int timeScope,
                                          const std::vector<std::string>& userIDs) -> void* {
        return GcLeaderboard_LoadScoresWithUsers(owner, leaderboardID, timeScope, userIDs);
    };
    backend.leaderboardLoading = [](const void* leaderboard) {
        return GcLeaderboard_Loading(static_cast<const LeaderboardHolder*>(leaderboard));
    };
    // Disposes of the holder, after which the caller must not pass the pointer to the table again.
    backend.releaseLeaderboard = [](void* leaderboard) {
        LeaderboardHolder* holder = static_cast<LeaderboardHolder*>(leaderboard);
        GcLeaderboard_Dispose(holder);
    };
    return backend;
}

}  // namespace

// The target is set before the request table, so a request that arrives through the table already
// finds somewhere to deliver its answer.
void InstallGameCenterScripting()
{
    SetGameCenterScriptTarget(&s_ScriptingTarget);
    SetGameServiceBackend(MakeBackend());
}

// Runs in the opposite order to the installation: the empty table first stops new requests, then
// the null target stops the delivery of answers to those still under way.
void UninstallGameCenterScripting()
{
    SetGameServiceBackend(GameServiceBackend());
    SetGameCenterScriptTarget(nullptr);
}
