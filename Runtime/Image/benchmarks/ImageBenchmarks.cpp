// Throughput of the blitter's common texture conversions, beside a memcpy of the same source
// bytes, mip generation and the software decoders on 1024 x 1024 levels.
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/ImageOperations.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {
// Times the blitter, a plain memcpy, mip generation and the decoders on square levels of this
// side. Each benchmark builds its buffers before the timed loop, so allocation and random filling
// are not measured, and reuses them in every iteration. The blit and memcpy runs report bytes per
// second, the decoders texels per second, and mip generation only its time.
const int kSize = 1024;

// The fixed seed gives every run the same input, so timings of data-dependent code stay
// comparable.
std::vector<uint8_t> RandomBytes(size_t count)
{
    std::mt19937 random(1);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

void BM_BlitRGBA32To(benchmark::State& state)
{
    const int format = int(state.range(0));
    std::vector<uint8_t> src = RandomBytes(size_t(kSize) * kSize * 4);
    std::vector<uint8_t> dst(size_t(kSize) * kSize * size_t(GetBytesPerPixel(format)));
    PixelImage from(kSize, kSize, kSize * 4, kTexFormatRGBA32, src.data());
    PixelImage to(kSize, kSize, GetRowBytesFromWidthAndFormat(kSize, format), format, dst.data());
    for (auto _ : state) {
        BlitImage(to, from, kBlitCopy);
        // Marks the result as used, so the compiler cannot drop the work as dead.
        benchmark::DoNotOptimize(dst.data());
    }
    // Counts source bytes, 4 MiB an iteration whatever the target format, which makes the rate
    // comparable with the memcpy benchmark.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}
BENCHMARK(BM_BlitRGBA32To)->Arg(kTexFormatRGB565)->Arg(kTexFormatARGB4444)->Arg(kTexFormatBGRA32);

void BM_MemcpyRGBA32Level(benchmark::State& state)
{
    std::vector<uint8_t> src = RandomBytes(size_t(kSize) * kSize * 4);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        // Forces the copied bytes to count as written to memory before the next iteration.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}
BENCHMARK(BM_MemcpyRGBA32Level);

void BM_GenerateMipMaps(benchmark::State& state)
{
    // The buffer must hold the whole chain, since only one pointer is passed for the source level
    // and the levels made from it.
    std::vector<uint8_t> chain = RandomBytes(size_t(ComputeTextureSizeWithMips(kSize, kSize, kTexFormatRGBA32)));
    for (auto _ : state) {
        GenerateMipMaps(chain.data(), kSize, kSize, 1, kTexFormatRGBA32);
        benchmark::DoNotOptimize(chain.data());
    }
}
BENCHMARK(BM_GenerateMipMaps);

void BM_DecodeLevel(benchmark::State& state)
{
    const int format = int(state.range(0));
    std::vector<uint8_t> src = RandomBytes(size_t(ComputeTextureSize(kSize, kSize, format)));
    std::vector<uint8_t> dst(size_t(kSize) * kSize * 4);
    for (auto _ : state) {
        DecodeCompressedImage(format, kSize, kSize, src.data(), kSize, kSize, dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    // Texels rather than bytes, because the source sizes differ: 512 KiB for ETC2_RGB but 1 MiB
    // for ETC2_RGBA8.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}
BENCHMARK(BM_DecodeLevel)
    ->Arg(kTexFormatETC2_RGB)
    ->Arg(kTexFormatETC2_RGBA8)
    ->Arg(kTexFormatPVRTC_RGB4)
    ->Arg(kTexFormatPVRTC_RGBA2);
}
