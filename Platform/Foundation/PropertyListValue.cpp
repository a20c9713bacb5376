// Numbers hold an integer or a real according to their type code; the other accessor converts.
#include "Platform/Foundation/PropertyListValue.h"

#include <cstring>

namespace {
// Answers for the wrong kind, made on first use so that no static constructor order matters.
const PropertyListValue::Array& NoElements()
{
    // Never deleted, so a reference handed out earlier stays valid even while other statics are
    // being destroyed at exit.
    static const PropertyListValue::Array* s_Elements = new PropertyListValue::Array();
    return *s_Elements;
}

const PropertyListValue::Dictionary& NoEntries()
{
    static const PropertyListValue::Dictionary* s_Entries = new PropertyListValue::Dictionary();
    return *s_Entries;
}

const std::string& NoText()
{
    static const std::string* s_Text = new std::string();
    return *s_Text;
}

const PropertyListValue& Absent()
{
    static const PropertyListValue* s_Absent = new PropertyListValue();
    return *s_Absent;
}
}

PropertyListValue PropertyListValue::String(const std::string& text)
{
    PropertyListValue value;
    value.m_Kind = kString;
    value.m_Text = text;
    return value;
}

// strchr also matches the terminating null of its list, so code 0 has to be refused by a test of
// its own.
bool PropertyListValue::IsIntegerTypeCode(char code)
{
    return code != '\0' && std::strchr("cCiIsSlLqQ", code) != nullptr;
}

// A code outside the integer set becomes 'q'. The code is only a label here: Integer(300, 'c')
// stores 300 whole and longLongValue gives 300 back.
PropertyListValue PropertyListValue::Integer(int64_t integer, char typeCode)
{
    PropertyListValue value;
    value.m_Kind = kNumber;
    value.m_TypeCode = IsIntegerTypeCode(typeCode) ? typeCode : 'q';
    value.m_Integer = integer;
    return value;
}

// Shares code 'c' with signed characters, so Boolean(true) equals Integer(1, 'c') but not
// Integer(1, 'q').
PropertyListValue PropertyListValue::Boolean(bool flag)
{
    return Integer(flag ? 1 : 0, 'c');
}

PropertyListValue PropertyListValue::Float(float real)
{
    PropertyListValue value;
    value.m_Kind = kNumber;
    value.m_TypeCode = 'f';
    // Widening a float to double is exact, so floatValue later returns the same number.
    value.m_Real = real;
    return value;
}

PropertyListValue PropertyListValue::Double(double real)
{
    PropertyListValue value;
    value.m_Kind = kNumber;
    value.m_TypeCode = 'd';
    value.m_Real = real;
    return value;
}

PropertyListValue PropertyListValue::MakeArray(const Array& elements)
{
    PropertyListValue value;
    value.m_Kind = kArray;
    value.m_Array = elements;
    return value;
}

PropertyListValue PropertyListValue::MakeDictionary(const Dictionary& entries)
{
    PropertyListValue value;
    value.m_Kind = kDictionary;
    value.m_Dictionary = entries;
    return value;
}

// Converts to 64 bits first and then drops the upper half: 4294967301 gives 5, and a real of 1e19
// saturates to INT64_MAX and so gives -1.
int32_t PropertyListValue::intValue() const
{
    return static_cast<int32_t>(longLongValue());
}

int64_t PropertyListValue::longLongValue() const
{
    if (m_Kind != kNumber)
        return 0;
    if (!IsRealTypeCode(m_TypeCode))
        return m_Integer;
    // Out-of-range reals saturate instead of being undefined.
    if (!(m_Real == m_Real))
        return 0;
    // The bound is 2^63, one more than INT64_MAX. Past both tests the cast only sees values that
    // fit, and it drops the fraction: -2.9 gives -2.
    if (m_Real >= 9.2233720368547758e18)
        return INT64_MAX;
    if (m_Real <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(m_Real);
}

bool PropertyListValue::boolValue() const
{
    if (m_Kind == kNumber)
        return IsRealTypeCode(m_TypeCode) ? m_Real != 0.0 : m_Integer != 0;
    if (m_Kind != kString)
        return false;
    // Skips blanks, one sign and leading zeros, then judges a single character: " -007" stops at 7
    // and is true, "0.5" stops at the point and "000" runs off the end, so both are false.
    size_t i = 0;
    while (i < m_Text.size() && (m_Text[i] == ' ' || m_Text[i] == '\t'))
        ++i;
    if (i < m_Text.size() && (m_Text[i] == '+' || m_Text[i] == '-'))
        ++i;
    while (i < m_Text.size() && m_Text[i] == '0')
        ++i;
    return i < m_Text.size() && std::strchr("YyTt123456789", m_Text[i]) != nullptr;
}

float PropertyListValue::floatValue() const
{
    return static_cast<float>(doubleValue());
}

double PropertyListValue::doubleValue() const
{
    if (m_Kind != kNumber)
        return 0.0;
    if (IsRealTypeCode(m_TypeCode))
        return m_Real;
    // These codes hold unsigned bits in a signed field, so they are reinterpreted before widening:
    // a stored -1 under 'Q' becomes about 1.8e19 instead of -1.0.
    if (m_TypeCode == 'Q' || m_TypeCode == 'L')
        return static_cast<double>(static_cast<uint64_t>(m_Integer));
    return static_cast<double>(m_Integer);
}

// Returns a reference into this value, or to the shared empty text for another kind; the former
// lasts only as long as this value is neither changed nor destroyed.
const std::string& PropertyListValue::stringValue() const
{
    return m_Kind == kString ? m_Text : NoText();
}

const PropertyListValue::Array& PropertyListValue::arrayValue() const
{
    return m_Kind == kArray ? m_Array : NoElements();
}

const PropertyListValue::Dictionary& PropertyListValue::dictionaryValue() const
{
    return m_Kind == kDictionary ? m_Dictionary : NoEntries();
}

// Looks up without inserting. A miss yields a value of kind kNone, whose own objectForKey misses
// too, so nested lookups can be chained without checks between them.
const PropertyListValue& PropertyListValue::objectForKey(const std::string& key) const
{
    if (m_Kind != kDictionary)
        return Absent();
    Dictionary::const_iterator found = m_Dictionary.find(key);
    return found != m_Dictionary.end() ? found->second : Absent();
}

bool PropertyListValue::operator==(const PropertyListValue& other) const
{
    if (m_Kind != other.m_Kind)
        return false;
    switch (m_Kind) {
    case kNone:
        return true;
    case kString:
        return m_Text == other.m_Text;
    case kNumber:
        // The type code counts as part of the number: Integer(1, 'i') differs from Integer(1, 'q')
        // and from Double(1.0). A NaN is unequal even to itself.
        return m_TypeCode == other.m_TypeCode &&
               (IsRealTypeCode(m_TypeCode) ? m_Real == other.m_Real : m_Integer == other.m_Integer);
    case kArray:
        // Compares sizes and then elements through this same operator, so nested arrays and
        // dictionaries are compared to their full depth.
        return m_Array == other.m_Array;
    case kDictionary:
        return m_Dictionary == other.m_Dictionary;
    }
    return false;
}
