// The record of opened URLs. The printed form leaves out any user name and password.
#include "Platform/UIKit/SystemURLOpener.h"

#include "Runtime/Core/Log/LogAssert.h"

namespace {
std::vector<std::string>& OpenedURLs()
{
    static std::vector<std::string> s_Opened;
    return s_Opened;
}
}

bool OpenURLWithSystem(const NSURL* url)
{
    if (url == nullptr || !url->IsValid())
        return false;
    OpenedURLs().push_back(url->absoluteString());
    PrintToConsole("Open URL: %s\n", url->URLWithoutUserInfo().absoluteString().c_str());
    return true;
}

const std::vector<std::string>& GetURLsOpenedBySystem()
{
    return OpenedURLs();
}

void ClearURLsOpenedBySystemForTests()
{
    OpenedURLs().clear();
}
