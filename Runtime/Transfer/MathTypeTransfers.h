// Transfers of the math value types: each is a node of its own type name holding its "float"
// components, marked with kMetaValueTypeNode in type trees; a box is its centre and extent, a
// rectangle its "x", "y", "width" and "height" (not marked).
#pragma once

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Transfer/SerializeTraits.h"
#include "Runtime/Transfer/TransferFlags.h"

// Describes how the math types pass through a transfer. The shared base supplies the constants,
// and each specialization adds a type name and a Transfer that hands its components over by
// reference, so one function serves both reading and writing. Component order fixes the stored
// layout. The 32-bit colour differs in that it goes through a packed temporary and has to be
// unpacked after a read.
template <class T>
struct SerializeValueTypeTraits
{
    static constexpr bool kIsBasicType = false;
    // With this false, PPtrRemapTransfer::Transfer compiles to nothing for these types, and arrays
    // of them are not walked.
    static constexpr bool kMightContainPPtr = false;
    // The size in memory stands for the stored size, which holds while a type contains just its
    // transferred components: three 4-byte floats make 12 for a Vector3f. A type with padding or
    // extra members needs its own value.
    static constexpr size_t kMinimumByteSize = sizeof(T);
};

template <>
struct SerializeTraits<Vector2f> : SerializeValueTypeTraits<Vector2f>
{
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        // Set before the components are transferred, while the vector itself is still the current
        // node.
        transfer.AddMetaFlag(kMetaValueTypeNode);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template <>
struct SerializeTraits<Vector3f> : SerializeValueTypeTraits<Vector3f>
{
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaValueTypeNode);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template <>
struct SerializeTraits<Vector4f> : SerializeValueTypeTraits<Vector4f>
{
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaValueTypeNode);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<Quaternionf> : SerializeValueTypeTraits<Quaternionf>
{
    // The stored fields match those of Vector4f, with w last; the type name is what tells the two
    // apart.
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaValueTypeNode);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<AABB> : SerializeValueTypeTraits<AABB>
{
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        // Each corner value is a Vector3f that goes through its own traits, so the box becomes two
        // nested nodes of three floats, 24 bytes in all.
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};

/// "r", "g", "b", "a" as floats, each carrying meta flag 1, under a value-type node.
template <>
struct SerializeTraits<ColorRGBA> : SerializeValueTypeTraits<ColorRGBA>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA& data, TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaValueTypeNode);
        // The flag is passed with the component, so it belongs to that child, whereas AddMetaFlag
        // above marks the colour node.
        transfer.Transfer(data.r, "r", kMetaFileIdentity);
        transfer.Transfer(data.g, "g", kMetaFileIdentity);
        transfer.Transfer(data.b, "b", kMetaFileIdentity);
        transfer.Transfer(data.a, "a", kMetaFileIdentity);
    }
};

/// A 32-bit colour: a "ColorRGBA" node (version 2) holding one "unsigned int" "rgba", the bytes
/// r, g, b, a from the lowest.
template <>
struct SerializeTraits<ColorRGBA32> : SerializeValueTypeTraits<ColorRGBA32>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        // The float colour uses the same type name without setting a version, so the version
        // separates the packed layout from the four-float one.
        transfer.SetVersion(2);
        // Each byte is widened before shifting, since an alpha of 128 or more shifted by 24 would
        // not fit a signed int. For example r=1, g=2, b=3, a=4 packs to 0x04030201. Packing also
        // happens when reading, so a transfer that leaves the value alone gives the same colour
        // back.
        uint32_t rgba = uint32_t(data.r) | uint32_t(data.g) << 8 | uint32_t(data.b) << 16 | uint32_t(data.a) << 24;
        transfer.Transfer(rgba, "rgba");
        // The casts keep the low eight bits after each shift: 0x04030201 >> 8 is 0x040302, which
        // gives g=2. Without this step a read would change just the temporary.
        if (transfer.IsReading())
            data = ColorRGBA32(uint8_t(rgba), uint8_t(rgba >> 8), uint8_t(rgba >> 16), uint8_t(rgba >> 24));
    }
};

template <>
struct SerializeTraits<Rectf> : SerializeValueTypeTraits<Rectf>
{
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        // The rectangle is stored as a position followed by a size, not as two corners.
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};

/// Sixteen floats "e00" .. "e33" (row, column), written row by row from the column-major memory.
template <>
struct SerializeTraits<Matrix4x4f> : SerializeValueTypeTraits<Matrix4x4f>
{
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static const char* const kElementNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                                      "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        // The name index follows the same row-by-row order as the loops: row 1, column 2 gives 6,
        // which is "e12". Get has to return a reference to the element, so that a read lands in
        // the matrix itself.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kElementNames[row * 4 + column]);
    }
};
