// Reports shared by the readers of serialized data.
#pragma once

#include <cstddef>

/// Logs that a read of `path` left its bounds: "[Position out of bounds! <position> <relation> <limit>]".
void ReportCorruptedFile(const char* path, size_t position, const char* relation, size_t limit);
