// The engine's growable array: storage comes from the memory manager under the array's label,
// capacity doubles on growth, and the array can wrap memory it does not own (a stack or
// file-mapped buffer), which it never frees and copies into owned storage when it must grow.
// Running out of memory while growing is fatal after the manager's report, as an array cannot
// hand back a slot it does not have.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Memory/MemoryMacros.h"

template <class T>
class dynamic_array {
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    explicit dynamic_array(MemoryLabel label = kMemDynamicArray)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0)
    {
    }
    dynamic_array(size_t count, MemoryLabel label) : dynamic_array(label) { resize_initialized(count); }
    dynamic_array(size_t count, const T& value, MemoryLabel label) : dynamic_array(label)
    {
        resize_initialized(count, value);
    }
    dynamic_array(const dynamic_array& other) : dynamic_array(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array() { clear(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other) {
            clear();
            swap(other);
        }
        return *this;
    }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kExternalBit; }
    bool empty() const { return m_Size == 0; }
    /// False when the array wraps memory it does not own.
    bool owns_data() const { return (m_Capacity & kExternalBit) == 0; }
    MemoryLabel get_memory_label() const { return m_Label; }
    void set_memory_label(MemoryLabel label) { m_Label = label; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    /// Appends one element and returns its slot (uninitialised for plain element types).
    T& push_back()
    {
        GrowForOneMore();
        T* slot = m_Data + m_Size++;
        if (!std::is_trivially_default_constructible<T>::value)
            new (slot) T();
        return *slot;
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_Size + 1 > capacity()) {
            T value(std::forward<Args>(args)...);  // the arguments may live in the storage about to move
            GrowForOneMore();
            return *new (m_Data + m_Size++) T(std::move(value));
        }
        return *new (m_Data + m_Size++) T(std::forward<Args>(args)...);
    }
    void pop_back()
    {
        --m_Size;
        m_Data[m_Size].~T();
    }

    /// Nothing when the capacity already suffices; external storage is replaced by owned storage.
    void reserve(size_t count)
    {
        if (count > capacity())
            Reallocate(count);
    }
    /// New elements are left uninitialised (plain element types only).
    void resize_uninitialized(size_t count)
    {
        static_assert(std::is_trivially_destructible<T>::value, "resize_uninitialized needs a plain element type");
        reserve(count);
        m_Size = count;
    }
    void resize_initialized(size_t count, const T& value = T())
    {
        reserve(count);
        for (size_t i = m_Size; i < count; ++i)
            new (m_Data + i) T(value);
        DestroyRange(count, m_Size);
        m_Size = count;
    }
    void resize(size_t count) { resize_initialized(count); }

    /// Frees owned storage (with the label); afterwards the array is empty and owns nothing.
    void clear()
    {
        DestroyRange(0, m_Size);
        if (owns_data())
            FreeMemory(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        DestroyRange(0, m_Size);
        m_Size = 0;
        size_t count = size_t(std::distance(first, last));
        reserve(count);
        for (; first != last; ++first)
            new (m_Data + m_Size++) T(*first);
    }
    /// Wraps [first, last) without copying; the memory stays the caller's and is never freed.
    void assign_external(T* first, T* last)
    {
        clear();
        m_Data = first;
        m_Size = size_t(last - first);
        m_Capacity = m_Size | kExternalBit;
    }

    iterator insert(iterator position, const T& value) { return insert(position, &value, &value + 1); }
    iterator insert(iterator position, const T* first, const T* last)
    {
        size_t index = size_t(position - m_Data);
        size_t count = size_t(last - first);
        if (count == 0)
            return m_Data + index;
        if (m_Size + count > capacity()) {
            dynamic_array copy(first, last, m_Label);  // the source may live in this array
            reserve(m_Size + count > 2 * capacity() ? m_Size + count : 2 * capacity());
            return InsertOwned(index, copy.begin(), count);
        }
        if (first >= m_Data && first < m_Data + m_Size) {
            dynamic_array copy(first, last, m_Label);
            return InsertOwned(index, copy.begin(), count);
        }
        return InsertOwned(index, first, count);
    }
    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last)
    {
        size_t index = size_t(first - m_Data);
        size_t count = size_t(last - first);
        std::move(last, end(), first);
        DestroyRange(m_Size - count, m_Size);
        m_Size -= count;
        return m_Data + index;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    static const size_t kExternalBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    dynamic_array(const T* first, const T* last, MemoryLabel label) : dynamic_array(label) { assign(first, last); }

    void GrowForOneMore()
    {
        if (m_Size + 1 > capacity())
            Reallocate(capacity() == 0 ? 1 : capacity() * 2);
    }

    iterator InsertOwned(size_t index, const T* source, size_t count)
    {
        if (m_Size + count > capacity())
            Reallocate(m_Size + count);
        for (size_t i = m_Size; i-- > index;) {
            new (m_Data + i + count) T(std::move(m_Data[i]));
            m_Data[i].~T();
        }
        for (size_t i = 0; i < count; ++i)
            new (m_Data + index + i) T(source[i]);
        m_Size += count;
        return m_Data + index;
    }

    // Elements of wrapped memory belong to its owner and are not destroyed.
    void DestroyRange(size_t from, size_t to)
    {
        if (!std::is_trivially_destructible<T>::value && owns_data()) {
            for (size_t i = from; i < to; ++i)
                m_Data[i].~T();
        }
    }

    void Reallocate(size_t count)
    {
        const int alignment = int(alignof(T));
        if (count > (SIZE_MAX >> 1) / sizeof(T))
            abort();  // no array can be this large
        T* storage;
        if (owns_data() && std::is_trivially_copyable<T>::value) {
            storage = static_cast<T*>(ReallocateMemory(m_Data, count * sizeof(T), alignment, m_Label,
                                                       kAllocateOptionNone, __FILE__, __LINE__));
            if (storage == nullptr)
                abort();
        } else {
            storage = static_cast<T*>(AllocateMemory(count * sizeof(T), alignment, m_Label, kAllocateOptionNone,
                                                     __FILE__, __LINE__));
            if (storage == nullptr)
                abort();
            if (owns_data()) {
                for (size_t i = 0; i < m_Size; ++i) {
                    new (storage + i) T(std::move(m_Data[i]));
                    m_Data[i].~T();
                }
                FreeMemory(m_Data, m_Label);
            } else {
                for (size_t i = 0; i < m_Size; ++i)  // wrapped memory is copied and left untouched
                    new (storage + i) T(m_Data[i]);
            }
        }
        m_Data = storage;
        m_Capacity = count;
    }

    T* m_Data;
    MemoryLabel m_Label;
    size_t m_Size;
    size_t m_Capacity;
};
