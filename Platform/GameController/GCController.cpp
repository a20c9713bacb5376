// The stand-in framework: one controller class, found only under the framework's path.
#include "Platform/GameController/GCController.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Hands out one shared controller class, but only when a load asks for the exact framework path
// and class name while the installed flag is on. The flag starts from the environment and can be
// switched later.
const char* const kGameControllerFrameworkPath = "/System/Library/Frameworks/GameController.framework";

namespace {
bool InstalledFromEnvironment()
{
    const char* value = std::getenv("ORVEL_GAME_CONTROLLERS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool s_Installed = InstalledFromEnvironment();
}

void GCController::PressPause()
{
    if (m_PausedHandler)
        m_PausedHandler(this);
}

void GCControllerClass::Disconnect(GCController* controller)
{
    // Connect does not check for duplicates, so this drops each entry equal to the pointer; an
    // unknown pointer changes nothing.
    m_Controllers.erase(std::remove(m_Controllers.begin(), m_Controllers.end(), controller), m_Controllers.end());
}

GCControllerClass* LoadGameControllerClass(const char* path, const char* className)
{
    if (!s_Installed || path == nullptr || className == nullptr || std::strcmp(path, kGameControllerFrameworkPath) != 0 ||
        std::strcmp(className, "GCController") != 0)
        return nullptr;
    return &GetGameControllerClassForSystem();
}

void SetGameControllerFrameworkInstalled(bool installed)
{
    // Affects later loads only: a class pointer already handed out stays usable, with its
    // controllers.
    s_Installed = installed;
}

GCControllerClass& GetGameControllerClassForSystem()
{
    static GCControllerClass* s_Class = new GCControllerClass();
    return *s_Class;
}
