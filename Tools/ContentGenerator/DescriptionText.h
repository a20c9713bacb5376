#pragma once
// Pieces of the data builder's description text that the generated descriptions share: quoted
// strings, references by object number, the engine class IDs of the components their game objects
// carry and the built-in resources file.
#include <cstdint>
#include <string>

namespace orvel::content {

// Engine class IDs, as a game object's m_Component list names its components.
constexpr int kTransformClass = 4;
constexpr int kMeshRendererClass = 23;
constexpr int kMeshFilterClass = 33;
constexpr int kBehaviourClass = 114;

// The built-in resources file (shaders the generated materials use).
constexpr const char* kBuiltinResourcesFile = "Library/orvel default resources";

// The text as a description string, '"' and '\' escaped.
inline std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A reference to an object of the same file.
inline std::string Ref(int64_t id) { return "ref(" + std::to_string(id) + ")"; }

}  // namespace orvel::content
