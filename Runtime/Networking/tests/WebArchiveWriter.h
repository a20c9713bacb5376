// Writes web archives for tests: the big-endian header with its level table, the directory and
// the files, the body stored or LZMA-compressed with liblzma's stand-alone encoder (its size
// field set to the real size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WebArchiveFile {
    std::string name;
    std::string bytes;
};

struct WebArchiveSpec {
    bool compressed = true;
    uint32_t formatVersion = 2;
    std::vector<WebArchiveFile> files;
    /// Level i is complete once the first levelFileCounts[i] files are decoded.
    std::vector<uint32_t> levelFileCounts;
    uint32_t requiredLevels = 0;
    std::string firstText = "fixture";
    std::string secondText = "1.0";
};

/// The decoded body: directory, then the files in order.
std::string BuildWebArchiveBody(const std::vector<WebArchiveFile>& files);
/// The .lzma stand-alone form of the bytes (preset 6: an 8 MiB dictionary).
std::string CompressLZMAAlone(const std::string& bytes);
std::string BuildWebArchive(const WebArchiveSpec& spec);
/// Appends a big-endian u32.
void AppendU32(std::string& out, uint32_t value);
/// Deterministic bytes that do not compress.
std::string NoiseBytes(size_t count, uint32_t seed);
/// The three-file, two-level fixture over 1 MiB: level 1 needs the first file.
WebArchiveSpec TwoLevelFixture(bool compressed);
