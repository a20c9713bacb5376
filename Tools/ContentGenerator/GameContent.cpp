/*
 * Looks up and edits a record's attributes by linear search over a list of pairs, which keeps the
 * order in which they were set; RenderRecords writes them in that order.
 */
#include "Tools/ContentGenerator/GameContent.h"

namespace orvel::content {

const char* const kContentFileNames[kContentFileCount] = {"P1", "P2", "P3", "P4"};

const std::string* ContentRecord::Find(const std::string& name) const {
  for (const auto& entry : attributes)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

std::string ContentRecord::Get(const std::string& name) const {
  const std::string* text = Find(name);
  return text ? *text : std::string();
}

// Replacing keeps the attribute's position, and names stay unique. Appending may move the entries,
// so don't hold a pointer from Find across this call.
void ContentRecord::Set(const std::string& name, const std::string& text) {
  for (auto& entry : attributes) {
    if (entry.first == name) {
      entry.second = text;
      return;
    }
  }
  attributes.emplace_back(name, text);
}

void ContentRecord::Erase(const std::string& name) {
  for (auto it = attributes.begin(); it != attributes.end(); ++it) {
    if (it->first == name) {
      attributes.erase(it);
      return;
    }
  }
}

}  // namespace orvel::content
