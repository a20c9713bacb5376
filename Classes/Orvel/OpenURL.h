// Handing a URL from scripts to the platform, which opens it (the backend of the internal call
// "OrvelEngine.Application::OpenURL"). Main thread.
#pragma once

/// Text that does not parse as a URL gives no URL, and then nothing happens.
void OpenURL(const char* url);
