// Walking a type tree over an object's data: leaves are copied or replaced by the described
// value, arrays take their element count from the description or from the data (an element
// beyond the data's starts from the class's new element), structures walk their fields, and
// alignment follows the nodes that carry it. A structure's field may be given under a name its
// record type stored it under before.
#include "Tools/DataBuilder/FieldEncoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

/// The older names a field of a record of type `type` was stored under ("m_HumanLayerArray" for
/// the "m_LayerArray" of a "ControllerConstant"), or null.
const std::set<const char*, CompareCString>* OlderFieldNames(const std::string& type, const std::string& name)
{
    // The alias table may not exist, in which case no field has an older name. The lookup key only
    // borrows the two strings' characters, and they outlive the search.
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    if (aliases == nullptr)
        return nullptr;
    const auto found = aliases->find(std::make_pair(type.c_str(), name.c_str()));
    return found != aliases->end() ? &found->second : nullptr;
}

/// The described value of `child` of a record of type `type`: under its name, else under a name
/// the record stored it under before.
const SceneValue* FindFieldValue(const SceneValue& value, const std::string& type, const std::string& child)
{
    // The current name wins when a description gives both the current and an older one.
    if (const SceneValue* current = value.FindField(child))
        return current;
    if (const std::set<const char*, CompareCString>* older = OlderFieldNames(type, child))
        for (const char* name : *older)
            if (const SceneValue* found = value.FindField(name))
                return found;
    return nullptr;
}

// Recognises an object reference by the "PPtr<" type name and by its two fields together.
// EncodeNode must ask this first: the node has children, so it would otherwise be walked as a
// plain structure and expect m_FileID and m_PathID in the description.
bool IsReferenceNode(const TypeTree& node)
{
    return node.type.compare(0, 5, "PPtr<") == 0 && node.children.size() == 2 && node.children[0]->name == "m_FileID" &&
           node.children[1]->name == "m_PathID";
}

// Builds the dotted path used in errors, spans and name look-ups. The root's path is empty, so its
// fields get no leading dot; array indices are appended by EncodeArray, giving "m_A[2].m_B".
std::string Join(const std::string& path, const std::string& name)
{
    return path.empty() ? name : path + "." + name;
}

// Stores a number or a bool (as 1 or 0) in an integer type, or returns false with `out` untouched.
// The double serves for a first test of wholeness and range: for a uint8_t, 2.5 and 300 both fail
// here. The text then gives the exact value, since 9007199254740993 as a double is already rounded
// to 9007199254740992.
template <class T>
bool StoreInteger(const SceneValue& value, T& out)
{
    double number = value.kind == SceneValue::kBool ? (value.boolean ? 1 : 0) : value.number;
    // This range test is coarse for 64-bit types, because their maximum rounds up when it becomes
    // a double. 9223372036854775808 passes it for int64_t and is refused only by the ERANGE test
    // below.
    if (std::floor(number) != number || number < double(std::numeric_limits<T>::lowest()) ||
        number > double(std::numeric_limits<T>::max()))
        return false;
    // Exact for integers past the precision of a double, when the text is a whole integer (the
    // parser refuses leading zeros, so base 0 reads decimal and "0x" hexadecimal only).
    if (value.kind == SceneValue::kNumber && value.text.find_first_of(".eE") == std::string::npos)
    {
        char* end = nullptr;
        // strtoll and strtoull set errno on overflow but never clear it, so an older ERANGE would
        // otherwise refuse a good value.
        errno = 0;
        T exact;
        if (std::numeric_limits<T>::is_signed)
        {
            const long long read = std::strtoll(value.text.c_str(), &end, 0);
            exact = T(read);
            if (read < (long long)std::numeric_limits<T>::lowest() || read > (long long)std::numeric_limits<T>::max())
                return false;
        }
        else
        {
            // strtoull accepts a minus sign and wraps the result instead of failing, so text with
            // one must not reach it.
            if (value.text[0] == '-')
                return false;
            const unsigned long long read = std::strtoull(value.text.c_str(), &end, 0);
            exact = T(read);
            if (read > (unsigned long long)std::numeric_limits<T>::max())
                return false;
        }
        if (errno == ERANGE)
            return false;
        // The exact value counts only when the whole text was read; otherwise the double, already
        // tested for range, is stored below.
        if (end != nullptr && *end == '\0')
        {
            out = exact;
            return true;
        }
    }
    out = T(number);
    return true;
}

} // namespace

// Runs one pass over the type tree that reads m_Input and appends to `out` in step. EncodeNode
// sends each node to the reference, array or leaf encoder or walks its fields, and every value is
// read from the input even when a described one replaces it, so both positions stay matched to the
// tree. On failure `out` holds a partial result. The spans recorded here stay valid for
// FindValueAt until the next call.
bool FieldEncoder::Encode(const TypeTree& root, const SceneValue* fields, std::vector<uint8_t>& out)
{
    out.clear();
    m_Output = &out;
    m_InputPosition = 0;
    m_InputOverrun = false;
    m_Spans.clear();
    m_Line = 0;
    m_Error.clear();
    m_ErrorLine = 0;
    if (!EncodeNode(root, fields, true, ""))
        return false;
    // The walk must use up the input exactly. Bytes left over, or a read past the end, mean that
    // the tree and the data disagree, so the copied values can not be relied on.
    if (m_InputOverrun || m_InputPosition != m_Input->size())
        return Fail("", "the class's type tree does not describe its data");
    return true;
}

// Keeps only the first error and its line, so callers can pass a failure up, or fail again,
// without hiding the innermost cause. Always returns false, to be used directly in a return.
bool FieldEncoder::Fail(const std::string& path, const std::string& message)
{
    if (m_Error.empty())
    {
        m_Error = path.empty() ? message : "field '" + path + "': " + message;
        m_ErrorLine = m_Line;
    }
    return false;
}

// Picks the narrowest span that covers the offset. Spans are half open, so a value that produced
// no bytes is never found, and padding after a value belongs at most to a value around it.
const FieldEncoder::ValueSpan* FieldEncoder::FindValueAt(size_t offset) const
{
    const ValueSpan* found = nullptr;
    for (const ValueSpan& span : m_Spans)
        if (span.begin <= offset && offset < span.end && (found == nullptr || span.end - span.begin <= found->end - found->begin))
            found = &span;
    return found;
}

// Reading past the end does not stop the walk: the destination is zeroed, the position moves to
// the end and the flag makes Encode or EncodeNewElement fail afterwards. The zeros matter to
// EncodeArray, where a missing element count becomes 0 and not a random loop length.
void FieldEncoder::ReadInput(void* destination, size_t size)
{
    if (m_InputPosition + size > m_Input->size())
    {
        m_InputOverrun = true;
        std::memset(destination, 0, size);
        m_InputPosition = m_Input->size();
        return;
    }
    std::memcpy(destination, m_Input->data() + m_InputPosition, size);
    m_InputPosition += size;
}

void FieldEncoder::Write(const void* source, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    m_Output->insert(m_Output->end(), bytes, bytes + size);
}

// Rounds the input and output positions up to 4 separately, as they drift apart once an array
// changes its length. Position 5 becomes 8 and 8 stays 8. Output padding is zero, and the input
// position is held to the data's end in case the last padding is absent.
void FieldEncoder::AlignAfter(const TypeTree& node, bool fromInput)
{
    if ((node.metaFlags & kMetaAlignBytes) == 0)
        return;
    if (fromInput)
        m_InputPosition = std::min(m_Input->size(), (m_InputPosition + 3) & ~size_t(3));
    m_Output->resize((m_Output->size() + 3) & ~size_t(3), 0);
}

// Encodes one node and its padding. A null `value` keeps what the input holds; with `fromInput`
// false there is no input to read and everything not described becomes zero or an empty array. The
// order of the cases matters, since references and arrays have children too and must be taken
// before the structure case.
bool FieldEncoder::EncodeNode(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path)
{
    // A child's value changes m_Line while it is encoded, so the outer line is put back at the
    // end; errors about the next sibling then point at the enclosing value. A failure leaves the
    // line as it is, because Fail has already copied it.
    const int outerLine = m_Line;
    const size_t begin = m_Output->size();
    if (value != nullptr)
        m_Line = value->line;
    bool encoded;
    if (IsReferenceNode(node))
        encoded = EncodeReference(node, value, fromInput, path);
    else if (node.isArray)
        encoded = EncodeArray(node, value, fromInput, path);
    // A structure without fields (an object of a class that has none) is empty, not a leaf.
    else if (node.children.empty() && node.byteSize != 0)
        encoded = EncodeLeaf(node, value, fromInput, path);
    else if (value != nullptr && value->kind != SceneValue::kStruct && node.children.size() == 1 &&
             node.children[0]->isArray)
    {
        // A container ("vector", "map", "string" ...) takes its list or text straight to its array.
        if (node.type == "string" && value->kind != SceneValue::kString)
            return Fail(path, std::string("a ") + SceneValueKindName(value->kind) + " can not be stored in a string");
        // The path stays the same, so errors and name look-ups see the container's field and not
        // the array inside it.
        encoded = EncodeNode(*node.children[0], value, fromInput, path);
    }
    else
    {
        if (value != nullptr && value->kind != SceneValue::kStruct)
            return Fail(path, std::string("a ") + SceneValueKindName(value->kind) + " can not be stored in a " + node.type);
        // Every described name is checked before any child is encoded, so a misspelt field is
        // reported at its own line and not silently dropped. Older stored names count as known,
        // matching what FindFieldValue accepts.
        if (value != nullptr)
            for (const auto& field : value->GetFields())
            {
                bool known = false;
                for (const TypeTree* child : node.children)
                {
                    const std::set<const char*, CompareCString>* older = OlderFieldNames(node.type, child->name);
                    known = known || child->name == field.first || (older != nullptr && older->count(field.first.c_str()) != 0);
                }
                if (!known)
                {
                    m_Line = field.second.line;
                    return Fail(Join(path, field.first), "there is no such field");
                }
            }
        encoded = true;
        for (const TypeTree* child : node.children)
        {
            const SceneValue* childValue = value != nullptr ? FindFieldValue(*value, node.type, child->name) : nullptr;
            if (!EncodeNode(*child, childValue, fromInput, Join(path, child->name)))
            {
                encoded = false;
                break;
            }
        }
    }
    if (!encoded)
        return false;
    // Recorded before the node's own alignment, so the span covers the value without its trailing
    // padding. Children have restored m_Line by now, so it is this value's line.
    if (value != nullptr)
        m_Spans.push_back(ValueSpan{begin, m_Output->size(), path, m_Line, IsReferenceNode(node)});
    m_Line = outerLine;
    AlignAfter(node, fromInput);
    return true;
}

// Copies or replaces the instance ID of a reference. The old words are read even when they are
// replaced, to move the input on by 8 bytes. A described null stores 0; a described object goes
// through the resolver, whose error text, not its result, decides on failure.
bool FieldEncoder::EncodeReference(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path)
{
    int32_t words[2] = {0, 0};
    if (fromInput)
        ReadInput(words, sizeof(words));
    if (value != nullptr)
    {
        if (value->kind == SceneValue::kNull)
            words[0] = 0;
        else if (value->kind == SceneValue::kReference)
        {
            std::string error;
            words[0] = m_Resolver(value->text, value->referencePathID, node.type, error);
            if (!error.empty())
                return Fail(path, error);
        }
        else
            return Fail(path, std::string("a ") + SceneValueKindName(value->kind) + " can not be stored in a " + node.type);
    }
    // In memory a reference is its instance ID followed by an unused word.
    words[1] = 0;
    Write(words, sizeof(words));
    return true;
}

// Writes the new element count and then the elements, merging the described list with the input by
// index. With 2 input elements and 3 described ones, elements 0 and 1 keep their undescribed
// fields and element 2 starts as a new element. With 3 input elements and 1 described, element 0
// is merged and the other two are skipped.
bool FieldEncoder::EncodeArray(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path)
{
    // children: "size", then "data", the layout of one element.
    if (node.children.size() != 2)
        return Fail(path, "the array " + node.type + " has no element layout");
    const TypeTree& element = *node.children[1];
    int32_t inputCount = 0;
    if (fromInput)
        ReadInput(&inputCount, sizeof(inputCount));
    // Checked before the count is written or used as a loop bound. Without input the count stays
    // 0, so an undescribed array comes out empty.
    if (inputCount < 0)
        return Fail(path, "the data holds a negative element count");

    if (value == nullptr)
    {
        Write(&inputCount, sizeof(inputCount));
        for (int32_t i = 0; i < inputCount; ++i)
            if (!EncodeNode(element, nullptr, fromInput, path + "[" + std::to_string(i) + "]"))
                return false;
        return true;
    }
    if (value->kind == SceneValue::kString)
    {
        // Text is written as raw bytes, so the element must be a single byte without fields. "abc"
        // gives the count 3 and three bytes, with no terminator; any padding comes from
        // AlignAfter.
        if (!element.children.empty() || element.byteSize != 1)
            return Fail(path, "a string can only be stored in an array of bytes");
        const int32_t count = int32_t(value->text.size());
        Write(&count, sizeof(count));
        Write(value->text.data(), value->text.size());
    }
    else if (value->kind == SceneValue::kList)
    {
        const SceneValue::List& items = value->Items();
        const int32_t count = int32_t(items.size());
        Write(&count, sizeof(count));
        for (int32_t i = 0; i < count; ++i)
        {
            const std::string elementPath = path + "[" + std::to_string(i) + "]";
            const bool encoded = fromInput && i < inputCount
                                     ? EncodeNode(element, &items[size_t(i)], true, elementPath)
                                     : EncodeNewElement(element, &items[size_t(i)], elementPath);
            if (!encoded)
                return false;
        }
        // The input's elements beyond the new list are consumed without output.
        for (int32_t i = count; i < inputCount; ++i)
            if (!SkipNode(element, path))
                return false;
        return true;
    }
    else
        return Fail(path, std::string("a ") + SceneValueKindName(value->kind) + " can not be stored in an array");
    // After a string, all the old elements still have to be consumed, or the next field would be
    // read from the middle of them.
    for (int32_t i = 0; i < inputCount; ++i)
        if (!SkipNode(element, path))
            return false;
    return true;
}

// Encodes an element the input does not have. When the class supplies default bytes, they stand in
// as the input for this element, so fields left out of the description get the class's defaults;
// otherwise they are zero.
bool FieldEncoder::EncodeNewElement(const TypeTree& element, const SceneValue* value, const std::string& path)
{
    std::vector<uint8_t> defaults;
    if (!m_ElementDefaults || !m_ElementDefaults(element, path, defaults))
        return EncodeNode(element, value, false, path);
    // The outer input state is kept on the stack, which lets elements with arrays inside nest this
    // swap. It must be restored on failure too, since `defaults` dies with this call.
    const std::vector<uint8_t>* input = m_Input;
    const size_t position = m_InputPosition;
    const bool overrun = m_InputOverrun;
    m_Input = &defaults;
    m_InputPosition = 0;
    m_InputOverrun = false;
    bool encoded = EncodeNode(element, value, true, path);
    // The defaults must be used up exactly, by the same rule Encode applies to the whole object.
    if (encoded && (m_InputOverrun || m_InputPosition != defaults.size()))
        encoded = Fail(path, "the class's new element does not match the element's type tree");
    m_Input = input;
    m_InputPosition = position;
    m_InputOverrun = overrun;
    return encoded;
}

// Runs the normal encoder into a throwaway buffer, so that nested arrays and input alignment are
// stepped over just as when copying. The null value means no span is recorded with an offset of
// the wrong buffer.
bool FieldEncoder::SkipNode(const TypeTree& node, const std::string& path)
{
    std::vector<uint8_t> discarded;
    std::vector<uint8_t>* output = m_Output;
    m_Output = &discarded;
    const bool skipped = EncodeNode(node, nullptr, true, path);
    m_Output = output;
    return skipped;
}

// Encodes a plain value of 1 to 8 bytes. The input's bytes are loaded first and written back
// unless a described value overwrites them.
bool FieldEncoder::EncodeLeaf(const TypeTree& node, const SceneValue* value, bool fromInput, const std::string& path)
{
    if (node.byteSize <= 0 || node.byteSize > 8)
        return Fail(path, "the field " + node.type + " has no fixed size");
    uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const size_t size = size_t(node.byteSize);
    if (fromInput)
        ReadInput(bytes, size);
    // Declared outside the block because `value` may point to it until the bytes are stored.
    SceneValue named;
    if (value != nullptr && value->kind == SceneValue::kString && m_NameResolver)
    {
        int64_t number = 0;
        std::string error;
        if (m_NameResolver(path, value->text, number, error))
        {
            named.kind = SceneValue::kNumber;
            // StoreInteger reads the text, not just the number: with empty text strtoll would stop
            // at once and 0 would be stored.
            named.text = std::to_string(number);
            named.number = double(number);
            named.line = value->line;
            value = &named;
        }
        else if (!error.empty())
            return Fail(path, error);
    }
    if (value != nullptr)
    {
        if (value->kind != SceneValue::kNumber && value->kind != SceneValue::kBool)
            return Fail(path, std::string("a ") + SceneValueKindName(value->kind) + " can not be stored in a " + node.type);
        const std::string& type = node.type;
        bool stored = true;
        if (type == "float" && size == 4)
        {
            const float number = float(value->kind == SceneValue::kBool ? value->boolean : value->number);
            std::memcpy(bytes, &number, 4);
        }
        else if (type == "double" && size == 8)
        {
            const double number = value->kind == SceneValue::kBool ? value->boolean : value->number;
            std::memcpy(bytes, &number, 8);
        }
// Both type name and size must match, so a known name with another size ends in the "can not be
// set from text" error and never in a copy of the wrong width.
#define ORVEL_STORE_INTEGER(Name, Type)                               \
    else if (type == Name && size == sizeof(Type))                    \
    {                                                                 \
        Type number = 0;                                              \
        stored = StoreInteger(*value, number);                        \
        std::memcpy(bytes, &number, sizeof(Type));                    \
    }
        ORVEL_STORE_INTEGER("int", int32_t)
        ORVEL_STORE_INTEGER("unsigned int", uint32_t)
        ORVEL_STORE_INTEGER("bool", uint8_t)
        ORVEL_STORE_INTEGER("char", int8_t)
        ORVEL_STORE_INTEGER("UInt8", uint8_t)
        ORVEL_STORE_INTEGER("SInt8", int8_t)
        ORVEL_STORE_INTEGER("SInt16", int16_t)
        ORVEL_STORE_INTEGER("UInt16", uint16_t)
        ORVEL_STORE_INTEGER("SInt64", int64_t)
        ORVEL_STORE_INTEGER("UInt64", uint64_t)
#undef ORVEL_STORE_INTEGER
        else
            return Fail(path, "the field type " + type + " can not be set from text");
        if (!stored)
            return Fail(path, "the value does not fit in a " + type);
        // A bool is stored through uint8_t, which lets 2 to 255 pass StoreInteger; they are
        // refused here.
        if (type == "bool" && bytes[0] > 1)
            return Fail(path, "a bool takes true, false, 0 or 1");
    }
    Write(bytes, size);
    return true;
}
