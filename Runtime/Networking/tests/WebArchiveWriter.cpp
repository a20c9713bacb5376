// The tests' web-archive writer.
#include "Runtime/Networking/tests/WebArchiveWriter.h"

#include <lzma.h>


// Builds an archive from the inside out: the directory and file bytes first, then optional LZMA
// compression, and last the header, which needs the size of the stored body. AppendU32 writes the
// archive's own integers high byte first, while the size patched into the LZMA header is
// little-endian. Directory offsets and level ends count decoded bytes from the start of the body,
// so compression does not change them.
void AppendU32(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

std::string BuildWebArchiveBody(const std::vector<WebArchiveFile>& files)
{
    // The first file starts right after the directory: a 4-byte count, then per file its name, a
    // zero byte, offset and size. For one file f holding hello that is 4 + 1 + 1 + 8 = 14, so its
    // offset is 14 and the body has 19 bytes.
    size_t directorySize = 4;
    for (const WebArchiveFile& file : files)
        directorySize += file.name.size() + 1 + 8;
    std::string body;
    AppendU32(body, static_cast<uint32_t>(files.size()));
    uint32_t offset = static_cast<uint32_t>(directorySize);
    for (const WebArchiveFile& file : files) {
        body += file.name;
        body.push_back('\0');
        AppendU32(body, offset);
        AppendU32(body, static_cast<uint32_t>(file.bytes.size()));
        offset += static_cast<uint32_t>(file.bytes.size());
    }
    for (const WebArchiveFile& file : files)
        body += file.bytes;
    return body;
}

std::string CompressLZMAAlone(const std::string& bytes)
{
    lzma_options_lzma options;
    lzma_stream stream = LZMA_STREAM_INIT;
    // lzma_lzma_preset returns true on failure, unlike the calls that return an lzma_ret.
    if (lzma_lzma_preset(&options, 6) || lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return std::string();
    std::string out(bytes.size() + bytes.size() / 2 + 4096, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(bytes.data());
    stream.avail_in = bytes.size();
    stream.next_out = reinterpret_cast<uint8_t*>(&out[0]);
    stream.avail_out = out.size();
    // One call has to take all the input and flush it, so out is sized above the input; any result
    // but LZMA_STREAM_END yields an empty string.
    lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    size_t written = out.size() - stream.avail_out;
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        return std::string();
    out.resize(written);
    // The encoder writes an unknown size; readers take the low 32 bits of the real one.
    uint64_t size = bytes.size();
    for (int i = 0; i < 8; ++i)
        out[5 + i] = static_cast<char>(size >> (8 * i));
    return out;
}

std::string BuildWebArchive(const WebArchiveSpec& spec)
{
    std::string decoded = BuildWebArchiveBody(spec.files);
    std::string body = spec.compressed ? CompressLZMAAlone(decoded) : decoded;

    std::vector<uint32_t> levelEnds;
    for (uint32_t count : spec.levelFileCounts) {
        // A level's end includes the directory, so a count of 0 still gives the directory size. A
        // count may not exceed spec.files.size().
        size_t directorySize = 4;
        for (const WebArchiveFile& file : spec.files)
            directorySize += file.name.size() + 1 + 8;
        uint32_t end = static_cast<uint32_t>(directorySize);
        for (uint32_t i = 0; i < count; ++i)
            end += static_cast<uint32_t>(spec.files[i].bytes.size());
        levelEnds.push_back(end);
    }
    // Has to match the appends below, since the size is itself a header field: two levels, version
    // 2 and the default texts give 61 bytes.
    size_t headerSize = 9 + 4 + spec.firstText.size() + 1 + spec.secondText.size() + 1 + 4 + 4 + 4 + 4 +
                        8 * levelEnds.size() + (spec.formatVersion >= 2 ? 4 : 0) +
                        (spec.formatVersion >= 3 ? 4 : 0);
    std::string header = spec.compressed ? "OrvelWeb" : "OrvelRaw";
    header.push_back('\0');
    AppendU32(header, spec.formatVersion);
    header += spec.firstText;
    header.push_back('\0');
    header += spec.secondText;
    header.push_back('\0');
    AppendU32(header, 7);
    AppendU32(header, static_cast<uint32_t>(headerSize));
    AppendU32(header, spec.requiredLevels);
    AppendU32(header, static_cast<uint32_t>(levelEnds.size()));
    for (uint32_t end : levelEnds) {
        AppendU32(header, 0);
        AppendU32(header, end);
    }
    if (spec.formatVersion >= 2)
        AppendU32(header, static_cast<uint32_t>(headerSize + body.size()));
    if (spec.formatVersion >= 3)
        AppendU32(header, 0);
    return header + body;
}

std::string NoiseBytes(size_t count, uint32_t seed)
{
    std::string bytes(count, '\0');
    // A zero xorshift state would stay zero; the + 1 keeps seed 0 off it.
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The 65-byte directory puts the level ends at 300065 and 1150065.
WebArchiveSpec TwoLevelFixture(bool compressed)
{
    WebArchiveSpec spec;
    spec.compressed = compressed;
    spec.files = {{"mainData", NoiseBytes(300000, 1)},
                  {"sharedassets0.assets", NoiseBytes(600000, 2)},
                  {"level1", NoiseBytes(250000, 3)}};
    spec.levelFileCounts = {1, 3};
    spec.requiredLevels = 2;
    return spec;
}
