/*
 * Renders the built content as a map from relative path to text, then puts that map on disk.
 * RenderGameContent fills the map, with one helper for each text form. WriteContentFolder takes
 * the finished map, has WriteFiles fill a staging folder next to the target, and swaps the folders
 * by renaming only after everything was written. Failures on the disk side come back as false with
 * a reason in error, except that a leftover folder which can't be removed at the end is ignored.
 */
#include "Tools/ContentGenerator/ContentWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Tools/ContentGenerator/MapLevelWriter.h"
#include "Tools/ContentGenerator/ResourceDescription.h"
#include "Tools/ContentGenerator/Silhouettes.h"
#include "Tools/ContentGenerator/SoundSynth.h"

namespace orvel::content {
namespace {

// Works one character at a time on the input, so an ampersand that it writes itself is never
// escaped again. Single quotes pass unchanged, which is enough because RenderRecords puts values
// between double quotes.
std::string EscapeXml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A line break inside a text is written as the two characters \n; a carriage return is dropped.
std::string EscapeLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// Only the attribute texts are escaped. The tag and the attribute names go out as they are, so
// they must already be valid XML names.
std::string RenderRecords(const std::vector<ContentRecord>& records, const std::string& tag) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Content>\n";
  for (const ContentRecord& r : records) {
    out += "  <" + tag;
    for (const auto& [name, text] : r.attributes)
      out += " " + name + "=\"" + EscapeXml(text) + "\"";
    out += "/>\n";
  }
  return out + "</Content>\n";
}

// The widget toolkit's string-table text: "key = text" lines, "//" comments.
std::string RenderStrings(const std::map<std::string, std::string>& table) {
  std::string out =
      "// Generated from the public data: place names, capitals, information lines, continents.\n";
  for (const auto& [key, text] : table) out += key + " = " + EscapeLineBreaks(text) + "\n";
  return out;
}

// Four decimals of a degree are about 11 metres of latitude. A longitude and latitude in degrees
// need some 20 characters, well within the buffer, and snprintf would cut a longer text rather
// than overrun it.
void AppendPoint(std::string& out, const LonLat& p) {
  char line[64];
  std::snprintf(line, sizeof line, "%.4f %.4f\n", p.lon, p.lat);
  out += line;
}

// Each list is preceded by its size, so a reader knows how many entries follow: a part with an
// outer ring and one hole gives "part 2" and then two "ring" blocks, each with its own point
// count. Fields are separated by single spaces, so a name or code holding a blank would shift the
// ones after it.
std::string RenderOutlines(const std::vector<PlaceOutline>& outlines) {
  std::string out;
  for (const PlaceOutline& o : outlines) {
    out += "shape " + o.shapeName + " " + o.code + " " + o.level + " " +
           (o.territory ? "territory" : "country") + " " + std::to_string(o.parts.size()) + "\n";
    out += "centre ";
    AppendPoint(out, o.centre);
    for (const std::vector<Ring>& part : o.parts) {
      out += "part " + std::to_string(part.size()) + "\n";
      for (const Ring& ring : part) {
        out += "ring " + std::to_string(ring.size()) + "\n";
        for (const LonLat& p : ring) AppendPoint(out, p);
      }
    }
  }
  return out;
}

std::string RenderMapObjects(const std::vector<MapObject>& objects, const GeneratorSettings& s) {
  std::vector<std::string> frame = s.GetList("MapFrame");
  std::string out = "frame";
  for (const std::string& f : frame) out += " " + f;
  out += "\n";
  // Going through the layers outside and the objects inside sorts the output by layer while
  // keeping the content's order within a layer. An object whose layer is not between 0 and 11
  // matches no pass and is not written.
  for (int layer = 0; layer < kMapLayerCount; ++layer) {
    for (const MapObject& o : objects) {
      if (o.layer != layer) continue;
      out += "layer " + std::to_string(layer) + " " + o.name;
      switch (o.kind) {
        case MapObject::kOutline:
          out += " outline " + o.outline + "\n";
          break;
        case MapObject::kGroup:
          out += " group";
          for (const std::string& m : o.members) out += " " + m;
          out += "\n";
          break;
        // No line break is added here because AppendPoint ends the line itself.
        case MapObject::kPoint:
          out += " point ";
          AppendPoint(out, o.point);
          break;
      }
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> RenderGameContent(const GameContent& content,
                                                     const GeneratorSettings& settings,
                                                     const GameTables& tables) {
  std::map<std::string, std::string> files;
  const std::string tag = settings.Get("ContentElementTag");
  // The four paths must differ, or one resource would replace another in the map. ParseGameTables
  // makes sure of that.
  for (int f = 0; f < kContentFileCount; ++f)
    files[tables.ContentPath(static_cast<ContentFileIndex>(f)) + ".xml"] =
        RenderRecords(content.files[f], tag);
  std::string daily =
      "# The daily round's record of each day of the year (days 1 to 366): indexes of the daily\n"
      "# mode's content records in document order.\n";
  // Ten numbers to a line: 366 days give 36 full lines and a last one of six.
  for (size_t day = 0; day < content.dailyTable.size(); ++day)
    daily += std::to_string(content.dailyTable[day]) + ((day + 1) % 10 == 0 ? "\n" : " ");
  // An incomplete last line ends in the separating space, which becomes the line break. A full
  // last line already has its break.
  if (!daily.empty() && daily.back() == ' ') daily.back() = '\n';
  files[kDailyTableFile] = daily;
  files[kEnglishStringsFile] = RenderStrings(content.english);
  files[kPortugueseStringsFile] = RenderStrings(content.portuguese);
  files[kMapOutlinesFile] = RenderOutlines(content.outlines);
  files[kMapLayersFile] = RenderMapObjects(content.mapObjects, settings);
  AddSilhouettes(content, files);
  return files;
}

// Stops at the first failure and leaves the files written so far, which is why WriteContentFolder
// points it at a staging folder.
bool WriteFiles(const std::string& outDir, const std::map<std::string, std::string>& files,
                std::string& error) {
  namespace fs = std::filesystem;
  for (const auto& [relative, text] : files) {
    fs::path path = fs::path(outDir) / relative;
    std::error_code ec;
    // The result in ec is not looked at: if the folder could not be made, opening the file fails
    // and the stream check below reports it.
    fs::create_directories(path.parent_path(), ec);
    // Binary mode keeps line breaks as they are in the text on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

bool WriteContentFolder(const std::string& outDir, const std::map<std::string, std::string>& files,
                        bool sounds, std::string& error) {
  namespace fs = std::filesystem;
  // A trailing separator has to go before the suffixes are added: "build/out/" has an empty
  // filename and becomes "build/out", so staging is "build/out.staging" beside the folder and not
  // "build/out/.staging" inside it.
  fs::path out = fs::path(outDir).lexically_normal();
  if (out.filename().empty()) out = out.parent_path();
  std::error_code ec;
  const bool exists = fs::exists(out, ec);
  // Folders without files (the build makes the outputs' folders before the run) count as empty.
  bool holdsFiles = false;
  if (exists && fs::is_directory(out, ec))
    for (auto it = fs::recursive_directory_iterator(out, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (!it->is_directory()) {
        holdsFiles = true;
        break;
      }
  // Guards against a mistyped path, since the old folder is deleted at the end. A plain file is
  // refused, and so is a folder with files but no resource description. A missing folder or one
  // without files passes.
  if (exists && (!fs::is_directory(out, ec) || (holdsFiles && !fs::exists(out / kResourceDescriptionFile, ec)))) {
    error = out.string() + " is not a folder of generated content; not replacing it";
    return false;
  }
  const fs::path staging = out.string() + ".staging";
  const fs::path previous = out.string() + ".previous";
  // Leftovers of an interrupted run go first: old staging files would otherwise end up in the
  // output, and an existing previous folder would block the rename.
  fs::remove_all(staging, ec);
  fs::remove_all(previous, ec);
  fs::create_directories(staging, ec);
  if (ec) {
    error = "cannot make " + staging.string() + ": " + ec.message();
    return false;
  }
  if (!WriteFiles(staging.string(), files, error) ||
      (sounds && !SynthesiseSounds(staging.string(), error))) {
    fs::remove_all(staging, ec);
    return false;
  }
  // The old folder is moved aside first because a rename can't replace a folder that holds files.
  // When there was none, ec is still clear from the check above and the second rename goes ahead.
  if (exists) fs::rename(out, previous, ec);
  if (!ec) fs::rename(staging, out, ec);
  if (ec) {
    error = "cannot move the content into " + out.string() + ": " + ec.message();
    // The message is built before this line because this rename overwrites ec. The old folder is
    // put back only if it was really moved away; if the first rename failed, it is still in place.
    if (exists && !fs::exists(out)) fs::rename(previous, out, ec);
    return false;
  }
  fs::remove_all(previous, ec);
  return true;
}

}  // namespace orvel::content
