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
//       object 3 Camera
//         "field of view" = 30    # a field named with spaces, in quotes
//
// Values: numbers, "strings" (with \" \\ \n \t), true, false, null (an empty reference),
// ref(N) (object N of the same file), ref("file", N), text("file") (the contents of a file beside
// the description, as a string), [lists] and {name: value} structures.
// A field not named keeps the value the class gives it; an element a list adds beyond the
// class's own starts as a new element of its type (a script class's constructor runs). A script
// component (MonoBehaviour) takes its script's fields beside its own; an enum field of a script
// also takes a constant's name.
//
// A description holds at most kMaximumDescriptionBytes; values and field paths nest at most
// kMaximumNesting deep; numbers are decimal (no leading zero) or hexadecimal ("0x20"). Values
// are kept compactly (a list's elements are never moved while it grows), so the memory a
// description takes stays a small multiple of its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The longest description the builder reads.
const size_t kMaximumDescriptionBytes = 16u << 20;
/// How deep values (and the parts of a dotted field path above them) may nest.
const int kMaximumNesting = 64;

struct SceneValue {
    enum Kind : uint8_t { kNumber, kString, kBool, kNull, kReference, kList, kStruct };
    typedef std::deque<SceneValue> List;
    typedef std::vector<std::pair<std::string, SceneValue>> Fields;

    Kind kind = kNull;
    bool boolean = false;
    int line = 0;
    double number = 0;
    /// A number as written, a string's text, a reference's file (empty for the object's own file).
    std::string text;
    int64_t referencePathID = 0;

    /// A list's elements and a structure's fields (empty for other kinds).
    const List& Items() const;
    const Fields& GetFields() const;
    List& MutableItems();
    Fields& MutableFields();
    /// The field of a structure, or null.
    const SceneValue* FindField(const std::string& name) const;

private:
    // Held apart, so that a scalar costs no container.
    std::unique_ptr<List> m_Items;
    std::unique_ptr<Fields> m_Fields;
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
    /// The line of its "file".
    int line = 0;
};

struct SceneDescription {
    std::vector<SceneFile> files;
};

/// Reads the file a text("...") value names (a relative path that stays inside the description's
/// folder); false with the reason.
typedef std::function<bool(const std::string& path, std::string& contents, std::string& error)> SceneTextFileReader;

/// Parses the text; false with a message naming the line on the first error. Without a reader a
/// text("...") value is an error.
bool ParseSceneDescription(const std::string& text, SceneDescription& out, std::string& error,
                           const SceneTextFileReader& readTextFile = SceneTextFileReader());
/// The kind's name for messages ("number", "string", ...).
const char* SceneValueKindName(SceneValue::Kind kind);
