// Numeric version comparison: "4.10" is above "4.9", "10.0" above "8.0".
#include "Classes/OSVersionFlags.h"

// All false until SetOSVersionFlags runs, so code that reads them earlier takes the branch for the
// oldest systems.
bool gIOS42OrLater = false;
bool gIOS50OrLater = false;
bool gIOS60OrLater = false;
bool gIOS70OrLater = false;
bool gIOS80OrLater = false;

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits starting at `at`, without its leading zeros.
std::string DigitRun(const std::string& text, size_t& at)
{
    size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    // The bound keeps the last digit, so "010" becomes "10" and "000" becomes "0", not an empty
    // string. `at` is left behind the run.
    size_t first = start;
    while (first + 1 < at && text[first] == '0')
        ++first;
    return text.substr(first, at - first);
}

bool NotBelow(const std::string& version, const char* minimum)
{
    return CompareVersionsNumerically(version, minimum) >= 0;
}
}

int CompareVersionsNumerically(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::string left = DigitRun(a, i);
            std::string right = DigitRun(b, j);
            // Without leading zeros the longer run is the larger number, so "10" beats "9" by
            // length alone. No conversion takes place, so long runs cannot overflow.
            if (left.size() != right.size())
                return left.size() < right.size() ? -1 : 1;
            int order = left.compare(right);
            if (order != 0)
                return order < 0 ? -1 : 1;
            // DigitRun has already moved both positions past the equal runs.
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // With a common start the longer text sorts after: "5.0.1" is above "5.0", and "5" is below
    // it.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

void SetOSVersionFlags(const std::string& systemVersion)
{
    // The flags are cumulative: "7.1" sets the first four and leaves the last false.
    gIOS42OrLater = NotBelow(systemVersion, "4.2");
    gIOS50OrLater = NotBelow(systemVersion, "5.0");
    gIOS60OrLater = NotBelow(systemVersion, "6.0");
    gIOS70OrLater = NotBelow(systemVersion, "7.0");
    gIOS80OrLater = NotBelow(systemVersion, "8.0");
}
