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
// the description, as a string), bytes("file") (the same, for a byte array: the file's bytes
// unchanged), [lists] and {name: value} structures.
//
// After its class an object may name a resource path and a file it is made from:
//
//     object 5 Texture2D resource("Pictures/Area") image("Pictures/Area.png")
//
// resource("path") lists the object under that path in the description's ResourceManager (its
// m_Container gets the entry, the path in lower case). The sources, files beside the description
// checked and decoded when the description is built: image("file.png") (a Texture2D: the PNG's
// pixels, decoded by the engine's codec), sound("file.wav") (an AudioClip: a PCM WAV file's
// bytes, with its type and sample format; checked as the player checks a clip at load, it is
// refused where the player would refuse it and taken with a warning where the player would warn)
// and font("file.ttf", size) (a Font: the face's data, family name, ascent and line spacing at
// the size in pixels); and, reading no file, primitive("Cube") (a Mesh: one of the built-in
// shapes Cube, Sphere, Capsule, Cylinder, Plane and Quad, generated). Fields the object names
// after them override what the source gave.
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
/// The largest size in pixels of a font made from a file.
const int kMaximumFontSize = 512;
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

/// The file an object is made from.
struct SceneObjectSource {
    enum Kind : uint8_t { kNone, kImage, kSound, kFont, kPrimitive };
    Kind kind = kNone;
    /// The file's name as the description gives it, and its bytes; for a primitive the shape's
    /// name and no bytes.
    std::string path;
    std::string data;
    /// A font's size in pixels.
    int size = 0;
    int line = 0;
};

struct SceneObject {
    int64_t pathID = 0;
    std::string className;
    /// The path resource("...") lists it under; empty when none.
    std::string resourcePath;
    SceneObjectSource source;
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
/// A deep copy of the value.
SceneValue CloneSceneValue(const SceneValue& value);
/// The kind's name for messages ("number", "string", ...).
const char* SceneValueKindName(SceneValue::Kind kind);
