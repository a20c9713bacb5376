// The type-tree converters of script fields: the nodes each field kind adds, single and as an
// array or list, following the same layouts as the binary read and write.
#include <cstdio>
#include <string>

#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"

namespace {

constexpr uint32_t kLayerMaskBitsFlags = 0x400001;

// The context carries the transfer as an untyped pointer. The cast holds only for commands built
// for kScriptFieldTypeTreeKey, so these converters must not end up in a list of another transfer
// kind.
TypeTreeTransfer& TreeOf(const ScriptFieldContext& context)
{
    return context.GetTransfer<TypeTreeTransfer>();
}

// Acts on the node that is open at the moment, so it belongs between BeginNode and EndNode.
// Without an active node the size is dropped.
void SetActiveSize(TypeTreeTransfer& transfer, int32_t size)
{
    if (TypeTree* node = transfer.GetActiveNode())
        node->byteSize = size;
}

// A node without children, whose size is given by the caller rather than worked out. The address
// stays null for nodes inside a larger value; only the node of the field itself gets one.
void Leaf(TypeTreeTransfer& transfer, const char* name, const char* type, int32_t size, uint32_t flags,
          const void* address = nullptr)
{
    transfer.BeginNode(name, type, address, flags);
    SetActiveSize(transfer, size);
    transfer.EndNode();
}

// Adds one 4-byte float per name. The order of the names is the order of the floats in the stream,
// and `names` must hold at least `count` entries.
void FloatLeaves(TypeTreeTransfer& transfer, const char* const* names, int count, uint32_t flags = kMetaNone)
{
    for (int i = 0; i < count; ++i)
        Leaf(transfer, names[i], "float", 4, flags);
}

/// Opens the "Array" node with its "size" child.
void BeginArray(TypeTreeTransfer& transfer, uint32_t flags)
{
    transfer.BeginArray("Array", "Array", nullptr, flags);
}

// Describes what WriteScriptString writes: the count as the array's size, the characters as single
// bytes, then the align. The align comes after the array is closed because it follows the last
// character, not each one.
void StringContent(TypeTreeTransfer& transfer)
{
    BeginArray(transfer, kMetaFileIdentity);
    Leaf(transfer, "data", "char", 1, kMetaNone);
    transfer.EndArray();
    transfer.Align();
}

void StringNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address)
{
    transfer.BeginNode(name, "string", address, flags);
    StringContent(transfer);
    transfer.EndNode();
}

// Shared by the types made only of floats. `flags` go to the outer node and `leafFlags` to each
// float, so the two can differ as they do for colours. The version must be set while the node is
// open, and 1 is taken as the default that needs no call.
void FloatStruct(TypeTreeTransfer& transfer, const char* name, const char* type, uint32_t flags,
                 const char* const* names, int count, const void* address, int version = 1,
                 uint32_t leafFlags = kMetaNone)
{
    transfer.BeginNode(name, type, address, flags);
    if (version != 1)
        transfer.SetVersion(version);
    FloatLeaves(transfer, names, count, leafFlags);
    transfer.EndNode();
}

const char* const kXY[] = {"x", "y"};
const char* const kXYZ[] = {"x", "y", "z"};
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRect[] = {"x", "y", "width", "height"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
// Row first, then column, matching WriteMatrixRowOrder: the second float is e01, which lies at
// index 4 of the column-major matrix.
const char* const kMatrix[] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
// Same order as WriteAnimationCurve writes a key.
const char* const kKeyframe[] = {"time", "value", "inSlope", "outSlope"};
const char* const kRectOffset[] = {"m_Left", "m_Right", "m_Top", "m_Bottom"};

// Four floats, 16 bytes. The version argument is the default and is spelled out only to reach the
// leaf flags after it.
void ColorRGBANode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address = nullptr)
{
    FloatStruct(transfer, name, "ColorRGBA", flags | kMetaValueTypeNode, kRGBA, 4, address, 1, kMetaFileIdentity);
}

// Shares the type name "ColorRGBA" with the float colour but packs the channels into one 4-byte
// leaf. Version 2 is what tells the two layouts apart, so it must not be dropped.
void ColorRGBA32Node(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address = nullptr)
{
    transfer.BeginNode(name, "ColorRGBA", address, flags);
    transfer.SetVersion(2);
    Leaf(transfer, "rgba", "unsigned int", 4, kMetaFileIdentity);
    transfer.EndNode();
}

void Vector3fNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address = nullptr)
{
    FloatStruct(transfer, name, "Vector3f", flags | kMetaValueTypeNode, kXYZ, 3, address);
}

// Two vectors of 12 bytes, centre then extent, 24 bytes in all. The extent is a vector of its own,
// not a second corner.
void AABBNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address)
{
    transfer.BeginNode(name, "AABB", address, flags);
    Vector3fNode(transfer, "m_Center", kMetaNone);
    Vector3fNode(transfer, "m_Extent", kMetaNone);
    transfer.EndNode();
}

void BitFieldNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address)
{
    transfer.BeginNode(name, "BitField", address, flags);
    transfer.SetVersion(2);
    Leaf(transfer, "m_Bits", "unsigned int", 4, kLayerMaskBitsFlags);
    transfer.EndNode();
}

void PPtrNode(TypeTreeTransfer& transfer, const char* name, const std::string& type, uint32_t flags,
              const void* address = nullptr)
{
    transfer.BeginNode(name, type.c_str(), address, flags);
    // A local zero stands in for the reference, since the tree needs the shape and not the object.
    // The call is made while the node is open, so that whatever the transfer adds goes below it.
    int32_t instanceID = 0;
    transfer.TransferPPtrInstanceID(instanceID);
    transfer.EndNode();
}

// The "$" marks a script class: a class Enemy gives "PPtr<$Enemy>", while engine types are written
// without it, as in "PPtr<Texture2D>". A missing class name gives "PPtr<$>".
std::string ScriptPPtrType(const char* className)
{
    return std::string("PPtr<$") + (className != nullptr ? className : "") + ">";
}

// The keys sit two levels down, in a "vector" node and its Array, followed by the two wrap modes.
// Only one "data" node describes all keys, so the tree is the same for an empty curve and a long
// one.
void AnimationCurveNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address)
{
    transfer.BeginNode(name, "AnimationCurve", address, flags);
    transfer.SetVersion(2);
    transfer.BeginNode("m_Curve", "vector", nullptr, kMetaFileIdentity);
    BeginArray(transfer, kMetaNone);
    FloatStruct(transfer, "data", "Keyframe", kMetaNone, kKeyframe, 4, nullptr);
    transfer.EndArray();
    transfer.EndNode();
    Leaf(transfer, "m_PreInfinity", "int", 4, kMetaFileIdentity);
    Leaf(transfer, "m_PostInfinity", "int", 4, kMetaFileIdentity);
    transfer.EndNode();
}

void GradientNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address)
{
    transfer.BeginNode(name, "GradientNEW", address, flags);
    // Reused for every leaf, so BeginNode must not hold on to the pointer it gets. The longest
    // name, such as "ctime7", takes 7 bytes with its terminator.
    char leafName[16];
    // The 8 here and below has to agree with Gradient::kMaxKeys, which the binary read and write
    // loop over. If they differed, the tree would describe another size than the stream has.
    for (int i = 0; i < 8; ++i)
    {
        std::snprintf(leafName, sizeof(leafName), "key%d", i);
        ColorRGBA32Node(transfer, leafName, kMetaFileIdentity);
    }
    // All colour times come before the first alpha time; the two are not interleaved per key.
    for (const char* prefix : {"ctime", "atime"})
    {
        for (int i = 0; i < 8; ++i)
        {
            std::snprintf(leafName, sizeof(leafName), "%s%d", prefix, i);
            Leaf(transfer, leafName, "UInt16", 2, kMetaFileIdentity);
        }
    }
    Leaf(transfer, "m_NumColorKeys", "UInt8", 1, kMetaFileIdentity);
    Leaf(transfer, "m_NumAlphaKeys", "UInt8", 1, kMetaFileIdentity);
    transfer.Align();
    transfer.EndNode();
}

void RectOffsetContent(TypeTreeTransfer& transfer)
{
    for (const char* leafName : kRectOffset)
        Leaf(transfer, leafName, "int", 4, kMetaNone);
}

void RectOffsetNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address = nullptr)
{
    transfer.BeginNode(name, "RectOffset", address, flags);
    RectOffsetContent(transfer);
    transfer.EndNode();
}

// Follows ReadGUIStyle field by field. The lists of state and offset names stand for the elements
// of m_States and m_Offsets in array order, so a change to either array or to the read order needs
// the same change here.
void GUIStyleNode(TypeTreeTransfer& transfer, const char* name, uint32_t flags, const void* address)
{
    transfer.BeginNode(name, "GUIStyle", address, flags);
    StringNode(transfer, "m_Name", kMetaNone, nullptr);
    // StringNode has already aligned its content. The stream has a single align after the name,
    // and aligning an aligned position adds no bytes.
    transfer.Align();
    for (const char* state : {"m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover",
                              "m_OnActive", "m_OnFocused"})
    {
        transfer.BeginNode(state, "GUIStyleState", nullptr, kMetaNone);
        PPtrNode(transfer, "m_Background", "PPtr<Texture2D>", kMetaNone);
        ColorRGBANode(transfer, "m_TextColor", kMetaNone);
        transfer.EndNode();
    }
    for (const char* offset : {"m_Border", "m_Margin", "m_Padding", "m_Overflow"})
        RectOffsetNode(transfer, offset, kMetaNone);
    PPtrNode(transfer, "m_Font", "PPtr<Font>", kMetaNone);
    for (const char* setting : {"m_FontSize", "m_FontStyle", "m_Alignment"})
        Leaf(transfer, setting, "int", 4, kMetaNone);
    Leaf(transfer, "m_WordWrap", "bool", 1, kMetaNone);
    Leaf(transfer, "m_RichText", "bool", 1, kMetaNone);
    // One align for both bools, as in the binary layout. An align after each would describe 8
    // bytes instead of 4.
    transfer.Align();
    Leaf(transfer, "m_TextClipping", "int", 4, kMetaNone);
    Leaf(transfer, "m_ImagePosition", "int", 4, kMetaNone);
    FloatStruct(transfer, "m_ContentOffset", "Vector2f", kMetaValueTypeNode, kXY, 2, nullptr);
    Leaf(transfer, "m_FixedWidth", "float", 4, kMetaNone);
    Leaf(transfer, "m_FixedHeight", "float", 4, kMetaNone);
    Leaf(transfer, "m_StretchWidth", "bool", 1, kMetaNone);
    Leaf(transfer, "m_StretchHeight", "bool", 1, kMetaNone);
    transfer.Align();
    transfer.EndNode();
}

/// The node of one value of a role (not an array), named `name` with `flags`.
void ValueNode(TypeTreeTransfer& transfer, ScriptFieldRole role, const char* name, uint32_t flags,
               const void* address, const char* className)
{
    switch (role)
    {
    case kScriptFieldRoleByte:
    // A script bool is described as a UInt8, like a byte. The align is left to the callers because
    // it depends on the use: after the value for a single field, but only after the last element
    // for an array.
    case kScriptFieldRoleBool: Leaf(transfer, name, "UInt8", 1, flags, address); break;
    case kScriptFieldRoleInt: Leaf(transfer, name, "int", 4, flags, address); break;
    case kScriptFieldRoleFloat: Leaf(transfer, name, "float", 4, flags, address); break;
    case kScriptFieldRoleDouble: Leaf(transfer, name, "double", 8, flags, address); break;
    case kScriptFieldRoleString: StringNode(transfer, name, flags, address); break;
    case kScriptFieldRoleVector2:
        FloatStruct(transfer, name, "Vector2f", flags | kMetaValueTypeNode, kXY, 2, address);
        break;
    case kScriptFieldRoleVector3: Vector3fNode(transfer, name, flags, address); break;
    case kScriptFieldRoleVector4:
        FloatStruct(transfer, name, "Vector4f", flags | kMetaValueTypeNode, kXYZW, 4, address);
        break;
    // The one float struct here with a version other than 1.
    case kScriptFieldRoleRect: FloatStruct(transfer, name, "Rectf", flags, kRect, 4, address, 2); break;
    case kScriptFieldRoleQuaternion:
        FloatStruct(transfer, name, "Quaternionf", flags | kMetaValueTypeNode, kXYZW, 4, address);
        break;
    case kScriptFieldRoleMatrix4x4: FloatStruct(transfer, name, "Matrix4x4f", flags, kMatrix, 16, address); break;
    case kScriptFieldRoleBounds: AABBNode(transfer, name, flags, address); break;
    case kScriptFieldRoleColor: ColorRGBANode(transfer, name, flags, address); break;
    case kScriptFieldRoleColor32: ColorRGBA32Node(transfer, name, flags, address); break;
    case kScriptFieldRoleLayerMask: BitFieldNode(transfer, name, flags, address); break;
    case kScriptFieldRoleAnimationCurve: AnimationCurveNode(transfer, name, flags, address); break;
    case kScriptFieldRoleGradient: GradientNode(transfer, name, flags, address); break;
    case kScriptFieldRoleRectOffset: RectOffsetNode(transfer, name, flags, address); break;
    case kScriptFieldRoleGUIStyle: GUIStyleNode(transfer, name, flags, address); break;
    case kScriptFieldRoleObjectReference: PPtrNode(transfer, name, ScriptPPtrType(className), flags, address); break;
    // Adds no node. A nested class needs the command cursor to reach its fields, which this
    // function does not have, so it has converters of its own.
    case kScriptFieldRoleNestedClass:
    case kScriptFieldRoleCount: break;
    }
}

// The role is a template argument so that each role yields a plain function that fits the
// converter tables. Name, flags and type name come from the command, the address from the command
// and the instance.
template <ScriptFieldRole Role>
void FieldConverter(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    ValueNode(transfer, Role, command.name, command.metaFlags, GetScriptFieldAddress(command, context),
              command.typeName);
    // A single byte or bool is padded to the next field. The other roles take multiples of 4 bytes
    // or align themselves.
    if (Role == kScriptFieldRoleByte || Role == kScriptFieldRoleBool)
        transfer.Align();
}

void NestedClassConverter(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    // The nested class's commands follow in the same list, so they are taken off the shared cursor
    // before anything else. With the commands A, N, x, y, B and a nestedCount of 2 on N, x and y
    // go below N's node and the parent continues with B. Left on the cursor, x and y would be run
    // as fields of the parent.
    ScriptFieldCommandCursor nestedCommands = TakeScriptFieldCommands(*context.cursor, command.nestedCount);
    transfer.BeginNode(command.name, command.typeName ? command.typeName : "", GetScriptFieldAddress(command, context),
                       command.metaFlags);
    ScriptFieldContext nested = MakeNestedScriptFieldContext(command, context);
    // Run while the node is open, which makes the fields its children. A nested class inside this
    // one takes its own commands from `nestedCommands` in the same way.
    ExecuteScriptFieldCommands(nestedCommands, context.transfer, nested);
    transfer.EndNode();
}

/// A "vector" field node holding one Array whose "data" describes an element.
template <ScriptFieldRole Role>
void ArrayElementConverter(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    transfer.BeginNode(command.name, "vector", GetScriptFieldAddress(command, context), command.metaFlags);
    BeginArray(transfer, kMetaNone);
    // Added once, whatever the array holds, with no address because it describes no particular
    // element. The type name is the element's, not that of the array or list.
    ValueNode(transfer, Role, "data", kMetaNone, nullptr, command.elementTypeName);
    transfer.EndArray();
    // Bytes and bools are packed, so the padding comes once, after the array. Five bools take 4 +
    // 5 bytes and 3 of padding.
    if (Role == kScriptFieldRoleByte || Role == kScriptFieldRoleBool)
        transfer.Align();
    transfer.EndNode();
}

/// A field node of the element class's name; "data" is "Generic Mono" with the element class's
/// nodes from its commands run without an element object.
void NestedClassArrayElementConverter(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    TypeTreeTransfer& transfer = TreeOf(context);
    // Taken even though no element is visited, because the parent's cursor must move past the
    // element class's commands in any case.
    ScriptFieldCommandCursor nestedCommands = TakeScriptFieldCommands(*context.cursor, command.nestedCount);
    transfer.BeginNode(command.name, command.elementTypeName ? command.elementTypeName : "",
                       GetScriptFieldAddress(command, context), command.metaFlags);
    BeginArray(transfer, kMetaNone);
    transfer.BeginNode("data", "Generic Mono", nullptr, kMetaNone);
    ScriptFieldContext empty;
    // Elements that are not structs are marked as boxed objects and get no class here. For structs
    // the context carries the element class instead.
    empty.boxed = command.elementElementType != kScriptingTypeValueType;
    empty.klass = empty.boxed ? nullptr : command.elementClass;
    ExecuteScriptFieldCommands(nestedCommands, context.transfer, empty);
    transfer.EndNode();
    transfer.EndArray();
    transfer.EndNode();
}

// The element converter describes the whole field, so it is called once and there is no loop over
// elements. A command without an element converter adds nothing.
void ArrayWrapper(const ScriptFieldCommand& command, ScriptFieldContext& context)
{
    if (command.elementConverter != nullptr)
        command.elementConverter(command, context);
}

// The entries must stand in the order of ScriptFieldRole, since the role is the index. Swapping
// two would still compile and describe fields with the wrong type; leaving out the last would
// leave a null converter. A new role before kScriptFieldRoleNestedClass needs an entry here and a
// case in ValueNode.
#define ORVEL_ROLE_TABLE(Converter)                                                                          \
    {                                                                                                        \
        Converter<kScriptFieldRoleByte>, Converter<kScriptFieldRoleBool>, Converter<kScriptFieldRoleInt>,    \
            Converter<kScriptFieldRoleFloat>, Converter<kScriptFieldRoleDouble>,                             \
            Converter<kScriptFieldRoleString>, Converter<kScriptFieldRoleVector2>,                           \
            Converter<kScriptFieldRoleVector3>, Converter<kScriptFieldRoleVector4>,                          \
            Converter<kScriptFieldRoleRect>, Converter<kScriptFieldRoleQuaternion>,                          \
            Converter<kScriptFieldRoleMatrix4x4>, Converter<kScriptFieldRoleBounds>,                         \
            Converter<kScriptFieldRoleColor>, Converter<kScriptFieldRoleColor32>,                            \
            Converter<kScriptFieldRoleLayerMask>, Converter<kScriptFieldRoleAnimationCurve>,                 \
            Converter<kScriptFieldRoleGradient>, Converter<kScriptFieldRoleRectOffset>,                      \
            Converter<kScriptFieldRoleGUIStyle>, Converter<kScriptFieldRoleObjectReference>                  \
    }

const ScriptFieldConverter kFieldConverters[kScriptFieldRoleNestedClass] = ORVEL_ROLE_TABLE(FieldConverter);
const ScriptFieldConverter kElementConverters[kScriptFieldRoleNestedClass] = ORVEL_ROLE_TABLE(ArrayElementConverter);

#undef ORVEL_ROLE_TABLE

}

// The nested class is tested first because it lies just past the end of the table. A role outside
// the table, including a negative one, gives null, so callers have to check the result.
ScriptFieldConverter GetScriptFieldTypeTreeConverter(ScriptFieldRole role)
{
    if (role == kScriptFieldRoleNestedClass)
        return NestedClassConverter;
    return role >= 0 && role < kScriptFieldRoleNestedClass ? kFieldConverters[role] : nullptr;
}

// Same lookup for arrays and lists. The functions it returns open the field's own node and its
// Array, so they stand for the whole field despite their name.
ScriptFieldConverter GetScriptArrayElementTypeTreeConverter(ScriptFieldRole role)
{
    if (role == kScriptFieldRoleNestedClass)
        return NestedClassArrayElementConverter;
    return role >= 0 && role < kScriptFieldRoleNestedClass ? kElementConverters[role] : nullptr;
}

// One wrapper serves all roles, since the choice by role is already made in the command's element
// converter.
ScriptFieldConverter GetScriptArrayTypeTreeWrapper()
{
    return ArrayWrapper;
}

// Gives code outside this file the same string node that string fields get, so both describe one
// layout.
void TransferScriptStringTypeTree(TypeTreeTransfer& transfer, const char* name, uint32_t metaFlags,
                                  const void* address)
{
    StringNode(transfer, name, metaFlags, address);
}
