// Parsing of the text form: lines, keys, arrays and the kind of each value.
#include "Platform/UIKit/PropertyListText.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Strings/StringUtility.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace {
// Reads the text line by line into a dictionary, splitting each line at its first '=' and passing
// the value to SplitItems when it opens with '[' and to ScalarValue otherwise. A line that cannot
// be used is reported through ReportLine and adds no entry, so the parse itself always ends with a
// dictionary.
PropertyListValue::Array SplitItems(const std::string& inside)
{
    PropertyListValue::Array items;
    // Without this test "[]" would become an array of one empty text, because the loop adds an
    // item before it looks for the end.
    if (Trim(inside).empty())
        return items;
    size_t start = 0;
    while (true) {
        size_t comma = inside.find(',', start);
        std::string item = inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Empty items between commas are kept: "a,,b" gives three items, the middle one empty.
        items.push_back(PropertyListValue::String(Trim(item)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

// Tries the kinds from narrowest to widest, since strtod would also read every integer. "12"
// becomes an integer and "1.5" a real, while "1.2.3" stays text because strtod stops at the second
// dot.
PropertyListValue ScalarValue(const std::string& text)
{
    if (strcasecmp(text.c_str(), "true") == 0 || strcasecmp(text.c_str(), "yes") == 0)
        return PropertyListValue::Boolean(true);
    if (strcasecmp(text.c_str(), "false") == 0 || strcasecmp(text.c_str(), "no") == 0)
        return PropertyListValue::Boolean(false);
    if (!text.empty()) {
        errno = 0;
        char* end = nullptr;
        long long integer = std::strtoll(text.c_str(), &end, 10);
        // An integer too large for long long sets errno and falls through to the real form, so
        // 9223372036854775808 is kept as a double.
        if (*end == '\0' && errno == 0)
            return PropertyListValue::Integer(integer);
        // Decimal reals only: no hexadecimal, infinity or NaN spellings.
        if (text.find_first_not_of("0123456789+-.eE") == std::string::npos) {
            errno = 0;
            double real = std::strtod(text.c_str(), &end);
            if (*end == '\0' && errno == 0)
                return PropertyListValue::Double(real);
        }
    }
    return PropertyListValue::String(text);
}

void ReportLine(const std::string& source, int line, const std::string& problem)
{
    ErrorString(FormatString("%s:%d: %s; line ignored", source.c_str(), line, problem.c_str()).c_str());
}
}

PropertyListValue ParsePropertyListText(const std::string& text, const std::string& sourceName)
{
    PropertyListValue::Dictionary entries;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        std::string line = Trim(text.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
        start = newline == std::string::npos ? text.size() : newline + 1;
        // Counted before blank and comment lines are skipped, so reports give the line's place in
        // the whole text.
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        size_t equals = line.find('=');
        std::string key = equals == std::string::npos ? std::string() : Trim(line.substr(0, equals));
        // Catches both a line with no '=' and one with nothing before it; past this point equals
        // is a valid position.
        if (key.empty()) {
            ReportLine(sourceName, lineNumber, "expected \"Key = value\"");
            continue;
        }
        // Only accepted lines enter the dictionary, so a key whose first line had a malformed
        // array can still be set by a later line.
        if (entries.count(key) != 0) {
            ReportLine(sourceName, lineNumber, "key \"" + key + "\" repeated");
            continue;
        }
        std::string value = Trim(line.substr(equals + 1));
        if (!value.empty() && value[0] == '[') {
            if (value.back() != ']') {
                ReportLine(sourceName, lineNumber, "an array must end with ']'");
                continue;
            }
            // The value has at least two characters here, because a lone "[" fails the closing
            // bracket test, so the length cannot go below zero.
            entries[key] = PropertyListValue::MakeArray(SplitItems(value.substr(1, value.size() - 2)));
        } else {
            entries[key] = ScalarValue(value);
        }
    }
    return PropertyListValue::MakeDictionary(entries);
}
