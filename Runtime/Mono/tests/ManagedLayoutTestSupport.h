// Checks that a managed value type lies in memory as its native counterpart, for structs that
// cross the scripting boundary by copy.
#pragma once

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

/// A managed field and the offset of its native counterpart.
struct ManagedFieldOffset {
    const char* managed;
    size_t nativeOffset;
};

/// Expects the managed value type to have the native size and each field at the native offset
/// (managed field offsets count the boxed object's header).
inline void ExpectManagedLayout(MonoClass* klass, const char* className, size_t nativeSize,
                                const std::vector<ManagedFieldOffset>& fields)
{
    ASSERT_NE(nullptr, klass) << className;
    uint32_t alignment = 0;
    EXPECT_EQ(nativeSize, size_t(mono_class_value_size(klass, &alignment))) << className;
    const size_t header = GetScriptingObjectHeaderSize();
    for (const ManagedFieldOffset& field : fields)
    {
        MonoClassField* managed = mono_class_get_field_from_name(klass, field.managed);
        ASSERT_NE(nullptr, managed) << className << "." << field.managed;
        EXPECT_EQ(field.nativeOffset, size_t(mono_field_get_offset(managed)) - header) << className << "." << field.managed;
    }
}
