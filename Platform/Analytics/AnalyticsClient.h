// The analytics client with crash reporting, as a local stand-in: every call the application
// makes leaves one JSON line in "<device root>/Analytics/events.jsonl" (crash reporting on, a
// session started, an event with its parameters in order). The session key is a secret of the
// product: it is neither written nor printed, only whether one was given. Main thread.
#pragma once

#include "Platform/Foundation/JSONLineFile.h"

#include <string>

namespace AnalyticsClient {

extern const char* const kEventFile;

void EnableCrashReporting();
/// Starts the session with the key; the record holds only the key's length.
void StartSession(const std::string& key);
bool HasSession();
/// The event's parameters are written in the given order.
void LogEvent(const std::string& name, const JSONMembers& parameters);

/// Tests: no session.
void Reset();

}
