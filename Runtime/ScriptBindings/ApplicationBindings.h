// The internal calls of the managed Application: quitting, levels and their counters, the
// application's folders, versions, URLs, the frame-rate target, the device language and the
// loading thread's priority. The log hook is the scripting bridge's (LoggingBindings).
#pragma once

/// Registers them while the scripting runtime runs. Main thread, at engine start.
void RegisterApplicationBindings();
