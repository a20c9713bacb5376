// The answer of the platform is not used.
#include "Classes/Orvel/OpenURL.h"

#include "Platform/UIKit/SystemURLOpener.h"

void OpenURL(const char* url)
{
    NSURL parsed;
    bool valid = url != nullptr && NSURL::Parse(url, parsed);
    OpenURLWithSystem(valid ? &parsed : nullptr);
}
