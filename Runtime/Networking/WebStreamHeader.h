// The big-endian header of a web archive ("OrvelWeb": LZMA body, "OrvelRaw": stored body) and
// its parser. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WebStreamLevel {
    uint32_t firstValue = 0;
    /// Decoded body bytes that must exist for the level to be complete.
    uint32_t decodedEnd = 0;
};

struct WebStreamHeader {
    uint32_t formatVersion = 0;
    std::string firstText;
    std::string secondText;
    uint32_t headerValue = 0;
    /// Bytes from the start of the file to the first byte of the body.
    uint32_t headerSize = 0;
    /// Size of the whole archive file; 0 for format version 1.
    uint32_t completeSize = 0;
    uint32_t requiredLevels = 0;
    std::vector<WebStreamLevel> levels;
    bool complete = false;
    bool compressed = false;
};

enum WebStreamHeaderResult {
    kWebStreamHeaderParsed = 0,
    kWebStreamHeaderIncomplete = 1,
    kWebStreamHeaderInvalid = 2,
};

/// Parses [begin, end). A level table that does not fit inside the header size is invalid, so a
/// hostile count never sizes an allocation.
WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);
