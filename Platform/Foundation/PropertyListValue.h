// A property-list value as the platform's objects carry them: a text, a number that keeps the
// one-character type code of the value it was made from (integers "cCiIsSlLqQ", booleans 'c',
// floats 'f', doubles 'd'), an array or a dictionary with text keys. Values copy deeply.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PropertyListValue {
public:
    enum Kind { kNone, kString, kNumber, kArray, kDictionary };
    typedef std::vector<PropertyListValue> Array;
    typedef std::map<std::string, PropertyListValue> Dictionary;

    /// The absent value (nil).
    PropertyListValue() = default;

    static PropertyListValue String(const std::string& text);
    /// `typeCode` is one of "cCiIsSlLqQ"; an unsigned code keeps the bits of `value`.
    static PropertyListValue Integer(int64_t value, char typeCode = 'q');
    static PropertyListValue Boolean(bool value);
    static PropertyListValue Float(float value);
    static PropertyListValue Double(double value);
    static PropertyListValue MakeArray(const Array& elements);
    static PropertyListValue MakeDictionary(const Dictionary& entries);

    static bool IsIntegerTypeCode(char code);
    static bool IsRealTypeCode(char code) { return code == 'f' || code == 'd'; }

    Kind kind() const { return m_Kind; }
    bool isNone() const { return m_Kind == kNone; }
    bool isString() const { return m_Kind == kString; }
    bool isNumber() const { return m_Kind == kNumber; }
    bool isArray() const { return m_Kind == kArray; }
    bool isDictionary() const { return m_Kind == kDictionary; }

    /// The number's type code; 0 for anything else.
    char objCType() const { return m_Kind == kNumber ? m_TypeCode : 0; }
    /// Number conversions as the platform makes them (0 for a value that is not a number):
    /// intValue truncates to 32 bits, floatValue rounds to single precision.
    int32_t intValue() const;
    int64_t longLongValue() const;
    float floatValue() const;
    double doubleValue() const;
    /// A number that is not zero; a text that starts (after spaces, a sign and zeros) with Y, y,
    /// T, t or a digit 1-9; false for anything else.
    bool boolValue() const;

    /// The text of a string value; empty otherwise.
    const std::string& stringValue() const;
    /// The elements of an array, or none.
    const Array& arrayValue() const;
    /// The entries of a dictionary, or none.
    const Dictionary& dictionaryValue() const;
    /// The dictionary's value for the key; the absent value when there is none.
    const PropertyListValue& objectForKey(const std::string& key) const;

    bool operator==(const PropertyListValue& other) const;
    bool operator!=(const PropertyListValue& other) const { return !(*this == other); }

private:
    Kind m_Kind = kNone;
    char m_TypeCode = 0;
    int64_t m_Integer = 0;
    double m_Real = 0.0;
    std::string m_Text;
    Array m_Array;
    Dictionary m_Dictionary;
};
