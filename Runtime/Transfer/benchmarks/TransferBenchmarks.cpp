// The binary transfers' hot paths: many small fields read and written inline through 7168-byte
// blocks (only block-crossing values take the slow path), and large plain arrays copied in blocks,
// beside a memcpy of the same bytes.
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Transfer/MemoryCacherReadBlocks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Times the binary transfers on two shapes of data and sets plain memcpy code beside them. The
// structs pass their members to whichever transfer they are given, so one member order drives the
// writer, the reader and the plain reference. The read benchmarks serialize once with WriteBytes,
// cut the bytes into block pointers with BlocksOf and repeat ReadBytes in the timed loop. The
// write benchmarks build a new buffer in each iteration, so its growth is part of the measured
// time.
struct SmallFields
{
    std::vector<int32_t> ints;
    std::vector<uint8_t> flags;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // No element count is transferred, so the object being read must already hold vectors as
        // long as those that were written. The read benchmark reads back into the object it
        // serialized.
        for (int32_t& value : ints)
            transfer.Transfer(value, "value");
        for (uint8_t& flag : flags)
            transfer.Transfer(flag, "flag");
        transfer.Align();
    }
};

struct LargeArray
{
    std::vector<float> values;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(values, "m_Values");
    }
};

template <class T>
dynamic_array<uint8_t> WriteBytes(T& value)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer;
    transfer.SetCacheWriter(writer);
    value.Transfer(transfer);
    // The write has to be finished before the buffer is returned, because callers take
    // bytes.size() as the serialized length.
    transfer.GetCachedWriter().FinishWriting();
    return bytes;
}

// Reads through 7168-byte blocks, as a serialized file's reader does.
template <class T>
void ReadBytes(T& value, dynamic_array<uint8_t>& bytes, std::vector<uint8_t*>& blocks)
{
    MemoryCacherReadBlocks source(blocks.data(), bytes.size(), 7168);
    BinaryReadTransfer transfer;
    // The cursor covers the whole buffer as one object, from position 0 to its end.
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    value.Transfer(transfer);
    transfer.GetCachedReader().End();
}

std::vector<uint8_t*> BlocksOf(dynamic_array<uint8_t>& bytes)
{
    std::vector<uint8_t*> blocks;
    // One pointer per started block: 81920 bytes give 12 pointers, the last with 3072 bytes behind
    // it. The pointers refer into the buffer, which must not be resized or destroyed while they
    // are in use.
    for (size_t start = 0; start < bytes.size(); start += 7168)
        blocks.push_back(bytes.data() + start);
    return blocks;
}

void ReadSmallFields(benchmark::State& state)
{
    SmallFields fields;
    fields.ints.assign(size_t(state.range(0)), 7);
    fields.flags.assign(size_t(state.range(0)), 1);
    dynamic_array<uint8_t> bytes = WriteBytes(fields);
    std::vector<uint8_t*> blocks = BlocksOf(bytes);
    for (auto _ : state)
    {
        ReadBytes(fields, bytes, blocks);
        benchmark::DoNotOptimize(fields.ints.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ReadSmallFields)->Arg(1 << 14);

void WriteSmallFields(benchmark::State& state)
{
    SmallFields fields;
    fields.ints.assign(size_t(state.range(0)), 7);
    fields.flags.assign(size_t(state.range(0)), 1);
    // Kept outside the loop because the buffer it measures is gone after each iteration.
    size_t size = 0;
    for (auto _ : state)
    {
        dynamic_array<uint8_t> bytes = WriteBytes(fields);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(WriteSmallFields)->Arg(1 << 14);

// The reference: the same fields copied with memcpy into a buffer that doubles when full.
struct PlainWriter
{
    std::vector<uint8_t> bytes;
    size_t size = 0;
    // On the first call the doubled size is 0, so needed decides; later doubling usually wins.
    // With 65536 bytes full, one more byte asks for 65537 and gets 131072. Only the size bytes
    // already written are carried over.
    void Grow(size_t needed)
    {
        std::vector<uint8_t> larger(std::max(needed, bytes.size() * 2));
        std::memcpy(larger.data(), bytes.data(), size);
        bytes.swap(larger);
    }
    template <class T>
    void Transfer(T& value, const char*)
    {
        if (size + sizeof(T) > bytes.size())
            Grow(size + sizeof(T));
        std::memcpy(bytes.data() + size, &value, sizeof(T));
        size += sizeof(T);
    }
    void Align()
    {
        // Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
        const size_t aligned = (size + 3) & ~size_t(3);
        if (aligned > bytes.size())
            Grow(aligned);
        std::memset(bytes.data() + size, 0, aligned - size);
        size = aligned;
    }
};

void WriteSmallFieldsPlain(benchmark::State& state)
{
    SmallFields fields;
    fields.ints.assign(size_t(state.range(0)), 7);
    fields.flags.assign(size_t(state.range(0)), 1);
    size_t size = 0;
    for (auto _ : state)
    {
        // A new writer per iteration starts from an empty buffer, so the reference pays for growth
        // just as WriteSmallFields does.
        PlainWriter writer;
        fields.Transfer(writer);
        size = writer.size;
        benchmark::DoNotOptimize(writer.bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(WriteSmallFieldsPlain)->Arg(1 << 14);

void ReadLargeArray(benchmark::State& state)
{
    LargeArray array;
    array.values.assign(size_t(state.range(0)), 0.5f);
    dynamic_array<uint8_t> bytes = WriteBytes(array);
    std::vector<uint8_t*> blocks = BlocksOf(bytes);
    for (auto _ : state)
    {
        ReadBytes(array, bytes, blocks);
        benchmark::DoNotOptimize(array.values.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ReadLargeArray)->Arg(1 << 18);

// ReadLargeArray's reference: a memcpy of the same bytes into the same array.
void ReadLargeArrayMemcpy(benchmark::State& state)
{
    LargeArray array;
    array.values.assign(size_t(state.range(0)), 0.5f);
    dynamic_array<uint8_t> bytes = WriteBytes(array);
    const size_t valueBytes = array.values.size() * sizeof(float);
    for (auto _ : state)
    {
        // The values are taken as the tail of the stream, so counting back from the end skips
        // whatever was written ahead of them.
        std::memcpy(array.values.data(), bytes.data() + bytes.size() - valueBytes, valueBytes);
        benchmark::DoNotOptimize(array.values.data());
        // Makes the compiler treat the copied memory as observed, so that repeated identical
        // copies are not dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ReadLargeArrayMemcpy)->Arg(1 << 18);

} // namespace
