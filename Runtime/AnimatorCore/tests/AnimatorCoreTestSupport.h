// What the animator core's tests share: an allocator that counts, checks and can fail its
// blocks, the engine's count of live blocks, and clips built from frames of streamed keys, dense
// samples and constants.
#pragma once

#include "Runtime/AnimatorCore/Clip.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

/// Blocks of exactly the asked size from the C heap (so that a sanitizer sees every overrun).
/// Counts every allocation, keeps the live blocks, and fails allocation number `failAt` (from 0)
/// when it is not −1. With `alignExactly`, a block is aligned to what was asked and no more.
class TestAllocator : public plenwick::memory::Allocator {
public:
    ~TestAllocator();
    void* Allocate(uint32_t size, uint32_t alignment) override;
    void Deallocate(void* pointer) override;

    int failAt = -1;
    bool alignExactly = false;
    int allocations = 0;
    /// Frees of blocks this allocator did not give out (or gave back already).
    int badFrees = 0;
    size_t LiveCount() const { return m_Live.size(); }

private:
    struct Block {
        void* user;
        void* raw;
        bool operator<(const Block& other) const { return user < other.user; }
    };
    std::set<Block> m_Live;
};

/// The blocks live in every allocator of the engine's memory manager.
size_t LiveEngineAllocations();

const float kInfinity = std::numeric_limits<float>::infinity();

struct StreamKey {
    uint32_t curve;
    float a, b, c, d;
};

struct StreamFrame {
    float time;
    std::vector<StreamKey> keys;
};

/// The words of a key stream: per frame its time, its key count and its keys.
std::vector<uint32_t> EncodeStream(const std::vector<StreamFrame>& frames);
uint32_t FloatWord(float value);

/// A clip whose arrays lie in heap blocks of exactly their size, owned by this object.
class TestClip {
public:
    TestClip();
    TestClip(const TestClip&) = delete;
    TestClip& operator=(const TestClip&) = delete;

    TestClip& Streamed(uint32_t curveCount, std::vector<uint32_t> words);
    TestClip& Dense(int32_t frameCount, uint32_t curveCount, float sampleRate, float beginTime,
                    std::vector<float> samples);
    TestClip& Constants(std::vector<float> values);

    Clip& Get() { return *m_Clip; }
    uint32_t CurveCount() const { return GetClipCurveCount(*m_Clip); }

private:
    std::unique_ptr<Clip> m_Clip;
    std::vector<uint32_t> m_Words;
    std::vector<float> m_Samples;
    std::vector<float> m_Constants;
};
