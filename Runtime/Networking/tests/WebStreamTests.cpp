// Web-archive streams without a network: the header parser over split and hostile headers,
// project-written archives fed in chunks of several sizes, the error text of each bad archive,
// early readiness, empty level tables, CRC checks, and streams destroyed mid-transfer.
#include "Runtime/Networking/FileStream.h"
#include "Runtime/Networking/WebDownloadLimits.h"
#include "Runtime/Networking/WebStream.h"
#include "Runtime/Networking/WebStreamHeader.h"
#include "Runtime/Networking/tests/WebArchiveWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {
// Drives streams by hand: FeedStream passes an archive to Feed in pieces, UpdateUntil pumps
// UpdateWebStreams until a state is reached, and ReadFiles fetches what was decoded. A fed stream
// comes back holding a reference that the test gives up with Release. The fixture's TearDown then
// checks the counts of decode threads and registered streams, so one left behind shows up there.
// The header, CRC and SHA-1 tests call their functions directly, without a stream.
const uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const uint8_t*>(text.data());
}

/// Runs the per-frame update until the condition holds; false after `seconds`.
bool UpdateUntil(const std::function<bool()>& done, double seconds = 30.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        UpdateWebStreams();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// A stream holding one reference, fed the bytes in chunks; the last chunk marks all received
/// unless `finish` is false.
WebStream* FeedStream(const std::string& archive, size_t chunk, uint32_t crc = 0, bool finish = true)
{
    WebStream* stream = new WebStream(nullptr, 0, crc);
    stream->Retain();
    // chunk must not be 0, or the loop never advances. An empty archive feeds nothing, so its end
    // is not marked either. The end mark goes with the last piece: 1150126 bytes in chunks of
    // 300000 make four calls, the fourth with 250126 bytes.
    for (size_t at = 0; at < archive.size(); at += chunk) {
        size_t part = std::min(chunk, archive.size() - at);
        stream->Feed(Bytes(archive) + at, part, finish && at + part == archive.size());
    }
    return stream;
}

/// The files the stream's reader lists, read back from its blocks.
std::vector<WebArchiveFile> ReadFiles(WebStream& stream)
{
    std::vector<WebArchiveFile> files;
    // The lock is held from fetching the reader to the last read, so any path added here has to
    // reach the unlock below. With no reader the list stays empty.
    LockWebStreams();
    if (FileStream* reader = stream.GetFileStream()) {
        for (const WebStreamFileEntry& entry : reader->GetFileTable()) {
            WebArchiveFile file{entry.name, std::string(entry.end - entry.start, '\0')};
            if (!reader->ReadFileBytes(entry, 0, &file.bytes[0], entry.end - entry.start))
                file.bytes = "<unreadable>";
            files.push_back(file);
        }
    }
    UnlockWebStreams();
    return files;
}

// ru_maxrss is a high-water mark for the whole process, in kilobytes on Linux. It does not fall,
// so the difference of two calls shows only growth past the earlier peak.
long PeakResidentKilobytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class WebStreamTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetMaxWebDownloadSizeForTests(0);
        // A failed ASSERT returns before the test's Release, so these checks can fail merely as a
        // consequence of it.
        EXPECT_EQ(0, GetRunningWebStreamDecodeThreadCount());
        EXPECT_EQ(0, GetRegisteredWebStreamCount());
    }
};
}

TEST(WebStreamHeader, EveryPrefixOfASplitHeaderIsIncompleteUntilTheLastHeaderByte)
{
    WebArchiveSpec spec = TwoLevelFixture(true);
    spec.formatVersion = 3;
    std::string archive = BuildWebArchive(spec);
    WebStreamHeader header;
    ASSERT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, Bytes(archive), Bytes(archive) + archive.size()));
    uint32_t headerSize = header.headerSize;
    // Version 3 writes both optional trailing fields, so the header has 65 bytes and lengths 0 to
    // 64 cut it at every position. Each cut has to be incomplete, not invalid, since more bytes
    // would complete it.
    for (uint32_t length = 0; length < headerSize; ++length)
        EXPECT_EQ(kWebStreamHeaderIncomplete, ParseWebStreamHeader(header, Bytes(archive), Bytes(archive) + length))
            << length;
    // The header bytes alone are enough: completeSize comes from a header field, not from the
    // number of bytes passed.
    ASSERT_EQ(kWebStreamHeaderParsed, ParseWebStreamHeader(header, Bytes(archive), Bytes(archive) + headerSize));
    EXPECT_TRUE(header.compressed);
    EXPECT_TRUE(header.complete);
    EXPECT_EQ(3u, header.formatVersion);
    EXPECT_EQ("fixture", header.firstText);
    EXPECT_EQ(2u, header.requiredLevels);
    ASSERT_EQ(2u, header.levels.size());
    EXPECT_LT(header.levels[0].decodedEnd, header.levels[1].decodedEnd);
    EXPECT_EQ(archive.size(), header.completeSize);
}

TEST(WebStreamHeader, SignaturesCountsAndVersions)
{
    // count is what the header announces and tableEntries what it contains, so the two can
    // disagree.
    auto headerWith = [](const std::string& signature, uint32_t version, uint32_t required, uint32_t count,
                         uint32_t tableEntries) {
        std::string bytes = signature;
        bytes.push_back('\0');
        AppendU32(bytes, version);
        bytes += std::string("a\0b\0", 4);
        AppendU32(bytes, 0);
        // The 12 covers this field, the required levels and the count; the last 4 the complete
        // size. With two entries that is 21 + 12 + 16 + 4 = 53.
        uint32_t headerSize = static_cast<uint32_t>(bytes.size() + 12 + 8 * tableEntries + 4);
        AppendU32(bytes, headerSize);
        AppendU32(bytes, required);
        AppendU32(bytes, count);
        for (uint32_t i = 0; i < tableEntries; ++i) {
            AppendU32(bytes, 0);
            AppendU32(bytes, 100 * (i + 1));
        }
        AppendU32(bytes, 1234);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        WebStreamHeaderResult result;
        uint32_t version;
    };
    // The literals of length 13 and 15 hold a signature, its zero byte, a big-endian version 2
    // and, for 15, the first text a. An unterminated text is incomplete while its zero byte could
    // still fall inside the first block, and invalid once the block is used up, even if the zero
    // byte follows, as in the second-text row. Three announced levels need 24 table bytes where
    // the header has 16.
    const Case cases[] = {
        {"raw", headerWith("OrvelRaw", 2, 1, 2, 2), kWebStreamHeaderParsed, 2},
        {"version 0 reads as 1", headerWith("OrvelWeb", 0, 0, 0, 0), kWebStreamHeaderParsed, 1},
        {"version 9 reads as 3", headerWith("OrvelWeb", 9, 0, 0, 0) + std::string(4, '\0'), kWebStreamHeaderParsed, 3},
        // Decided from the first bytes or within the first stream block, however many bytes follow.
        {"no zero byte", std::string(5000, 'x'), kWebStreamHeaderInvalid, 0},
        {"a signature's first bytes", "OrvelW", kWebStreamHeaderIncomplete, 0},
        {"a text cut within the first block", std::string("OrvelWeb\0\0\0\0\2", 13) + std::string(100000, 'v'),
         kWebStreamHeaderIncomplete, 0},
        {"a text past the first block", std::string("OrvelWeb\0\0\0\0\2", 13) + std::string(kWebStreamBlockSize, 'v'),
         kWebStreamHeaderInvalid, 0},
        {"a second text past the first block",
         std::string("OrvelRaw\0\0\0\0\2a\0", 15) + std::string(kWebStreamBlockSize, 'v') + std::string(1, '\0'),
         kWebStreamHeaderInvalid, 0},
        {"other signature", headerWith("OrvelZip", 2, 0, 0, 0), kWebStreamHeaderInvalid, 0},
        {"required over count", headerWith("OrvelWeb", 2, 3, 2, 2), kWebStreamHeaderInvalid, 0},
        {"count 0xFFFFFFFF", headerWith("OrvelWeb", 2, 0, 0xFFFFFFFFu, 2), kWebStreamHeaderInvalid, 0},
        {"count past the header size", headerWith("OrvelWeb", 2, 0, 3, 2), kWebStreamHeaderInvalid, 0},
    };
    for (const Case& c : cases) {
        WebStreamHeader header;
        EXPECT_EQ(c.result, ParseWebStreamHeader(header, Bytes(c.bytes), Bytes(c.bytes) + c.bytes.size())) << c.name;
        if (c.result == kWebStreamHeaderParsed) {
            EXPECT_EQ(c.version, header.formatVersion) << c.name;
        }
    }
}

TEST_F(WebStreamTest, FixturesFedInChunksBecomeReadyWithTwoLevelsAndTheirFilesReadBack)
{
    for (bool compressed : {false, true}) {
        WebArchiveSpec spec = TwoLevelFixture(compressed);
        std::string archive = BuildWebArchive(spec);
        ASSERT_GT(archive.size(), 1024u * 1024u);
        // One byte per call splits the header, the LZMA header and the directory at every
        // position; 300000 spans more than two stream blocks in one call.
        for (size_t chunk : {size_t(1), size_t(1000), size_t(300000)}) {
            SCOPED_TRACE(std::string(compressed ? "lzma" : "raw") + " in chunks of " + std::to_string(chunk));
            WebStream* stream = FeedStream(archive, chunk);
            ASSERT_TRUE(UpdateUntil([&] { return stream->IsDone(); }));
            EXPECT_FALSE(stream->HasFailed()) << stream->GetErrorText();
            EXPECT_TRUE(stream->IsReady());
            EXPECT_EQ(2, stream->GetLevelsReady());
            // A done stream has left the registered list, yet the held reference keeps its files
            // readable below.
            EXPECT_FALSE(stream->IsRegistered());
            std::vector<WebArchiveFile> files = ReadFiles(*stream);
            ASSERT_EQ(3u, files.size());
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(spec.files[i].name, files[i].name);
                EXPECT_TRUE(spec.files[i].bytes == files[i].bytes) << spec.files[i].name;
            }
            stream->Release();
        }
    }
}

TEST_F(WebStreamTest, AnArchiveOfExactlyOneBlockDecodesBeforeAllIsReceived)
{
    WebArchiveSpec spec;
    spec.compressed = false;
    spec.files = {{"a", "x"}};
    spec.levelFileCounts = {1};
    spec.requiredLevels = 1;
    // Measures the archive with a one-byte file, then sizes the file to fill the block. A 53-byte
    // header and a 15-byte body give 68, so the file gets kWebStreamBlockSize - 67 bytes.
    size_t unpadded = BuildWebArchive(spec).size();
    spec.files[0].bytes = NoiseBytes(1 + kWebStreamBlockSize - unpadded, 4);
    std::string archive = BuildWebArchive(spec);
    ASSERT_EQ(kWebStreamBlockSize, archive.size());

    WebStream* stream = FeedStream(archive, archive.size(), 0, false);
    EXPECT_TRUE(UpdateUntil([&] { return stream->IsReady(); }));
    // Without a CRC to check, the ready stream is done as well, though decoding cannot finish
    // until the empty feed below marks the end of the input.
    EXPECT_TRUE(stream->IsDone());
    EXPECT_FALSE(stream->IsDecodeFinished());
    stream->Feed(nullptr, 0, true);
    EXPECT_TRUE(UpdateUntil([&] { return stream->IsDecodeFinished(); }));
    EXPECT_FALSE(stream->HasFailed()) << stream->GetErrorText();
    stream->Release();
}

TEST_F(WebStreamTest, EachBadArchiveFailsWithItsText)
{
    // Only the header of the built archive is kept. Its single level has no files and ends after
    // the 4-byte directory count. completeSizeDelta makes the header announce more than follows:
    // with 10, a 72-byte archive claims 82.
    auto withBody = [](bool compressed, const std::string& body, uint32_t completeSizeDelta = 0) {
        WebArchiveSpec spec;
        spec.compressed = compressed;
        spec.levelFileCounts = {0};
        spec.requiredLevels = 1;
        std::string archive = BuildWebArchive(spec);
        // Replace the body and fix up the complete size (the header's last u32 for version 2).
        WebStreamHeader header;
        ParseWebStreamHeader(header, Bytes(archive), Bytes(archive) + archive.size());
        std::string out = archive.substr(0, header.headerSize) + body;
        uint32_t complete = static_cast<uint32_t>(out.size()) + completeSizeDelta;
        std::string size;
        AppendU32(size, complete);
        out.replace(header.headerSize - 4, 4, size);
        return out;
    };
    // The LZMA header has its properties byte at 0, the dictionary size at 1 to 4 and the decoded
    // size at 5 to 12; compressed data starts at 13. Cutting the body to 12 bytes leaves the
    // header one short.
    std::string lzmaBody = CompressLZMAAlone(BuildWebArchiveBody({{"f", "hello"}}));
    std::string corrupt = lzmaBody;
    corrupt[13] = static_cast<char>(0xFF);  // the range coder's first byte must be 0
    std::string badProperties = lzmaBody;
    // The properties byte is (pb * 5 + lp) * 9 + lc, at most 224, so 0xE1 (225) is the first
    // invalid value. Followed by the 8 MiB dictionary size, 00008000, it forms the expected props
    // text.
    badProperties[0] = static_cast<char>(0xE1);
    std::string shortSize = lzmaBody;
    // The decoded body has 19 bytes; this announces 20.
    shortSize[5] = static_cast<char>(shortSize[5] + 1);
    std::string truncatedDirectory;
    AppendU32(truncatedDirectory, 3);
    truncatedDirectory += std::string("name", 4);
    std::string wrappingEntry;
    AppendU32(wrappingEntry, 1);
    wrappingEntry += std::string("w\0", 2);
    // 0xFFFFFF00 + 0x200 wraps to 0x100 in 32 bits, an end below its start.
    AppendU32(wrappingEntry, 0xFFFFFF00u);
    AppendU32(wrappingEntry, 0x200u);

    WebArchiveSpec bigHeader;
    bigHeader.firstText = std::string(140000, 'h');
    bigHeader.levelFileCounts = {0};
    bigHeader.files = {{"f", "x"}};

    struct Case {
        const char* name;
        std::string archive;
        std::string error;
        uint32_t crc;
    };
    std::string fiveByteFile = BuildWebArchiveBody({{"f", "hello"}});
    // The calculated CRC in the last row is that of hello alone: the checksum covers file bytes,
    // not the directory.
    const Case cases[] = {
        {"header over one block", BuildWebArchive(bigHeader), "Invalid Orvel Web File (Can't parse header).", 0},
        {"12-byte LZMA body", withBody(true, lzmaBody.substr(0, 12)),
         "Invalid Orvel Web File (LZMA header to short, got 12, needed 13).", 0},
        {"bad properties", withBody(true, badProperties),
         "Invalid Orvel Web File (Couldn't Decode LZMA Header, Error 8, props: e100008000)", 0},
        {"corrupt LZMA", withBody(true, corrupt), "Invalid Orvel Web File (Decompression Failure).", 0},
        {"LZMA size larger than the data", withBody(true, shortSize), "Bad file length.", 0},
        {"stored body shorter than announced", withBody(false, fiveByteFile, 10), "Bad file length.", 0},
        {"truncated directory", withBody(false, truncatedDirectory), "Invalid Orvel Web File (Can't read Directory).", 0},
        {"entry offset + size wraps", withBody(false, wrappingEntry), "Invalid Orvel Web File (Can't read Directory).", 0},
        {"CRC mismatch", withBody(false, fiveByteFile),
         "CRC Mismatch. Provided 1234abcd, calculated 3610a686 from downloaded data. Will not load AssetBundle",
         0x1234abcd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebStream* stream = FeedStream(c.archive, 50000, c.crc);
        ASSERT_TRUE(UpdateUntil([&] { return stream->IsDone(); }));
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_EQ(c.error, stream->GetErrorText());
        // The thread has to end by itself after a failure. Waiting before Release keeps Release
        // from hiding one that does not.
        EXPECT_TRUE(UpdateUntil([&] { return !stream->IsDecodeThreadRunning(); }));
        stream->Release();
    }
}

TEST_F(WebStreamTest, HostileSizesAreRefusedWithoutLargeAllocations)
{
    std::string body = CompressLZMAAlone(BuildWebArchiveBody({{"f", "hello"}}));
    auto withUncompressedSize = [&](uint32_t size) {
        std::string patched = body;
        // Only the low four size bytes are patched; the high four are already 0 for a 19-byte
        // body, so the 64-bit field equals size.
        for (int i = 0; i < 4; ++i)
            patched[5 + i] = static_cast<char>(size >> (8 * i));
        WebArchiveSpec spec;
        spec.levelFileCounts = {0};
        std::string archive = BuildWebArchive(spec);
        WebStreamHeader header;
        ParseWebStreamHeader(header, Bytes(archive), Bytes(archive) + archive.size());
        return archive.substr(0, header.headerSize) + patched;
    };
    long before = PeakResidentKilobytes();
    WebStream* huge = FeedStream(withUncompressedSize(0xFFFFFFFFu), 1000);
    ASSERT_TRUE(UpdateUntil([&] { return huge->IsDone(); }));
    EXPECT_EQ("Invalid Orvel Web File (Uncompressed size 4294967295 is over the limit of 268435456).", huge->GetErrorText());
    huge->Release();
    // Under the limit but far past the data: only the block slots exist, the decode ends short.
    WebStream* announced = FeedStream(withUncompressedSize(200u * 1024u * 1024u), 1000);
    ASSERT_TRUE(UpdateUntil([&] { return announced->IsDone(); }));
    EXPECT_EQ("Bad file length.", announced->GetErrorText());
    announced->Release();
    // The values are kilobytes, so the bound is 64 MiB; filling a buffer of the announced 200 MiB
    // would exceed it.
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024);
}

TEST_F(WebStreamTest, AnEmptyLevelTableIsDoneOnceDecodingEnds)
{
    WebArchiveSpec spec;
    spec.files = {{"only", NoiseBytes(200000, 5)}};
    std::string archive = BuildWebArchive(spec);
    WebStream* stream = FeedStream(archive, 70000, 0, false);
    // requiredLevels is 0 here, yet that must not count as done while the input is still open.
    UpdateWebStreams();
    EXPECT_FALSE(stream->IsDone());
    stream->Feed(nullptr, 0, true);
    ASSERT_TRUE(UpdateUntil([&] { return stream->IsDone(); }));
    EXPECT_FALSE(stream->HasFailed()) << stream->GetErrorText();
    EXPECT_EQ(1u, ReadFiles(*stream).size());
    stream->Release();
}

TEST_F(WebStreamTest, WithACRCTheStreamIsDoneOnlyAfterTheCheck)
{
    WebArchiveSpec spec = TwoLevelFixture(false);
    // The one required level ends 300126 bytes into the archive (61 header bytes plus 300065), so
    // the first 800000 bytes make the stream ready.
    spec.requiredLevels = 1;
    std::string archive = BuildWebArchive(spec);
    uint32_t crc = CRC32Begin();
    // Chained over the files in order, which equals one CRC over their joined bytes; the directory
    // is left out.
    for (const WebArchiveFile& file : spec.files)
        crc = CRC32Update(crc, file.bytes.data(), file.bytes.size());
    crc = CRC32End(crc);
    WebStream* stream = FeedStream(archive.substr(0, 800000), 100000, crc, false);
    ASSERT_TRUE(UpdateUntil([&] { return stream->IsReady(); }));
    // The checksum needs the bytes of all files, so ready does not imply done here.
    EXPECT_FALSE(stream->IsDone());
    stream->Feed(Bytes(archive) + 800000, archive.size() - 800000, true);
    ASSERT_TRUE(UpdateUntil([&] { return stream->IsDone(); }));
    EXPECT_FALSE(stream->HasFailed()) << stream->GetErrorText();
    stream->Release();
}

TEST_F(WebStreamTest, ReleasingAStreamMidTransferEndsItsDecodeThread)
{
    std::string archive = BuildWebArchive(TwoLevelFixture(true));
    WebStream* stream = FeedStream(archive.substr(0, 500000), 100000, 0, false);
    // The thread is already running although no UpdateWebStreams call has been made.
    EXPECT_EQ(1, GetRunningWebStreamDecodeThreadCount());
    stream->Release();
    // Checked without waiting, so Release may return only after the thread has ended. Up to four
    // blocks may stay in the pool.
    EXPECT_EQ(0, GetRunningWebStreamDecodeThreadCount());
    EXPECT_LE(GetWebStreamPoolBlockCount(), 4);
}

TEST_F(WebStreamTest, StoppingAllStreamsEndsEveryDecodeThread)
{
    std::string archive = BuildWebArchive(TwoLevelFixture(true));
    std::vector<WebStream*> streams;
    for (int i = 0; i < 3; ++i)
        streams.push_back(FeedStream(archive.substr(0, 300000), 100000, 0, false));
    EXPECT_EQ(3, GetRegisteredWebStreamCount());
    // Has to take full effect before it returns, since the counts are read right after. The
    // streams live on through the references held here, so each still needs its Release.
    StopAllWebStreams();
    EXPECT_EQ(0, GetRunningWebStreamDecodeThreadCount());
    EXPECT_EQ(0, GetRegisteredWebStreamCount());
    for (WebStream* stream : streams)
        stream->Release();
}

TEST(WebStreamCRC, MatchesTheStandardCheckValue)
{
    // Ties the CRC functions to a fixed value; the stream test computes its expected CRC with
    // these same functions and could not notice an error in them.
    uint32_t crc = CRC32Update(CRC32Begin(), "123456789", 9);
    EXPECT_EQ(0xCBF43926u, CRC32End(crc));
}

TEST(WebStreamSHA1, HexDigestsOfTheStandardTestVectors)
{
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", SHA1HexDigest("", 0));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", SHA1HexDigest("abc", 3));
    // These 56 characters leave no room in a 64-byte block for the padding byte and the 8-byte
    // length (65 in all), so the digest runs into a second block.
    const char* text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ("84983e441c3bd26ebaae4aa1f95129e5e54670f1", SHA1HexDigest(text, std::strlen(text)));
}
