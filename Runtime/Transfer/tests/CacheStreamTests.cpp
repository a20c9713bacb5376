// Block sources and the stream cursors: inline and slow paths at block boundaries, whole-block
// copies, range checks of damaged data, the file block cache and resource images.
#include "Runtime/Transfer/CacheStreamReader.h"
#include "Runtime/Transfer/CacheStreamWriter.h"
#include "Runtime/Transfer/FileCacherRead.h"
#include "Runtime/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Transfer/tests/StreamTestHelpers.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <unistd.h>

namespace {

// Drives the read and write cursors over sources and sinks that record their calls, and checks the
// file cache and resource images that feed them. A typical test places a cursor, reads or writes,
// and compares the result with the raw bytes, then compares the recorded block locks or the
// captured log with what the limits should give. Error paths are checked by exact message text and
// count, so this format must match the reader's report letter for letter; it takes the path first
// and the crossed limit second.
const char* kCorrupted = "The file '%s' is corrupted! Remove it and launch orvel again!\n[Position out of bounds! %s]";

// The result is cut at 511 characters, so a very long path would no longer match the logged text.
std::string CorruptionText(const std::string& path, const std::string& detail)
{
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), kCorrupted, path.c_str(), detail.c_str());
    return buffer;
}

// Neighbouring bytes differ, which exposes a misplaced read: the sequence runs 3, 10, 17 and wraps
// to 6 at index 37. It repeats every 256 bytes, so for blocks of such sizes the recorded locks and
// range reads show which block was used.
std::vector<uint8_t> CountingBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

// Copies the bytes because positions such as 510 are not aligned for a uint32_t.
uint32_t ReadWordAt(const std::vector<uint8_t>& bytes, size_t position)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + position, 4);
    return value;
}

class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp writes the final name into this array, so it must be a writable local and not a
        // string literal.
        char pattern[] = "/tmp/orvel-serialization-XXXXXX";
        path = mkdtemp(pattern);
    }
    // Removes the folder with all it holds. The tests declare the folder before the objects that
    // use its files, so those objects are destroyed first.
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::string file = path + "/" + name;
        WriteBytesToFile(bytes.data(), bytes.size(), file);
        return file;
    }
    std::string path;
};

} // namespace

TEST(CacheStreamReader, ValuesAtBlockBoundariesReadInlineOrAcrossTwoBlocks)
{
    LogCapture log;
    std::vector<uint8_t> bytes = CountingBytes(1024);
    CountingSource source(bytes, 256);
    CacheStreamReader reader;
    reader.Init(source, 0, bytes.size());

    // Ends exactly at the block end: inline, no further block.
    reader.SetPosition(252);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(ReadWordAt(bytes, 252), value);
    // 252 + 4 = 256 reaches the block end without passing it, and the next block is not locked
    // until something needs it.
    EXPECT_EQ(std::vector<size_t>({0}), source.locks);

    // Starts 2 bytes before the end of block 1: two blocks.
    reader.SetPosition(510);
    reader.Read(value);
    EXPECT_EQ(ReadWordAt(bytes, 510), value);
    EXPECT_EQ(514u, reader.GetPosition());
    // Position 510 lies in block 1, which supplies bytes 510 and 511; block 2 supplies 512 and
    // 513.
    EXPECT_EQ(std::vector<size_t>({0, 1, 2}), source.locks);
    EXPECT_EQ(514u, reader.End());
    EXPECT_EQ(0u, log.Count());
}

TEST(CacheStreamReader, ReadDirectCopiesWholeBlocksStraightFromTheSource)
{
    LogCapture log;
    const size_t block = 7168;
    std::vector<uint8_t> bytes = CountingBytes(5 * block);
    CountingSource source(bytes, block);
    CacheStreamReader reader;
    reader.Init(source, 0, bytes.size());
    // The range splits into 5 + 3 * 7168 + 5 bytes: it starts at 7163 and ends at 28677, five
    // bytes into the last block.
    const size_t start = block - 5;
    const size_t size = 3 * block + 10;
    reader.SetPosition(start);
    std::vector<uint8_t> out(size);
    reader.ReadDirect(out.data(), size);

    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + start));
    EXPECT_EQ(start + size, reader.GetPosition());
    // The 5 bytes before the boundary and the 5 after the whole blocks come from locked blocks.
    ASSERT_EQ(1u, source.rangeReads.size());
    EXPECT_EQ(block, source.rangeReads[0].first);
    EXPECT_EQ(3 * block, source.rangeReads[0].second);
    EXPECT_EQ(0u, log.Count());
}

TEST(CacheStreamReader, ReadingPastTheObjectLogsOnceAndYieldsZeros)
{
    LogCapture log;
    std::vector<uint8_t> bytes = CountingBytes(256);
    CountingSource source(bytes, 256);
    CacheStreamReader reader;
    // The object covers bytes 16 to 24 of a 256-byte block, so the byte after it is still in the
    // locked block and only the object's end can stop the read.
    reader.Init(source, 16, 8);
    uint32_t first = 0, second = 0;
    reader.Read(first);
    reader.Read(second);
    EXPECT_EQ(ReadWordAt(bytes, 16), first);
    EXPECT_EQ(ReadWordAt(bytes, 20), second);

    uint8_t past = 0xFF;
    reader.Read(past);
    EXPECT_EQ(0, past);
    // The cursor advances by the refused byte, and that new position is what the message reports.
    EXPECT_EQ(25u, reader.GetPosition());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(CorruptionText("none", "25 > 24"), log.GetMessages()[0]);
    EXPECT_TRUE(reader.IsOutOfBounds());

    // Once out of bounds, the reader stays in that state: further reads give zeros and moving back
    // to 0 or ending adds no second report.
    uint32_t later = 0xFFFFFFFF;
    reader.Read(later);
    reader.ReadDirect(&later, 4);
    reader.SetPosition(0);
    reader.End();
    EXPECT_EQ(0u, later);
    EXPECT_EQ(1u, log.Count());
}

TEST(CacheStreamReader, AfterAFailedCheckInlineReadsYieldZerosToo)
{
    LogCapture log;
    std::vector<uint8_t> bytes = CountingBytes(256);
    CountingSource source(bytes, 256);
    CacheStreamReader reader;
    reader.Init(source, 0, 64);
    // A damaged count is refused without moving the cursor; the values after it lie in the block.
    EXPECT_FALSE(reader.ValidateRange(0, 100));
    // Filled with ones so that the zeros below prove the reads wrote to their destinations.
    uint32_t word = 0xFFFFFFFF;
    uint8_t byte = 0xFF;
    reader.Read(word);
    reader.Read(byte);
    EXPECT_EQ(0u, word);
    EXPECT_EQ(0, byte);
    // The reads advance the cursor as usual, 4 + 1 bytes, although they deliver zeros.
    EXPECT_EQ(5u, reader.GetPosition());
    EXPECT_EQ(1u, log.Count());
}

TEST(CacheStreamReader, RangeChecksReportEachLimitThatIsCrossed)
{
    struct Case
    {
        // The limits apply separately: reading 8 bytes at 96 ends at 104, which passes both the
        // source and the object when each ends at 100, but only the source when the object claims
        // 200.
        size_t objectStart, objectSize, position, readSize;
        std::vector<std::string> details;
    };
    // The source holds 100 bytes in blocks of 64.
    const Case cases[] = {
        {0, 100, 96, 8, {"104 > 100", "104 > 100"}},  // past the source and the object
        {0, 200, 96, 8, {"104 > 100"}},               // the object claims more than the source holds
        {40, 20, 58, 8, {"66 > 60"}},                 // past the object, across a block
        {40, 20, 36, 8, {"36 < 40"}},                 // before the object
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        std::vector<uint8_t> bytes = CountingBytes(100);
        CountingSource source(bytes, 64);
        CacheStreamReader reader;
        reader.Init(source, c.objectStart, c.objectSize);
        // Discards anything Init may have reported about the object's range, so that only the
        // read's messages are counted.
        log.Clear();
        reader.SetPosition(c.position);
        uint64_t value = ~0ull;
        // Calls the slow path directly, so the checks run even where the value lies inside one
        // block, as at position 36.
        reader.ReadSlow(&value, c.readSize);
        EXPECT_EQ(0u, value);
        ASSERT_EQ(c.details.size(), log.Count()) << c.position;
        for (size_t i = 0; i < c.details.size(); ++i)
            EXPECT_EQ(CorruptionText("none", c.details[i]), log.GetMessages()[i]);
    }
}

TEST(CacheStreamReader, EndReportsAnObjectReadBeyondItsRange)
{
    LogCapture log;
    std::vector<uint8_t> bytes = CountingBytes(64);
    CountingSource source(bytes, 16);
    CacheStreamReader reader;
    reader.Init(source, 0, 20);
    reader.Skip(24);
    EXPECT_EQ(24u, reader.End());
    // Skipping and ending together leave a single report, which names the end position 24 against
    // the object's end at 20.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(CorruptionText("none", "24 > 20"), log.GetMessages()[0]);
}

TEST(CacheStreamReader, AnEmptySourceReadsZerosWithoutTouchingMemory)
{
    LogCapture log;
    // A null block table goes with a length of 0, so the reader must not look up a block through
    // it.
    MemoryCacherReadBlocks source(nullptr, 0, 256);
    CacheStreamReader reader;
    reader.Init(source, 0, 0);
    EXPECT_EQ(0u, log.Count());
    int32_t value = 7;
    reader.Read(value);
    EXPECT_EQ(0, value);
    // The read to position 4 crosses two limits of 0, the source's and the object's, and each is
    // reported.
    EXPECT_EQ(2u, log.Count());
    EXPECT_EQ(CorruptionText("none", "4 > 0"), log.GetMessages()[0]);
}

TEST(CacheStreamReader, AlignMovesToTheNextMultipleOfFour)
{
    std::vector<uint8_t> bytes = CountingBytes(64);
    CountingSource source(bytes, 32);
    CacheStreamReader reader;
    reader.Init(source, 0, 64);
    reader.SetPosition(5);
    reader.Align();
    EXPECT_EQ(8u, reader.GetPosition());
    // A position that is already a multiple of four stays where it is.
    reader.Align();
    EXPECT_EQ(8u, reader.GetPosition());
    reader.End();
}

TEST(CacheStreamReader, ResourceImageDataNeedsAnImageAndARangeInsideIt)
{
    LogCapture log;
    TempFolder folder;
    std::string path = folder.Write("data.res", CountingBytes(32));
    // With false the image is loaded into memory; with true, as the next test shows, just the path
    // is kept.
    ResourceImage image(path, false);
    ASSERT_EQ(32u, image.GetSize());

    std::vector<uint8_t> bytes = CountingBytes(16);
    CountingSource source(bytes, 16);
    CacheStreamReader reader;
    reader.Init(source, 0, 16);

    reader.SetActiveResourceImage(kResourceImage);
    // An image is selected but none has been supplied yet, so the request gives null and one
    // report.
    EXPECT_EQ(nullptr, reader.FetchResourceImageData(0, 4));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Resource image for 'none' couldn't be loaded!", log.GetMessages()[0]);

    reader.SetResourceImages(nullptr, &image, nullptr);
    // 28 + 4 = 32 ends exactly at the image's end and is accepted; the next request ends at 34 and
    // is refused.
    EXPECT_EQ(image.GetData() + 28, reader.FetchResourceImageData(28, 4));
    EXPECT_EQ(nullptr, reader.FetchResourceImageData(30, 4));
    EXPECT_EQ(nullptr, reader.FetchResourceImageData(size_t(1) << 40, 4));
    EXPECT_EQ(3u, log.Count());
    // The report names the image's path and not the reader's source.
    EXPECT_EQ(CorruptionText(path, "34 > 32"), log.GetMessages()[1]);
    reader.End();
}

TEST(ResourceImage, ShortOrMissingImagesAreReportedAndStreamedOnesKeepTheirPath)
{
    LogCapture log;
    ResourceImage missing("/nonexistent/data.res", false);
    EXPECT_EQ(0u, missing.GetSize());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Resource image couldn't be loaded completely", log.GetMessages()[0]);

    // The file does not exist here either, yet the log count stays at 1, because a streamed image
    // does not try to load it.
    ResourceImage streamed("/nonexistent/data.resS", true);
    EXPECT_EQ(nullptr, streamed.GetData());
    EXPECT_EQ("/nonexistent/data.resS", streamed.GetPath());
    EXPECT_EQ(1u, log.Count());
}

TEST(CacheStreamWriter, AWriteThatFillsTheBlockMovesOnToTheNextAtOnce)
{
    VectorSink sink(256);
    CacheStreamWriter writer;
    writer.InitWrite(sink);
    // 63 words fill 252 of the 256 bytes, one word short of the block end.
    for (uint32_t i = 0; i < 63; ++i)
        writer.Write(i);
    EXPECT_EQ(std::vector<size_t>({0}), sink.locks);
    writer.Write(uint32_t(63));
    EXPECT_EQ(256u, writer.GetPosition());
    // Unlike the reader, the writer locks the following block as soon as the current one is full.
    EXPECT_EQ(std::vector<size_t>({0, 1}), sink.locks);

    // A value across the boundary of blocks 1 and 2.
    writer.SetPosition(510);
    writer.Write(uint32_t(0xA1B2C3D4));
    writer.SetPosition(514);
    ASSERT_TRUE(writer.FinishWriting());
    // Locking block 2 had grown the sink to 768 bytes; finishing cuts it to the cursor's position.
    EXPECT_EQ(514u, sink.finishedSize);
    EXPECT_EQ(63u, ReadWordAt(sink.bytes, 252));
    EXPECT_EQ(0xA1B2C3D4u, ReadWordAt(sink.bytes, 510));
}

TEST(CacheStreamWriter, DirectWritesAndAlignmentRoundTripThroughTheReader)
{
    VectorSink sink(256);
    CacheStreamWriter writer;
    writer.InitWrite(sink);
    std::vector<uint8_t> payload = CountingBytes(1000);
    writer.Write(uint8_t(9));
    writer.Align();
    EXPECT_EQ(4u, writer.GetPosition());
    // 4 + 1000 = 1004 is a multiple of four, so the Align after this adds nothing.
    writer.WriteDirect(payload.data(), payload.size());
    writer.Align();
    EXPECT_EQ(1004u, writer.GetPosition());
    ASSERT_TRUE(writer.FinishWriting());
    ASSERT_EQ(1004u, sink.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>({9, 0, 0, 0}), std::vector<uint8_t>(sink.bytes.begin(), sink.bytes.begin() + 4));

    // Block pointers into the sink's vector may be taken only after FinishWriting, whose resize
    // could move or shorten it.
    CountingSource source(sink.bytes, 256);
    CacheStreamReader reader;
    reader.Init(source, 0, sink.bytes.size());
    uint8_t first = 0;
    reader.Read(first);
    reader.Align();
    std::vector<uint8_t> back(payload.size());
    reader.ReadDirect(back.data(), back.size());
    EXPECT_EQ(9, first);
    EXPECT_EQ(payload, back);
    EXPECT_EQ(1004u, reader.End());
}

TEST(FileCacherRead, BlocksOfAFileAndTheirLeastRecentlyUsedEviction)
{
    LogCapture log;
    TempFolder folder;
    std::vector<uint8_t> bytes = CountingBytes(10000);
    std::string path = folder.Write("level0", bytes);
    // 10000 bytes give a full block 0, a block 1 of 10000 - 7168 = 2832 bytes, and an empty block
    // 2 past the end. The cache keeps two blocks.
    FileCacherRead cacher(path, 7168, 2);
    EXPECT_EQ(10000u, cacher.GetSourceLength());
    EXPECT_EQ(path, cacher.GetSourcePath());

    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    cacher.LockBlock(0, &begin, &end);
    EXPECT_EQ(7168, end - begin);
    cacher.UnlockBlock(0);
    cacher.LockBlock(1, &begin, &end);
    EXPECT_EQ(2832, end - begin);
    EXPECT_TRUE(std::equal(begin, end, bytes.begin() + 7168));
    cacher.UnlockBlock(1);
    cacher.LockBlock(2, &begin, &end);
    EXPECT_EQ(begin, end);
    cacher.UnlockBlock(2);
    EXPECT_EQ(2u, cacher.GetCachedBlockCount());
    // Locking block 2 needed a third place, and block 0 was the one used longest ago.
    EXPECT_FALSE(cacher.IsBlockCached(0));
    EXPECT_TRUE(cacher.IsBlockCached(1));
    EXPECT_TRUE(cacher.IsBlockCached(2));

    // Every block locked: the cache grows past its limit and shrinks back at the unlock.
    uint8_t *b0, *e0, *b1, *e1, *b2, *e2;
    cacher.LockBlock(0, &b0, &e0);
    cacher.LockBlock(1, &b1, &e1);
    cacher.LockBlock(2, &b2, &e2);
    EXPECT_EQ(3u, cacher.GetCachedBlockCount());
    // Block 0 is now the only one not locked, so it is the one that can be dropped to return to
    // the limit.
    cacher.UnlockBlock(0);
    EXPECT_EQ(2u, cacher.GetCachedBlockCount());
    cacher.UnlockBlock(1);
    cacher.UnlockBlock(2);
    EXPECT_EQ(0u, log.Count());

    std::vector<uint8_t> range(20, 0xFF);
    // The range ends at 10010, ten bytes past the file: the first ten bytes come from the file,
    // and the rest are zeroed over the 0xFF fill.
    cacher.ReadRange(range.data(), 9990, 20);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("m_FileSize - position < size", log.GetMessages()[0]);
    EXPECT_TRUE(std::equal(range.begin(), range.begin() + 10, bytes.begin() + 9990));
    EXPECT_EQ(std::vector<uint8_t>(10, 0), std::vector<uint8_t>(range.begin() + 10, range.end()));
}

TEST(FileCacherRead, AFileThatCannotBeOpenedIsEmptyAndItsReadsFailTheChecks)
{
    LogCapture log;
    FileCacherRead cacher("/nonexistent/mainData", 7168, 2);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Could not open file /nonexistent/mainData for read", log.GetMessages()[0]);
    EXPECT_EQ(0u, cacher.GetSourceLength());
    EXPECT_EQ(nullptr, cacher.GetAddressOfMemory());
    EXPECT_EQ("GetAddressOfMemory called on CacheReaderBase which does not support it", log.GetMessages()[1]);

    CacheStreamReader reader;
    // The object claims 16 bytes while the source holds none, so a read to position 4 stays within
    // the object and fails on the source's length.
    reader.Init(cacher, 0, 16);
    int32_t value = 5;
    reader.Read(value);
    EXPECT_EQ(0, value);
    EXPECT_TRUE(reader.IsOutOfBounds());
}
