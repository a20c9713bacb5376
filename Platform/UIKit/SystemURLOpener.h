// The platform's opening of a URL (what asking the shared application to open one does). On
// this machine no browser, store or other program starts: the URL is recorded and printed.
// The text is never handed to a shell. Main thread only.
#pragma once

#include "Platform/Foundation/NSURL.h"

#include <string>
#include <vector>

/// False for a null URL, which is ignored.
bool OpenURLWithSystem(const NSURL* url);
/// Every URL opened, as given, oldest first.
const std::vector<std::string>& GetURLsOpenedBySystem();
void ClearURLsOpenedBySystemForTests();
