// Reports shared by the readers of serialized data.
#include "Runtime/Transfer/SerializationMessages.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <cstdio>
#include <string>
#include <vector>

void ReportCorruptedFile(const char* path, size_t position, const char* relation, size_t limit)
{
    const char* format =
        "The file '%s' is corrupted! Remove it and launch orvel again!\n[Position out of bounds! %zu %s %zu]";
    int length = std::snprintf(nullptr, 0, format, path, position, relation, limit);
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1);
    std::snprintf(text.data(), text.size(), format, path, position, relation, limit);
    ErrorString(text.data());
}
