// Events before a session are recorded as the client would queue them: with "session":"none".
#include "Platform/Analytics/AnalyticsClient.h"

namespace {
// Lives in memory only, so each process begins without a session, whatever the event file already
// holds.
bool s_HasSession = false;
}

namespace AnalyticsClient {

const char* const kEventFile = "Analytics/events.jsonl";

void EnableCrashReporting()
{
    AppendDeviceRecordLine(kEventFile, FormatJSONObject({{"call", "enableCrashReporting"}}));
}

void StartSession(const std::string& key)
{
    s_HasSession = true;
    // Only key.size() goes into the record; a second call adds another line and the session stays
    // started.
    AppendDeviceRecordLine(kEventFile,
                           FormatJSONObject({{"call", "startSession"}, {"keyLength", std::to_string(key.size())}},
                                            {"keyLength"}));
}

bool HasSession()
{
    return s_HasSession;
}

void LogEvent(const std::string& name, const JSONMembers& parameters)
{
    // The parameters are formatted first and nested as one member of the event's object. The
    // session state is read at the call, so lines written earlier keep theirs.
    AppendDeviceRecordLine(kEventFile, FormatJSONObject({{"call", "logEvent"},
                                                         {"session", s_HasSession ? "started" : "none"},
                                                         {"event", name},
                                                         {"parameters", FormatJSONObject(parameters)}},
                                                        {"parameters"}));
}

void Reset()
{
    // Clears the flag only; the lines already recorded stay.
    s_HasSession = false;
}

}
