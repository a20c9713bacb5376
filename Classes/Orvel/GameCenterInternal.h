// Helpers shared by the game-service backend's source files: calls into scripts from any
// thread, the system-version tests and the conversion of the service's images to textures.
#pragma once

#include "Classes/Orvel/GameCenterTypes.h"
#include "Platform/GameKit/GameKitStandIn.h"

#include <functional>
#include <memory>

class UIImage;

/// Attaches a thread that is not the main thread to the scripting runtime for its lifetime.
class ScriptThreadScope {
public:
    explicit ScriptThreadScope(GameCenterScriptTarget& target);
    ~ScriptThreadScope();
    ScriptThreadScope(const ScriptThreadScope&) = delete;
    ScriptThreadScope& operator=(const ScriptThreadScope&) = delete;

private:
    GameCenterScriptTarget& m_Target;
    bool m_Attached;
};

/// Runs `call` with the target, the thread attached for it; nothing without a target.
void CallGameCenterScripts(const std::function<void(GameCenterScriptTarget&)>& call);

/// Runs the task on the main thread: at once when called there, otherwise queued to the main
/// queue that the shell's frame drains. Results that make textures or reach a managed owner go
/// this way: engine objects are the main thread's.
void RunOnMainThread(const std::function<void()>& task);

/// The running system's version is at least `version`, compared numerically.
bool IsSystemVersionAtLeast(const char* version);

/// A 76 x 76 texture with nothing loaded into it. Main thread.
ScriptingObjectPtr CreateBlankUserImage();
/// The texture of a downloaded photo or image; a failed download is reported and gives the
/// image that came with it or, with none, a blank image. Main thread.
ScriptingObjectPtr ConvertGameCenterImage(const std::shared_ptr<UIImage>& image, const GKErrorPtr& error);

/// Seconds since 1970 as the records carry them.
int32_t TruncateDate(double seconds);
/// "YYYY-MM-DD hh:mm:ss +0000" for the platform log.
std::string FormatLogDate(double seconds);
