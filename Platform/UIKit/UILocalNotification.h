// A local notification as the application receives it.
#pragma once

#include "Platform/Foundation/NSNotificationCenter.h"

#include <string>

struct UILocalNotification {
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    int applicationIconBadgeNumber = 0;
    NSUserInfo userInfo;
};
