/*
 * Cross-checks the written content files against one another, working from their texts alone and
 * returning the problems as messages. ValidateContentFiles first collects the keys of the string
 * tables and the object names of the map layers, then parses the content resources and looks up
 * what their records name in those sets. The sets must be complete before the first record is
 * looked at. A missing file costs one message and drops the lookups that depend on it, so one gap
 * does not flood the list. ReadContentFiles fills the map of texts that the check takes.
 */
#include "Tools/ContentGenerator/ContentFileValidator.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "Tools/ContentGenerator/ContentValidator.h"
#include "Tools/ContentGenerator/ContentWriter.h"
#include "Tools/ContentGenerator/MapLevelWriter.h"

namespace orvel::content {
namespace {

// The check and ReadContentFiles both walk this list, so a table added here is read and checked
// alike.
const char* const kStringTableFiles[] = {kEnglishStringsFile, kPortugueseStringsFile};

// One parsed element: line is where its '<' stands, and the attribute values are stored with their
// references already replaced.
struct FileRecord {
  size_t index = 0;  // in document order, from 0
  int line = 0;
  std::map<std::string, std::string> attributes;
};

// The value of an attribute with the five named and the numeric character references replaced;
// false when a reference is malformed.
bool DecodeXmlText(const std::string& raw, std::string& out) {
  static const std::pair<const char*, char> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    // The reference runs to the next ';'. Decoded characters go to out and are not scanned again,
    // so "&amp;lt;" becomes the text "&lt;" and not "<".
    size_t end = raw.find(';', i);
    if (end == std::string::npos) return false;
    const std::string name = raw.substr(i + 1, end - i - 1);
    bool known = false;
    for (const auto& [entity, c] : kNamed)
      if (name == entity) out += c, known = true;
    if (!known) {
      if (name.size() < 2 || name[0] != '#') return false;
      const bool hex = name[1] == 'x';
      char* stop = nullptr;
      const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
      // stop must reach the end, so "#12a" is refused. A form without digits such as "#x" yields 0
      // and falls to the zero test, which also keeps NUL out of the text. 0x10FFFF is the last
      // Unicode code point.
      if (*stop != '\0' || code == 0 || code > 0x10FFFF) return false;
      // UTF-8 of the code point.
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        // Code 233 (0xE9) lands here: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
    }
    // end is the ';', which the loop's own increment then steps over.
    i = end;
  }
  return true;
}

// Bytes from 0x80 up count as name characters, so UTF-8 names pass whole without being decoded.
// The cast is needed because std::isalnum is undefined for the negative values a signed char gives
// for those bytes.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
         c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// The elements named tag of a content document, with their attributes; false with the line and
// the reason at the first part that is not markup the game can read.
bool ParseRecords(const std::string& xml, const std::string& tag, std::vector<FileRecord>& out,
                  std::string& error) {
  int line = 1;
  size_t i = 0;
  // line moves only through advance, so a failure inside an element reports the line of its '<',
  // even when the cause stands several lines further down.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  // i moves only here, one character at a time, which keeps line in step with it. p scans ahead
  // inside an element, and i catches up once the element is complete.
  auto advance = [&](size_t to) {
    for (; i < to && i < xml.size(); ++i)
      if (xml[i] == '\n') ++line;
  };
  while (i < xml.size()) {
    const size_t open = xml.find('<', i);
    if (open == std::string::npos) break;
    advance(open);
    // Comments are tested before the general "<!" case, since a comment may hold a '>' that would
    // end that search too early.
    if (xml.compare(i, 4, "<!--") == 0) {
      const size_t end = xml.find("-->", i);
      if (end == std::string::npos) return fail("a comment does not end");
      advance(end + 3);
      continue;
    }
    if (xml.compare(i, 2, "<?") == 0 || xml.compare(i, 2, "<!") == 0 ||
        xml.compare(i, 2, "</") == 0) {
      const size_t end = xml.find('>', i);
      if (end == std::string::npos) return fail("markup does not end");
      advance(end + 1);
      continue;
    }
    size_t p = i + 1;
    while (p < xml.size() && IsNameChar(xml[p])) ++p;
    const std::string name = xml.substr(i + 1, p - i - 1);
    if (name.empty()) return fail("'<' starts no element");
    FileRecord record;
    record.line = line;
    for (;;) {
      while (p < xml.size() && std::isspace(static_cast<unsigned char>(xml[p]))) ++p;
      if (p >= xml.size()) return fail("element <" + name + "> does not end");
      if (xml[p] == '>' || xml.compare(p, 2, "/>") == 0) {
        p += xml[p] == '>' ? 1 : 2;
        break;
      }
      const size_t start = p;
      while (p < xml.size() && IsNameChar(xml[p])) ++p;
      const std::string attribute = xml.substr(start, p - start);
      while (p < xml.size() && std::isspace(static_cast<unsigned char>(xml[p]))) ++p;
      if (attribute.empty() || p >= xml.size() || xml[p] != '=')
        return fail("element <" + name + "> has a malformed attribute");
      ++p;
      while (p < xml.size() && std::isspace(static_cast<unsigned char>(xml[p]))) ++p;
      const char quote = p < xml.size() ? xml[p] : '\0';
      if (quote != '"' && quote != '\'')
        return fail("attribute " + attribute + " of <" + name + "> is not quoted");
      // Looking for the same quote that opened the value lets it hold the other quote and '>'
      // freely.
      const size_t end = xml.find(quote, p + 1);
      if (end == std::string::npos)
        return fail("attribute " + attribute + " of <" + name + "> does not end");
      std::string value;
      if (!DecodeXmlText(xml.substr(p + 1, end - p - 1), value))
        return fail("attribute " + attribute + " of <" + name + "> has a malformed reference");
      // emplace keeps the first value and reports false for a repeated name, which XML forbids.
      if (!record.attributes.emplace(attribute, value).second)
        return fail("element <" + name + "> repeats attribute " + attribute);
      p = end + 1;
    }
    // Elements with other names are parsed just as strictly but not kept, so index counts the
    // matching ones only.
    if (name == tag) {
      record.index = out.size();
      out.push_back(std::move(record));
    }
    advance(p);
  }
  return true;
}

// The keys of a string-table text that have a text, read as the widget toolkit reads them:
// "key = text" lines, "//" comment lines.
std::set<std::string> StringTableKeys(const std::string& text) {
  std::set<std::string> keys;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.compare(0, 2, "//") == 0) continue;
    // Only the first '=' splits, so "a = b = c" gives the key "a" with the text "b = c". A key
    // with a blank text stays out of the set and so counts as having none.
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trim(trimmed.substr(0, equals));
    if (!key.empty() && !Trim(trimmed.substr(equals + 1)).empty()) keys.insert(key);
  }
  return keys;
}

// The names of the map's objects: "layer <n> <name> ..." lines.
std::set<std::string> MapObjectNames(const std::string& text) {
  std::set<std::string> names;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string word, layer, name;
    // A line with fewer than three fields fails the read. The second field is skipped as plain
    // text, so "layer 3 coast 7" adds "coast".
    if (fields >> word >> layer >> name && word == "layer") names.insert(name);
  }
  return names;
}

// The result points into files, so it lives only as long as that map's entry. A text with a NUL
// byte is reported but still returned, so its other gaps show up in the same run.
const std::string* Find(const std::map<std::string, std::string>& files, const std::string& path,
                        std::vector<std::string>& errors) {
  auto it = files.find(path);
  if (it == files.end()) {
    errors.push_back(path + " is missing");
    return nullptr;
  }
  std::string error;
  if (!CheckNoNulByte(path, it->second, error)) errors.push_back(error);
  return &it->second;
}

std::vector<std::string> ContentResourceFiles(const GameTables& tables) {
  std::vector<std::string> paths;
  for (int f = 0; f < kContentFileCount; ++f)
    paths.push_back(tables.ContentPath(static_cast<ContentFileIndex>(f)) + ".xml");
  return paths;
}

}  // namespace

std::vector<std::string> ValidateContentFiles(const std::map<std::string, std::string>& files,
                                              const GeneratorSettings& settings,
                                              const GameTables& tables) {
  std::vector<std::string> errors;
  std::vector<std::set<std::string>> tableKeys;
  std::vector<const char*> tableFiles;
  for (const char* path : kStringTableFiles) {
    // An absent table gets no entry in either vector, so index t means the same table in both.
    if (const std::string* text = Find(files, path, errors)) {
      tableKeys.push_back(StringTableKeys(*text));
      tableFiles.push_back(path);
    }
  }
  const std::string* layers = Find(files, kMapLayersFile, errors);
  const std::set<std::string> objects = layers ? MapObjectNames(*layers) : std::set<std::string>();

  // Each missing key once per table, with the first record that names it.
  struct KeyUse {
    std::string where;
    size_t others = 0;
  };
  // Sized by the tables found, so this has to follow the loop that collects them.
  std::vector<std::map<std::string, KeyUse>> missingKeys(tableKeys.size());
  const std::string tag = settings.Get("ContentElementTag");
  for (const std::string& path : ContentResourceFiles(tables)) {
    const std::string* text = Find(files, path, errors);
    if (!text) continue;
    std::vector<FileRecord> records;
    std::string error;
    // After a parse error the records read before it are not checked either; the file yields just
    // this one message.
    if (!ParseRecords(*text, tag, records, error)) {
      errors.push_back(path + " " + error);
      continue;
    }
    if (records.empty()) errors.push_back(path + " holds no <" + tag + "> record");
    for (const FileRecord& r : records) {
      const std::string where =
          path + " record " + std::to_string(r.index) + " (line " + std::to_string(r.line) + ")";
      for (const char* attribute : kTextKeyAttributes) {
        auto it = r.attributes.find(settings.Get(attribute));
        if (it == r.attributes.end() || it->second.empty() || it->second == tables.noneMarker)
          continue;
        for (size_t t = 0; t < tableKeys.size(); ++t) {
          if (tableKeys[t].count(it->second)) continue;
          // try_emplace adds an entry only for a key not met yet: a key met three times keeps its
          // first place in where and ends with others at 2.
          auto [use, first] = missingKeys[t].try_emplace(it->second);
          if (first)
            use->second.where = where;
          else
            ++use->second.others;
        }
      }
      if (!layers) continue;
      for (const char* attribute : kMapShapeAttributes) {
        auto it = r.attributes.find(settings.Get(attribute));
        // Unlike an empty text key, an empty shape name is not skipped. MapObjectNames cannot
        // yield an empty name, so it is reported.
        if (it == r.attributes.end() || it->second == tables.noneMarker) continue;
        if (!objects.count(it->second))
          errors.push_back(where + " names the map shape '" + it->second + "' (" + it->first +
                           "), which " + kMapLayersFile + " does not have");
      }
    }
  }
  // Reported only now, when the counts are final; within a table the keys come out in sorted
  // order.
  for (size_t t = 0; t < tableKeys.size(); ++t)
    for (const auto& [key, use] : missingKeys[t])
      errors.push_back(std::string(tableFiles[t]) + " has no text for the key '" + key +
                       "' that " + use.where + " names" +
                       (use.others ? " (and " + std::to_string(use.others) + " more records)" : ""));
  return errors;
}

std::map<std::string, std::string> ReadContentFiles(const std::string& folder,
                                                    const GameTables& tables) {
  std::vector<std::string> paths = ContentResourceFiles(tables);
  paths.insert(paths.end(), std::begin(kStringTableFiles), std::end(kStringTableFiles));
  paths.push_back(kMapLayersFile);
  std::map<std::string, std::string> files;
  for (const std::string& path : paths) {
    std::string text;
    // The map key stays relative to the folder, because Find looks the files up by that path.
    if (ReadTextFile(folder + "/" + path, text)) files[path] = text;
  }
  return files;
}

}  // namespace orvel::content
