// The pinned float arrays, and the self-test that finds the runtime's array length word.
#include "Runtime/Audio/AudioScriptBuffers.h"

#include <cstring>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {
// Lends scripts the same two pinned arrays again and again, making each look as long as the caller
// asks by rewriting the length word in its header. The word's byte offset is found once by
// experiment on a small probe array, and the constructor allocates nothing if that fails. Each
// getter sets the length and hands out the array, and the destructor restores the real length
// before freeing the handles.
enum { kProbeLength = 7, kProbeOtherLength = 3, kMaxHeaderWords = 8 };

// The offset counts bytes, not words. Copying with memcpy avoids reading the object through an
// unrelated pointer type.
uintptr_t ReadWord(ScriptingArrayPtr array, int offset)
{
    uintptr_t word;
    std::memcpy(&word, reinterpret_cast<const char*>(array) + offset, sizeof(word));
    return word;
}

void WriteWord(ScriptingArrayPtr array, int offset, uintptr_t word)
{
    std::memcpy(reinterpret_cast<char*>(array) + offset, &word, sizeof(word));
}

int FindLengthWordOffset()
{
    if (!IsScriptingRuntimeRunning())
        return -1;
    MonoArray* probe = mono_array_new(mono_domain_get(), mono_get_single_class(), kProbeLength);
    if (probe == nullptr)
        return -1;
    // Pinned because the loop works on the raw address, which must not change if the collector
    // runs.
    const ScriptingGCHandle handle = ScriptingGCHandleNewPinned(reinterpret_cast<MonoObject*>(probe));
    int found = -1;
    // The length is one word of the header; it is the word holding the length whose change the
    // runtime's own length query sees.
    for (int word = 0; word < kMaxHeaderWords && found < 0; ++word)
    {
        const int offset = word * int(sizeof(uintptr_t));
        if (ReadWord(probe, offset) != kProbeLength)
            continue;
        // If the word at offset 24 holds 7, it is set to 3 and the runtime is asked for the
        // length: an answer of 3 proves this is the word, and 24 is the result.
        WriteWord(probe, offset, kProbeOtherLength);
        if (mono_array_length(probe) == kProbeOtherLength)
            found = offset;
        // Put back whether or not the word matched, so a wrong candidate is undone before the next
        // one is tried.
        WriteWord(probe, offset, kProbeLength);
    }
    ScriptingGCHandleFree(handle);
    return found;
}

ScriptingArrayPtr NewPinnedFloatArray(int capacity, ScriptingGCHandle& handle)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), uintptr_t(capacity));
    // A failed allocation gives handle 0 and a null array, and the null array is what the other
    // methods test.
    handle = array != nullptr ? ScriptingGCHandleNewPinned(reinterpret_cast<MonoObject*>(array)) : 0;
    return array;
}

void SetVisibleLength(ScriptingArrayPtr array, int count)
{
    const int offset = AudioScriptBuffers::LengthWordOffset();
    // Needs a found offset, which holds because arrays exist only when the constructor got one.
    // The write is skipped when the length is already right.
    if (ReadWord(array, offset) != uintptr_t(count))
        WriteWord(array, offset, uintptr_t(count));
}
}  // namespace

int AudioScriptBuffers::LengthWordOffset()
{
    // Found the first time the runtime runs (main thread: the buffers are made there).
    static int s_Offset = -1;
    // Kept apart from the offset so that a failed probe is remembered as -1 and not repeated,
    // while a call made before the runtime runs leaves the question open for later.
    static bool s_Probed = false;
    if (!s_Probed && IsScriptingRuntimeRunning())
    {
        s_Offset = FindLengthWordOffset();
        s_Probed = true;
    }
    return s_Offset;
}

AudioScriptBuffers::AudioScriptBuffers(int filterCapacity) : m_FilterCapacity(filterCapacity > 0 ? filterCapacity : 0)
{
    // Both arrays stay null, so the getters return null and the destructor has nothing to do.
    if (LengthWordOffset() < 0)
        return;
    m_ReaderArray = NewPinnedFloatArray(kReaderCapacity, m_ReaderHandle);
    if (m_FilterCapacity > 0)
        m_FilterArray = NewPinnedFloatArray(m_FilterCapacity, m_FilterHandle);
}

AudioScriptBuffers::~AudioScriptBuffers()
{
    // The full length goes back before the arrays are let go.
    if (m_ReaderArray != nullptr)
    {
        // The runtime works out an array's size from its length, so the collector must find the
        // allocated length again once the array is released.
        SetVisibleLength(m_ReaderArray, kReaderCapacity);
        ScriptingGCHandleFree(m_ReaderHandle);
    }
    if (m_FilterArray != nullptr)
    {
        SetVisibleLength(m_FilterArray, m_FilterCapacity);
        ScriptingGCHandleFree(m_FilterHandle);
    }
}

ScriptingArrayPtr AudioScriptBuffers::GetReaderArray(int count)
{
    if (m_ReaderArray == nullptr)
        return nullptr;
    // Each call returns the same array, so a new count also changes the length seen through a
    // reference handed out earlier. The elements are not cleared.
    SetVisibleLength(m_ReaderArray, count < 0 ? 0 : (count > kReaderCapacity ? int(kReaderCapacity) : count));
    return m_ReaderArray;
}

ScriptingArrayPtr AudioScriptBuffers::GetFilterArray(int count)
{
    if (m_FilterArray == nullptr)
        return nullptr;
    // With a capacity of 2048, a count of 512 shows 512 elements, 4096 shows 2048 and -1 shows
    // none.
    SetVisibleLength(m_FilterArray, count < 0 ? 0 : (count > m_FilterCapacity ? m_FilterCapacity : count));
    return m_FilterArray;
}
