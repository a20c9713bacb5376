// The two managed float arrays shared by script-fed clips (the reader array) and script filters
// (the filter array): allocated once, kept alive and in place by pinned GC handles, and only
// their visible length changed per callback, so audio threads never allocate managed memory.
// The visible length never exceeds the capacity. Each array is shared by every caller of its
// kind: a caller holds the array's mutex from GetReaderArray/GetFilterArray until it is done
// with the elements. Any thread attached to the scripting runtime.
#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/ScriptingTypes.h"

class AudioScriptBuffers {
public:
    enum { kReaderCapacity = 4096 };

    /// Both arrays are null when the scripting runtime does not run or its array layout is not
    /// the expected one (then no visible length can be set safely).
    explicit AudioScriptBuffers(int filterCapacity);
    ~AudioScriptBuffers();
    AudioScriptBuffers(const AudioScriptBuffers&) = delete;
    AudioScriptBuffers& operator=(const AudioScriptBuffers&) = delete;

    /// The array with `count` visible elements; count is clamped into [0, capacity].
    ScriptingArrayPtr GetReaderArray(int count);
    ScriptingArrayPtr GetFilterArray(int count);
    int GetReaderCapacity() const { return m_ReaderArray != nullptr ? int(kReaderCapacity) : 0; }
    int GetFilterCapacity() const { return m_FilterArray != nullptr ? m_FilterCapacity : 0; }
    Mutex& GetReaderMutex() { return m_ReaderMutex; }
    Mutex& GetFilterMutex() { return m_FilterMutex; }

    /// Where the runtime keeps an array's length, found once by a self-test; -1 when not found.
    static int LengthWordOffset();

private:
    ScriptingArrayPtr m_ReaderArray = nullptr;
    ScriptingGCHandle m_ReaderHandle = 0;
    ScriptingArrayPtr m_FilterArray = nullptr;
    ScriptingGCHandle m_FilterHandle = 0;
    int m_FilterCapacity = 0;
    Mutex m_ReaderMutex;
    Mutex m_FilterMutex;
};
