// Stream layouts of the engine types script fields hold.
#include "Runtime/Mono/Serialization/ScriptFieldConvertersLayouts.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"

namespace {

// Curves keep the script-facing wrap modes; the stream holds the stored ones
// (0 ping-pong, 1 repeat, 2 clamp).
int StoredToPublicWrapMode(int32_t stored)
{
    // A stored value other than ping-pong and repeat falls to clamp, so reading never fails on an
    // unknown mode. Stored 1 gives 2, and PublicToStoredWrapMode turns that 2 back into 1.
    switch (stored)
    {
        case kCurveWrapPingPong: return 4;
        case kCurveWrapRepeat: return 2;
        default: return 8;
    }
}

// Exact inverse for 4, 2 and 8 only. Every other script value is stored as clamp, so it comes back
// as 8 after a write and a read.
int32_t PublicToStoredWrapMode(int publicMode)
{
    switch (publicMode)
    {
        case 4: return kCurveWrapPingPong;
        case 2: return kCurveWrapRepeat;
        default: return kCurveWrapClamp;
    }
}

// Any non-zero byte counts as true. It does not align: callers read adjacent bools as packed bytes
// and align once after the last one.
bool ReadBool(CacheStreamReader& reader)
{
    uint8_t value = 0;
    reader.Read(value);
    return value != 0;
}

void WriteBool(CacheStreamWriter& writer, bool value)
{
    const uint8_t byte = value ? 1 : 0;
    writer.Write(byte);
}

// T decides the width in the stream, which is why callers cast: int32_t for a count, uint8_t for a
// gradient's key count. Taking the value by copy lets them pass temporaries.
template <class T>
void WriteValue(CacheStreamWriter& writer, T value)
{
    writer.Write(value);
}

}  // namespace

uint32_t ReadScriptArrayCount(BinaryReadTransfer& transfer, size_t minimumElementSize)
{
    CacheStreamReader& reader = transfer.GetCachedReader();
    uint32_t count = 0;
    reader.Read(count);
    if (count == 0)
        return 0;
    // Widened before multiplying: with a 64-bit size_t, 0x10000000 elements of 16 bytes need
    // 0x100000000 bytes, where 32-bit arithmetic would wrap to 0 and accept the count. A minimum
    // of 0 counts as 1, so that a count is still bounded by the bytes left.
    const size_t needed = size_t(count) * (minimumElementSize > 0 ? minimumElementSize : 1);
    if (!reader.IsOutOfBounds() && needed <= reader.GetBytesLeft())
        return count;
    // Called for its effect on the stream, not for a result: this range has just failed the test
    // above. Returning 0 then keeps callers from allocating or reading elements.
    reader.ValidateRange(reader.GetPosition(), needed);
    return 0;
}

void ReadScriptString(BinaryReadTransfer& transfer, EngineString& text)
{
    CacheStreamReader& reader = transfer.GetCachedReader();
    const uint32_t length = ReadScriptArrayCount(transfer, 1);
    // The length is already checked against the bytes left, so a corrupted count cannot cause a
    // huge allocation here. The resize must come before the direct read, which fills the text's
    // own storage.
    text.resize(length);
    if (length > 0)
        reader.ReadDirect(&text[0], length);
    // Done for the empty text too, as in the write. From an aligned start, 5 characters take 4 + 5
    // bytes and 3 of padding, 12 in all.
    reader.Align();
}

void WriteScriptString(BinaryWriteTransfer& transfer, const char* text, size_t length)
{
    CacheStreamWriter& writer = transfer.GetCachedWriter();
    WriteValue(writer, int32_t(length));
    if (length > 0)
        writer.WriteDirect(text, length);
    writer.Align();
}

// The stream runs along rows while memory runs along columns. Row 1, column 2 is the seventh float
// read and goes to index 2 * 4 + 1 = 9.
void ReadMatrixRowOrder(BinaryReadTransfer& transfer, float* columnMajor)
{
    CacheStreamReader& reader = transfer.GetCachedReader();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            reader.Read(columnMajor[column * 4 + row]);
}

void WriteMatrixRowOrder(BinaryWriteTransfer& transfer, const float* columnMajor)
{
    CacheStreamWriter& writer = transfer.GetCachedWriter();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            writer.Write(columnMajor[column * 4 + row]);
}

void ReadAnimationCurve(BinaryReadTransfer& transfer, AnimationCurve& curve)
{
    CacheStreamReader& reader = transfer.GetCachedReader();
    const uint32_t count = ReadScriptArrayCount(transfer, sizeof(Keyframe));
    dynamic_array<Keyframe> keys(size_t(count), kMemTempAlloc);
    // Copies whole keys at once, so Keyframe must be laid out in memory exactly as the four floats
    // WriteAnimationCurve writes one by one. Reordering or adding a member would break this read
    // but not the write.
    if (count > 0)
        reader.ReadDirect(keys.data(), size_t(count) * sizeof(Keyframe));
    int32_t preInfinity = 0;
    int32_t postInfinity = 0;
    reader.Read(preInfinity);
    reader.Read(postInfinity);
    // Replaces the curve's keys in one go. After a rejected count the range is empty, and the
    // curve ends up without keys.
    curve.Assign(keys.begin(), keys.end());
    curve.SetPreInfinity(StoredToPublicWrapMode(preInfinity));
    curve.SetPostInfinity(StoredToPublicWrapMode(postInfinity));
}

void WriteAnimationCurve(BinaryWriteTransfer& transfer, const AnimationCurve& curve)
{
    CacheStreamWriter& writer = transfer.GetCachedWriter();
    WriteValue(writer, int32_t(curve.GetKeyCount()));
    for (const Keyframe& key : curve.GetKeys())
    {
        writer.Write(key.time);
        writer.Write(key.value);
        writer.Write(key.inSlope);
        writer.Write(key.outSlope);
    }
    WriteValue(writer, PublicToStoredWrapMode(curve.GetPreInfinity()));
    WriteValue(writer, PublicToStoredWrapMode(curve.GetPostInfinity()));
}

// Collects the fixed-size record in locals and hands it over in one call, so the gradient gets its
// keys, times and counts together. The size is 32 + 16 + 16 + 2 bytes and 2 of padding, the 68 of
// kGradientMinimumByteSize.
void ReadGradient(BinaryReadTransfer& transfer, Gradient& gradient)
{
    CacheStreamReader& reader = transfer.GetCachedReader();
    ColorRGBA32 keys[Gradient::kMaxKeys];
    uint16_t colorTimes[Gradient::kMaxKeys];
    uint16_t alphaTimes[Gradient::kMaxKeys];
    for (ColorRGBA32& key : keys)
        reader.Read(key);
    for (uint16_t& time : colorTimes)
        reader.Read(time);
    for (uint16_t& time : alphaTimes)
        reader.Read(time);
    uint8_t colorCount = 0;
    uint8_t alphaCount = 0;
    reader.Read(colorCount);
    reader.Read(alphaCount);
    reader.Align();
    gradient.SetStoredFields(keys, colorTimes, alphaTimes, colorCount, alphaCount);
}

// Writes all slots whatever the key counts are, since the reader expects a full record and learns
// only from the two counts which keys are in use.
void WriteGradient(BinaryWriteTransfer& transfer, const Gradient& gradient)
{
    CacheStreamWriter& writer = transfer.GetCachedWriter();
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        writer.Write(gradient.GetKey(i));
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        WriteValue(writer, gradient.GetColorTime(i));
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        WriteValue(writer, gradient.GetAlphaTime(i));
    WriteValue(writer, uint8_t(gradient.GetNumColorKeys()));
    WriteValue(writer, uint8_t(gradient.GetNumAlphaKeys()));
    writer.Align();
}

void ReadRectOffset(BinaryReadTransfer& transfer, RectOffset& offset)
{
    CacheStreamReader& reader = transfer.GetCachedReader();
    reader.Read(offset.m_Left);
    reader.Read(offset.m_Right);
    reader.Read(offset.m_Top);
    reader.Read(offset.m_Bottom);
}

void WriteRectOffset(BinaryWriteTransfer& transfer, const RectOffset& offset)
{
    CacheStreamWriter& writer = transfer.GetCachedWriter();
    writer.Write(offset.m_Left);
    writer.Write(offset.m_Right);
    writer.Write(offset.m_Top);
    writer.Write(offset.m_Bottom);
}

// The order of the reads is the format, and it must stay equal to WriteGUIStyle and to
// GUIStyleNode of the type tree. With an empty name and 8-byte references it takes 4 + 192 + 64 +
// 8 + 44 bytes, the 312 of kGUIStyleMinimumByteSize.
void ReadGUIStyle(BinaryReadTransfer& transfer, GUIStyle& style)
{
    CacheStreamReader& reader = transfer.GetCachedReader();
    ReadScriptString(transfer, style.m_Name);
    for (GUIStyleState& state : style.m_States)
    {
        transfer.TransferPPtrInstanceID(state.m_Background);
        reader.Read(state.m_TextColor);
    }
    for (RectOffset& offset : style.m_Offsets)
        ReadRectOffset(transfer, offset);
    transfer.TransferPPtrInstanceID(style.m_Font);
    reader.Read(style.m_FontSize);
    reader.Read(style.m_FontStyle);
    reader.Read(style.m_Alignment);
    style.m_WordWrap = ReadBool(reader);
    style.m_RichText = ReadBool(reader);
    // Closes the pair of one-byte bools: 2 bytes and 2 of padding before the next 4-byte field.
    reader.Align();
    reader.Read(style.m_TextClipping);
    reader.Read(style.m_ImagePosition);
    reader.Read(style.m_ContentOffset);
    reader.Read(style.m_FixedWidth);
    reader.Read(style.m_FixedHeight);
    style.m_StretchWidth = ReadBool(reader);
    style.m_StretchHeight = ReadBool(reader);
    reader.Align();
}

void WriteGUIStyle(BinaryWriteTransfer& transfer, const GUIStyle& style)
{
    CacheStreamWriter& writer = transfer.GetCachedWriter();
    WriteScriptString(transfer, style.m_Name.data(), style.m_Name.size());
    for (const GUIStyleState& state : style.m_States)
    {
        // The transfer takes the ID by mutable reference and the style is const, so a copy is
        // passed. The font below is handled the same way.
        int32_t background = state.m_Background;
        transfer.TransferPPtrInstanceID(background);
        writer.Write(state.m_TextColor);
    }
    for (const RectOffset& offset : style.m_Offsets)
        WriteRectOffset(transfer, offset);
    int32_t font = style.m_Font;
    transfer.TransferPPtrInstanceID(font);
    writer.Write(style.m_FontSize);
    writer.Write(style.m_FontStyle);
    writer.Write(style.m_Alignment);
    WriteBool(writer, style.m_WordWrap);
    WriteBool(writer, style.m_RichText);
    writer.Align();
    writer.Write(style.m_TextClipping);
    writer.Write(style.m_ImagePosition);
    writer.Write(style.m_ContentOffset);
    writer.Write(style.m_FixedWidth);
    writer.Write(style.m_FixedHeight);
    WriteBool(writer, style.m_StretchWidth);
    WriteBool(writer, style.m_StretchHeight);
    writer.Align();
}

// Passes the style's own fields, so a changed ID lands directly in the style. Name, colours,
// offsets and settings hold no references and are not visited.
void RemapGUIStyleReferences(PPtrRemapTransfer& transfer, GUIStyle& style)
{
    for (GUIStyleState& state : style.m_States)
        transfer.TransferPPtrInstanceID(state.m_Background);
    transfer.TransferPPtrInstanceID(style.m_Font);
}
