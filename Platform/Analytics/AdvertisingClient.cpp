// One line per report; the identifier is the client's payload, not a secret.
#include "Platform/Analytics/AdvertisingClient.h"

#include "Platform/Foundation/JSONLineFile.h"

namespace AdvertisingClient {

const char* const kReportFile = "Analytics/advertising.jsonl";

void ReportAppOpen(const std::string& storeAppId)
{
    AppendDeviceRecordLine(kReportFile, FormatJSONObject({{"report", "appOpen"}, {"storeAppId", storeAppId}}));
}

}
