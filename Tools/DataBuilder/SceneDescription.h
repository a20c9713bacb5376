// The data builder's text format: files, each with numbered objects of engine classes, each with
// field values. Plain and line-independent:
//
//     # A comment runs to the end of the line.
//     file "mainData"
//       object 1 ResourceManager
//         m_Container = [{first: "textures/rock", second: ref("sharedassets0.assets", 2)}]
//     file "sharedassets0.assets"
//       object 2 Texture2D
//         m_Name = "Rock"
//         m_Size.x = 4            # a field inside a structure
//
// Values: numbers, "strings" (with \" \\ \n \t), true, false, null (an empty reference),
// ref(N) (object N of the same file), ref("file", N), [lists] and {name: value} structures.
// A field not named keeps the value the class gives it; an element a list adds beyond the
// class's own starts as a new element of its type (a script class's constructor runs). A script
// component (MonoBehaviour) takes its script's fields beside its own; an enum field of a script
// also takes a constant's name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SceneValue {
    enum Kind { kNumber, kString, kBool, kNull, kReference, kList, kStruct };

    Kind kind = kNull;
    /// The number as written (for exact integers) and its value.
    std::string numberText;
    double number = 0;
    std::string text;
    bool boolean = false;
    /// Empty for the object's own file.
    std::string referenceFile;
    int64_t referencePathID = 0;
    std::vector<SceneValue> items;
    std::vector<std::pair<std::string, SceneValue>> fields;
    int line = 0;

    /// The field of a structure, or null.
    const SceneValue* FindField(const std::string& name) const;
};

struct SceneObject {
    int64_t pathID = 0;
    std::string className;
    /// A structure holding the object's assigned fields.
    SceneValue fields;
    int line = 0;
};

struct SceneFile {
    std::string path;
    std::vector<SceneObject> objects;
};

struct SceneDescription {
    std::vector<SceneFile> files;
};

/// Parses the text; false with a message naming the line on the first error.
bool ParseSceneDescription(const std::string& text, SceneDescription& out, std::string& error);
/// The kind's name for messages ("number", "string", ...).
const char* SceneValueKindName(SceneValue::Kind kind);
