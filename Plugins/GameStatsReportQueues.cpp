// Records are read line by line; one that does not parse is skipped, so the others survive.
#include "Plugins/GameStatsReportQueues.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>

const char* const kLeaderboardReportQueueKey = "leaderboardReportQueue";
const char* const kAchievementReportQueueKey = "achievementReportQueue";

namespace {
// '%' is escaped along with the separators, otherwise an identifier that already holds "%09" would
// come back as a tab. For example "a%b", tab, "c" becomes "a%25b%09c".
std::string EscapeField(const std::string& text)
{
    std::string escaped;
    for (unsigned char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            // Room for '%', two hex digits and the terminating zero.
            char code[4];
            std::snprintf(code, sizeof(code), "%%%02X", c);
            escaped += code;
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return escaped;
}

// Undoes EscapeField. On false the field may hold the part read so far, so the caller must drop
// it.
bool UnescapeField(const std::string& text, std::string& field)
{
    field.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            field += text[i];
            continue;
        }
        // Both hex digits must be there: in "ab%2" the '%' is at 2 and the size is 4, so 4 >= 4
        // refuses it.
        if (i + 2 >= text.size())
            return false;
        char* end = nullptr;
        const std::string code = text.substr(i + 1, 2);
        long value = std::strtol(code.c_str(), &end, 16);
        // strtol stops at the first character that is no hex digit, so "2G" ends one short and is
        // refused.
        if (end != code.c_str() + 2)
            return false;
        field += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// Splits "identifier<TAB>number" lines; each record handed to `take` with its number text.
template <typename Take>
void ForEachRecord(const std::string& text, const char* queueName, Take take)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without its line break still counts as a record.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Moved on before any check, so an empty or damaged line cannot hold the loop in place.
        start = end + 1;
        if (line.empty())
            continue;
        const size_t tab = line.find('\t');
        std::string identifier;
        // The order matters: `take` runs only once the tab is found and the identifier is decoded
        // and not empty, and its own false marks a bad number. The first tab is the separator, as
        // tabs inside an identifier are stored escaped.
        if (tab == std::string::npos || !UnescapeField(line.substr(0, tab), identifier) || identifier.empty() ||
            !take(identifier, line.substr(tab + 1)))
            ErrorString((std::string("A damaged record of the stored ") + queueName + " was skipped").c_str());
    }
}
}

std::string EncodeScoreReports(const std::vector<StoredScoreReport>& reports)
{
    std::string text;
    for (const StoredScoreReport& report : reports)
        text += EscapeField(report.leaderboardId) + "\t" + std::to_string(report.value) + "\n";
    return text;
}

std::string EncodeAchievementReports(const std::vector<StoredAchievementReport>& reports)
{
    std::string text;
    for (const StoredAchievementReport& report : reports) {
        std::ostringstream percent;
        // The classic locale keeps the decimal point a '.', whatever the process locale is; the
        // decoder reads with the same one.
        percent.imbue(std::locale::classic());
        // Seventeen significant digits are enough for a double to be read back to exactly the same
        // value.
        percent << std::setprecision(17) << report.percentComplete;
        text += EscapeField(report.achievementId) + "\t" + percent.str() + "\n";
    }
    return text;
}

std::vector<StoredScoreReport> DecodeScoreReports(const std::string& text)
{
    std::vector<StoredScoreReport> reports;
    ForEachRecord(text, kLeaderboardReportQueueKey, [&reports](const std::string& identifier, const std::string& number) {
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
        // record.
        errno = 0;
        char* end = nullptr;
        long long value = std::strtoll(number.c_str(), &end, 10);
        // Empty text needs its own test, since there `end` already points at the terminator. "12x"
        // fails on the 'x'.
        if (number.empty() || *end != '\0' || errno == ERANGE)
            return false;
        reports.push_back({identifier, static_cast<int64_t>(value)});
        return true;
    });
    return reports;
}

std::vector<StoredAchievementReport> DecodeAchievementReports(const std::string& text)
{
    std::vector<StoredAchievementReport> reports;
    ForEachRecord(text, kAchievementReportQueueKey, [&reports](const std::string& identifier, const std::string& number) {
        std::istringstream stream(number);
        stream.imbue(std::locale::classic());
        double percent = 0.0;
        stream >> percent;
        // The whole text must be used up: "50x" leaves the stream before its end and is refused.
        // The comparison of percent with itself is true only for NaN.
        if (number.empty() || stream.fail() || !stream.eof() || percent != percent)
            return false;
        reports.push_back({identifier, percent});
        return true;
    });
    return reports;
}
