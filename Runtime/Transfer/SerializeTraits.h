// How each field type is visited by a transfer: its type name in type trees, whether it is a
// plain leaf value, a lower bound on its binary size (to reject damaged element counts) and
// which transfer operation handles it. A class or struct takes part by providing
//     static const char* GetTypeString();
//     template <class TransferFunction> void Transfer(TransferFunction& transfer);
// and other types by a specialisation of SerializeTraits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

template <class T, class Enable = void>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    /// A structure writes at least one byte per element in every layout of this system.
    static constexpr size_t kMinimumByteSize = 1;

    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

#define ORVEL_BASIC_SERIALIZE_TRAITS(ValueType, typeName)                   \
    template <>                                                             \
    struct SerializeTraits<ValueType>                                       \
    {                                                                       \
        static const char* GetTypeString() { return typeName; }            \
        static constexpr bool kIsBasicType = true;                          \
        static constexpr bool kMightContainPPtr = false;                    \
        static constexpr size_t kMinimumByteSize = sizeof(ValueType);       \
        template <class TransferFunction>                                   \
        static void Transfer(ValueType& data, TransferFunction& transfer)   \
        {                                                                   \
            transfer.TransferBasicData(data);                               \
        }                                                                   \
    };

ORVEL_BASIC_SERIALIZE_TRAITS(int32_t, "int")
ORVEL_BASIC_SERIALIZE_TRAITS(uint32_t, "unsigned int")
ORVEL_BASIC_SERIALIZE_TRAITS(float, "float")
ORVEL_BASIC_SERIALIZE_TRAITS(double, "double")
ORVEL_BASIC_SERIALIZE_TRAITS(bool, "bool")
ORVEL_BASIC_SERIALIZE_TRAITS(char, "char")
ORVEL_BASIC_SERIALIZE_TRAITS(uint8_t, "UInt8")
ORVEL_BASIC_SERIALIZE_TRAITS(int8_t, "SInt8")
ORVEL_BASIC_SERIALIZE_TRAITS(int16_t, "SInt16")
ORVEL_BASIC_SERIALIZE_TRAITS(uint16_t, "UInt16")
ORVEL_BASIC_SERIALIZE_TRAITS(uint64_t, "UInt64")
ORVEL_BASIC_SERIALIZE_TRAITS(int64_t, "SInt64")

#undef ORVEL_BASIC_SERIALIZE_TRAITS

/// Containers stored as an int32 count followed by the elements.
template <class Container>
struct SerializeArrayTraits
{
    typedef typename Container::value_type value_type;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<value_type>::kMightContainPPtr;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : SerializeArrayTraits<std::vector<T, Allocator>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <class T>
struct SerializeTraits<dynamic_array<T>> : SerializeArrayTraits<dynamic_array<T>>
{
    static const char* GetTypeString() { return "vector"; }
};

/// Strings are arrays of "char"; the enclosing class aligns after them.
template <class Traits, class Allocator>
struct SerializeTraits<std::basic_string<char, Traits, Allocator>>
    : SerializeArrayTraits<std::basic_string<char, Traits, Allocator>>
{
    static const char* GetTypeString() { return "string"; }
};

/// Maps and sets are stored as a count followed by the entries (key then value for maps).
template <class Container, class Entry>
struct SerializeAssociativeTraits
{
    /// The entry as a modifiable value (a map's pair without the const key).
    typedef Entry value_type;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = SerializeTraits<Entry>::kMightContainPPtr;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.template TransferSTLStyleMap<Container, Entry>(data);
    }
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
    : SerializeAssociativeTraits<std::map<Key, Value, Compare, Allocator>, std::pair<Key, Value>>
{
    static const char* GetTypeString() { return "map"; }
};

template <class Key, class Compare, class Allocator>
struct SerializeTraits<std::set<Key, Compare, Allocator>>
    : SerializeAssociativeTraits<std::set<Key, Compare, Allocator>, Key>
{
    static const char* GetTypeString() { return "set"; }
};

template <class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<First>::kMightContainPPtr || SerializeTraits<Second>::kMightContainPPtr;
    static constexpr size_t kMinimumByteSize =
        SerializeTraits<First>::kMinimumByteSize + SerializeTraits<Second>::kMinimumByteSize;

    template <class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

/// Whether a container's elements lie in one block of plain values (read and written as one copy).
template <class Container>
struct IsContiguousBasicArray
{
    static constexpr bool value = SerializeTraits<typename Container::value_type>::kIsBasicType;
};
