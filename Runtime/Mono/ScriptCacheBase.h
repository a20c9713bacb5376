// What the scripting manager's table of shared script caches needs of a cache: its 32-bit key,
// the script class name the key was made from, and its reference count. The method cache of a
// script class derives from it.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Strings/EngineString.h"

class ScriptCacheBase {
public:
    ScriptCacheBase(uint32_t key, const EngineString& className) : m_Key(key), m_ClassName(className) {}

    uint32_t GetKey() const { return m_Key; }
    /// The full name the key was computed from; two caches may share a key, never a name.
    const EngineString& GetClassName() const { return m_ClassName; }
    int GetReferenceCount() const { return m_ReferenceCount.load(); }
    void Retain() { m_ReferenceCount.fetch_add(1); }
    /// Drops one reference; the last one destroys the cache.
    void Release()
    {
        if (m_ReferenceCount.fetch_sub(1) == 1)
            Destroy();
    }

protected:
    virtual ~ScriptCacheBase() {}
    /// Frees the cache (by default with delete).
    virtual void Destroy() { delete this; }

private:
    uint32_t m_Key;
    EngineString m_ClassName;
    std::atomic<int> m_ReferenceCount{1};
};
