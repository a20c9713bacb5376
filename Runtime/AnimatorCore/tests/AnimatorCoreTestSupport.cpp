/*
 * Hands out memory that can be made to fail on a chosen call, and builds small animation clips for
 * tests. The allocator numbers its calls and keeps a record of each live block, which is how leaks
 * and wrong frees show up. Stream frames are first encoded into words; a test clip then takes over
 * words, samples and constants and points its clip at them, so the test need not keep them.
 */
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstdlib>
#include <cstring>

TestAllocator::~TestAllocator()
{
    for (const Block& block : m_Live)
        std::free(block.raw);
}

void* TestAllocator::Allocate(uint32_t size, uint32_t alignment)
{
    // The number is taken before the failure test, so a failed call counts too and failAt = 0
    // fails the first.
    const int number = allocations++;
    if (number == failAt)
        return nullptr;
    // posix_memalign takes no alignment smaller than a pointer: 4 becomes 8 where pointers have 8
    // bytes.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    // Exact alignment: a block twice as aligned, moved on by the alignment.
    const size_t offset = alignExactly ? alignment : 0;
    void* raw = nullptr;
    // For an exact 16 the raw block is aligned to 32 and the user pointer is raw + 16, never a
    // multiple of 32. A size of 0 still asks for a byte.
    if (posix_memalign(&raw, alignExactly ? alignment * 2 : alignment, size + offset + (size == 0 ? 1 : 0)) != 0)
        return nullptr;
    void* user = static_cast<uint8_t*>(raw) + offset;
    m_Live.insert(Block{user, raw});
    return user;
}

void TestAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    // The raw pointer is unknown here, so blocks must compare by the user pointer alone.
    auto found = m_Live.find(Block{pointer, nullptr});
    if (found == m_Live.end())
    {
        ++badFrees;
        return;
    }
    std::free(found->raw);
    m_Live.erase(found);
}

uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// Each frame takes 2 words and 5 more per key, so a frame with three keys makes 17.
std::vector<uint32_t> EncodeStream(const std::vector<StreamFrame>& frames)
{
    std::vector<uint32_t> words;
    for (const StreamFrame& frame : frames)
    {
        words.push_back(FloatWord(frame.time));
        words.push_back(uint32_t(frame.keys.size()));
        for (const StreamKey& key : frame.keys)
        {
            words.push_back(key.curve);
            words.push_back(FloatWord(key.a));
            words.push_back(FloatWord(key.b));
            words.push_back(FloatWord(key.c));
            words.push_back(FloatWord(key.d));
        }
    }
    return words;
}

namespace {
template <class T>
void PointAt(BlobArray<T>& array, std::vector<T>& storage)
{
    // An exact-size block, so that reading past the array is an overrun a sanitizer sees.
    storage.shrink_to_fit();
    // The pointer is read only after shrink_to_fit, which may move the storage.
    array.count = uint32_t(storage.size());
    array.data.Set(storage.empty() ? nullptr : storage.data());
}
}

TestClip::TestClip() : m_Clip(new Clip())
{
}

TestClip& TestClip::Streamed(uint32_t curveCount, std::vector<uint32_t> words)
{
    m_Words = std::move(words);
    m_Clip->m_StreamedClip.curveCount = curveCount;
    PointAt(m_Clip->m_StreamedClip.data, m_Words);
    return *this;
}

TestClip& TestClip::Dense(int32_t frameCount, uint32_t curveCount, float sampleRate, float beginTime,
                          std::vector<float> samples)
{
    m_Samples = std::move(samples);
    DenseClip& dense = m_Clip->m_DenseClip;
    dense.m_FrameCount = frameCount;
    dense.m_CurveCount = curveCount;
    dense.m_SampleRate = sampleRate;
    dense.m_BeginTime = beginTime;
    PointAt(dense.m_SampleArray, m_Samples);
    return *this;
}

TestClip& TestClip::Constants(std::vector<float> values)
{
    m_Constants = std::move(values);
    PointAt(m_Clip->m_ConstantClip.data, m_Constants);
    return *this;
}

size_t LiveEngineAllocations()
{
    MemoryManager& manager = GetMemoryManager();
    size_t allocations = 0;
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
        allocations += manager.GetRegisteredAllocator(i)->GetNumberOfAllocations();
    return allocations;
}
