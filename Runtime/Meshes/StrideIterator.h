// A typed cursor over one vertex channel: a pointer to the first element and the byte stride of
// the channel's stream. Null when the channel is absent.
#pragma once

#include <cstddef>
#include <cstdint>

template <class T>
class StrideIterator {
public:
    StrideIterator() = default;
    StrideIterator(void* data, int stride) : m_Data(static_cast<uint8_t*>(data)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Data); }
    T* operator->() const { return reinterpret_cast<T*>(m_Data); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Data + index * size_t(m_Stride)); }
    StrideIterator& operator++()
    {
        m_Data += m_Stride;
        return *this;
    }
    StrideIterator operator+(size_t count) const { return StrideIterator(m_Data + count * size_t(m_Stride), m_Stride); }
    bool operator==(const StrideIterator& other) const { return m_Data == other.m_Data; }
    bool operator!=(const StrideIterator& other) const { return m_Data != other.m_Data; }

    bool IsNull() const { return m_Data == nullptr; }
    void* GetPointer() const { return m_Data; }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Data = nullptr;
    int m_Stride = 0;
};
