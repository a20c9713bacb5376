// Native side of the web tests' archives: a stored (uncompressed) two-level web archive written
// by the networking tests' archive writer.
#include "Runtime/Networking/tests/WebArchiveWriter.h"

#include <string>

#define WEB_TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string s_Archive;
}

/// The archive's bytes, valid until the next call; its length in `length`. Level 1 is its first
/// file (`firstFileSize` bytes) and the only level needed before the archive counts as loaded;
/// level 2 adds a second file of `secondFileSize` bytes, which ends the archive.
WEB_TEST_EXPORT const char* WebTest_TwoLevelStoredArchive(int firstFileSize, int secondFileSize, int* length)
{
    WebArchiveSpec spec;
    spec.compressed = false;
    spec.files = {{"mainData", NoiseBytes(static_cast<size_t>(firstFileSize), 1)},
                  {"level1", NoiseBytes(static_cast<size_t>(secondFileSize), 2)}};
    spec.levelFileCounts = {1, 2};
    spec.requiredLevels = 1;
    s_Archive = BuildWebArchive(spec);
    *length = static_cast<int>(s_Archive.size());
    return s_Archive.data();
}
