// Registries of names under which type names and field names were stored before: a multimap of
// type-name aliases and, per (class, current field name), the set of older field names. They are
// filled at start-up (the persistent manager's built-in type aliases and class initialisation)
// and emptied when the persistent manager goes. The data builder consults the field names (a
// scene description may name a field, of an object or of a record inside it, as older data did);
// no loader does, since the files of this system carry no type trees. Strings are not copied:
// callers pass constant strings.
#pragma once

#include <cstring>
#include <map>
#include <set>
#include <utility>

struct CompareCString
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct CompareCStringPair
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        int first = std::strcmp(a.first, b.first);
        if (first != 0)
            return first < 0;
        return std::strcmp(a.second, b.second) < 0;
    }
};

/// Type name -> another type name it also stands for; duplicates kept in registration order.
typedef std::multimap<const char*, const char*, CompareCString> TypeNameAliasMap;
/// (class name, current field name) -> the older names of that field.
typedef std::map<std::pair<const char*, const char*>, std::set<const char*, CompareCString>, CompareCStringPair>
    FieldNameAliasMap;

void RegisterTypeNameAlias(const char* typeName, const char* otherTypeName);
void RegisterFieldNameAlias(const char* className, const char* olderFieldName, const char* currentFieldName);
/// The built-in table of type-name aliases; called by the persistent manager's constructor.
void RegisterBuiltinTypeAliases();
/// Empties both maps; called by the persistent manager's destructor.
void ClearNameAliases();

/// The maps, for inspection; null before the registry exists.
const TypeNameAliasMap* GetTypeNameAliases();
const FieldNameAliasMap* GetFieldNameAliases();
