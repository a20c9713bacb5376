// The advertising client, as a local stand-in: the report of the application's opening is
// one JSON line in "<device root>/Analytics/advertising.jsonl" with the store application
// identifier. Main thread.
#pragma once

#include <string>

namespace AdvertisingClient {

extern const char* const kReportFile;

void ReportAppOpen(const std::string& storeAppId);

}
