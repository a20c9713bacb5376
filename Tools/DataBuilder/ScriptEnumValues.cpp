// Walking a field path through the script class's fields and reading an enum constant.
#include "Tools/DataBuilder/ScriptEnumValues.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandBuilder.h"

namespace {

// Asks the most derived class first and then each parent, so a field that hides a base field of
// the same name wins.
MonoClassField* FindField(MonoClass* klass, const std::string& name)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
        if (MonoClassField* field = mono_class_get_field_from_name(klass, name.c_str()))
            return field;
    return nullptr;
}

// The class the path's last field (or element) holds; null when a part does not lead anywhere.
MonoClass* ClassAtPath(MonoClass* klass, const std::string& path)
{
    // For "answers[1].kind" the first round takes "answers[1]" and moves to the list's element
    // class, and the second finds "kind" there. After the last part start is one past the size,
    // which ends the loop. An empty path or a trailing dot leaves an empty part, looked up like
    // any other name.
    size_t start = 0;
    while (klass != nullptr && start <= path.size())
    {
        size_t end = path.find('.', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        const size_t bracket = part.find('[');
        MonoClassField* field = FindField(klass, part.substr(0, bracket));
        klass = field != nullptr ? mono_class_from_mono_type(mono_field_get_type(field)) : nullptr;
        // Each '[' steps down one array or list level. The index itself is not read, so
        // "answers[1]" and "answers[7]" give the same class.
        for (size_t at = bracket; klass != nullptr && at != std::string::npos; at = part.find('[', at + 1))
            klass = GetArrayOrListElementClass(klass);
        start = end + 1;
    }
    return klass;
}

bool ReadConstant(MonoClass* enumClass, MonoClassField* field, int64_t& value)
{
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), enumClass);
    MonoType* base = mono_class_enum_basetype(enumClass);
    if (vtable == nullptr || base == nullptr)
        return false;
    // Eight bytes hold the widest base type handled below; a narrower constant fills only the
    // first ones.
    uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    mono_field_static_get_value(vtable, field, bytes);
    switch (mono_type_get_type(base))
    {
// Reading through the exact type keeps the sign: the byte 0xFF becomes -1 for I1 but 255 for U1. A
// U8 constant above the int64_t maximum comes out negative with the same bits.
#define ORVEL_READ_CONSTANT(Code, Type)   \
    case Code:                            \
    {                                     \
        Type number;                      \
        std::memcpy(&number, bytes, sizeof(Type)); \
        value = int64_t(number);          \
        return true;                      \
    }
        ORVEL_READ_CONSTANT(MONO_TYPE_I1, int8_t)
        ORVEL_READ_CONSTANT(MONO_TYPE_U1, uint8_t)
        ORVEL_READ_CONSTANT(MONO_TYPE_I2, int16_t)
        ORVEL_READ_CONSTANT(MONO_TYPE_U2, uint16_t)
        ORVEL_READ_CONSTANT(MONO_TYPE_I4, int32_t)
        ORVEL_READ_CONSTANT(MONO_TYPE_U4, uint32_t)
        ORVEL_READ_CONSTANT(MONO_TYPE_I8, int64_t)
        ORVEL_READ_CONSTANT(MONO_TYPE_U8, uint64_t)
#undef ORVEL_READ_CONSTANT
    default:
        return false;
    }
}

} // namespace

ScriptingClassPtr FindScriptFieldClass(ScriptingClassPtr scriptClass, const std::string& path)
{
    return scriptClass != nullptr ? ClassAtPath(scriptClass, path) : nullptr;
}

bool FindScriptEnumValue(ScriptingClassPtr scriptClass, const std::string& path, const std::string& name,
                         int64_t& value, std::string& error)
{
    // Callers tell the two failures apart by this string, so text left from an earlier call must
    // not survive.
    error.clear();
    MonoClass* enumClass = scriptClass != nullptr ? ClassAtPath(scriptClass, path) : nullptr;
    if (enumClass == nullptr || !mono_class_is_enum(enumClass))
        return false;
    void* iterator = nullptr;
    // The iterator has to start as null; each call advances it until no field remains.
    while (MonoClassField* field = mono_class_get_fields(enumClass, &iterator))
    {
        // An enum class also has an instance field for its stored number; the literal flag keeps
        // that field from matching as a constant.
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_LITERAL) != 0 && name == mono_field_get_name(field))
        {
            if (ReadConstant(enumClass, field, value))
                return true;
            // A constant that is found but can't be read ends in the same message as a missing
            // one.
            break;
        }
    }
    error = std::string("the enum ") + mono_class_get_name(enumClass) + " has no value '" + name + "'";
    return false;
}
