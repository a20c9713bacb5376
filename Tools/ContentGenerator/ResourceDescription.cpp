/*
 * Writes the text that tells the data builder which objects to bake and under which numbers, then
 * stores it among the files it describes. AddResourceDescription appends to one string through the
 * small object writers, each of which emits an object line and its indented fields. Fonts,
 * pictures, silhouettes and the atlas are described only if their files are already in the map, so
 * it has to run after the steps that add them. Text resources are listed without that check.
 */
#include "Tools/ContentGenerator/ResourceDescription.h"

#include "Tools/ContentGenerator/ContentWriter.h"
#include "Tools/ContentGenerator/SoundSynth.h"

namespace orvel::content {
namespace {

const int kFontPixelSize = 32;

std::string LastComponent(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot of the whole path, so it suits only paths whose file name has an extension:
// "Silhouettes/A.png" gives "Silhouettes/A", but "a.b/c" would give "a".
std::string WithoutExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

void TextResource(std::string& out, int id, const std::string& resource, const std::string& file) {
  out += "  object " + std::to_string(id) + " TextAsset resource(" + Quoted(resource) + ")\n";
  out += "    m_Name = " + Quoted(LastComponent(resource)) + "\n";
  out += "    m_Script = text(" + Quoted(file) + ")\n";
}

// Takes three numbers in a row: the font at id, its material at id + 1 and its texture at id + 2,
// so fonts must be numbered at least 3 apart. The font refers to the other two, and the material
// to the texture.
void FontObjects(std::string& out, int id, const std::string& name, const std::string& file) {
  const std::string material = std::to_string(id + 1);
  const std::string texture = std::to_string(id + 2);
  out += "  object " + std::to_string(id) + " Font font(" + Quoted(file) + ", " +
         std::to_string(kFontPixelSize) + ")\n";
  out += "    m_Name = " + Quoted(name) + "\n";
  out += "    m_DefaultMaterial = ref(" + material + ")\n";
  out += "    m_Texture = ref(" + texture + ")\n";
  out += "  object " + material + " Material\n";
  out += "    m_Name = " + Quoted(name + " Material") + "\n";
  // The shader lives in another file, so this reference names the file as well as the number; the
  // other references here stay within this file.
  out += "    m_Shader = ref(" + Quoted(kBuiltinResourcesFile) + ", " +
         std::to_string(kBuiltinTextShaderID) + ")\n";
  out += "    m_SavedProperties.m_TexEnvs = [{first: {name: \"_MainTex\"}, second: {m_Texture: ref(" +
         texture + ")}}]\n";
  out += "  object " + texture + " Texture2D\n";
  out += "    m_Name = " + Quoted(name + " Texture") + "\n";
}

void TextureObject(std::string& out, int id, const std::string& resource, const std::string& file) {
  out += "  object " + std::to_string(id) + " Texture2D resource(" + Quoted(resource) + ") image(" +
         Quoted(file) + ")\n";
  out += "    m_Name = " + Quoted(LastComponent(resource)) + "\n";
}

// Unlike texts and pictures, a clip gets no resource path, so its number is what a scene refers
// to.
void ClipObject(std::string& out, int id, const std::string& file) {
  out += "  object " + std::to_string(id) + " AudioClip sound(" + Quoted(file) + ")\n";
  out += "    m_Name = " + Quoted(WithoutExtension(LastComponent(file))) + "\n";
  out += "    m_3D = false\n";
}

std::string RectValue(int x, int y, int width, int height) {
  return "{x: " + std::to_string(x) + ", y: " + std::to_string(y) + ", width: " + std::to_string(width) +
         ", height: " + std::to_string(height) + "}";
}

// The atlas's object: a game object with the toolkit's atlas component (entries in sheet
// pixels) over the sheet's material, listed as the resource kAtlasResourcePath.
void AtlasObjects(std::string& out, const std::vector<AtlasEntry>& atlas) {
  // Four numbers in a row are used: the game object at 502, its transform at 503, the atlas
  // component at 504 and the component's script at 505.
  const int object = kAtlasObjectID;
  out += "  object " + std::to_string(object) + " GameObject resource(" + Quoted(kAtlasResourcePath) + ")\n";
  out += "    m_Name = " + Quoted(kAtlasResourcePath) + "\n";
  out += "    m_IsActive = true\n";
  // The link runs both ways: this list names the two components, and each of them names the game
  // object in m_GameObject.
  out += "    m_Component = [{first: " + std::to_string(kTransformClass) + ", second: " + Ref(object + 1) +
         "}, {first: " + std::to_string(kBehaviourClass) + ", second: " + Ref(object + 2) + "}]\n";
  out += "  object " + std::to_string(object + 1) + " Transform\n";
  out += "    m_GameObject = " + Ref(object) + "\n";
  out += "  object " + std::to_string(object + 2) + " MonoBehaviour\n";
  out += "    m_GameObject = " + Ref(object) + "\n";
  out += "    m_Enabled = true\n";
  out += "    m_Script = " + Ref(object + 3) + "\n";
  out += "    atlasMaterialValue = " + Ref(kAtlasMaterialID) + "\n";
  out += "    entriesValue = [";
  // The separator goes before each entry but the first, so an empty atlas leaves a plain [].
  for (size_t i = 0; i < atlas.size(); ++i) {
    const AtlasEntry& e = atlas[i];
    out += std::string(i == 0 ? "" : ",\n                    ") + "{entryName: " + Quoted(e.name) +
           ", outerRect: " + RectValue(e.x, e.y, e.width, e.height) +
           ", innerRect: " + RectValue(e.innerX, e.innerY, e.innerWidth, e.innerHeight) + "}";
  }
  out += "]\n";
  out += "  object " + std::to_string(object + 3) + " MonoScript\n";
  out += "    m_Name = \"UIImageAtlas\"\n    m_ClassName = \"UIImageAtlas\"\n    m_Namespace = \"\"\n";
  out += "    m_AssemblyName = \"OrvelUI.dll\"\n";
}

}  // namespace

void AddResourceDescription(const GameTables& tables, bool withSounds,
                            const std::vector<AtlasEntry>& atlas,
                            std::map<std::string, std::string>& files) {
  std::string out =
      "# The game's baked content (generated): text resources, fonts, sounds, pictures,\n"
      "# silhouettes and the widget atlas. Hand-written scenes refer to these object numbers.\n";
  out += "file " + Quoted(kResourcesFileName) + "\n";
  // Content files take the numbers from 1 and the daily table the next one, while the string
  // tables start at 10: more than 8 content files would run into them.
  for (int f = 0; f < kContentFileCount; ++f) {
    const std::string path = tables.ContentPath(static_cast<ContentFileIndex>(f));
    TextResource(out, 1 + f, path, path + ".xml");
  }
  TextResource(out, 1 + kContentFileCount, tables.dailyTablePath, kDailyTableFile);
  TextResource(out, kStringTableFirstID, "English", kEnglishStringsFile);
  TextResource(out, kStringTableFirstID + 1, "Portuguese", kPortugueseStringsFile);
  if (files.count(kRegularFontFile) != 0) FontObjects(out, kRegularFontID, "GameRegular", kRegularFontFile);
  if (files.count(kAccentFontFile) != 0) FontObjects(out, kAccentFontID, "GameAccent", kAccentFontFile);
  if (withSounds) {
    int clip = 0;
    int loop = 0;
    for (const SoxCommand& recipe : SoundRecipes()) {
      // Clips and loops are counted apart, in recipe order: a clip, a loop and a clip get 200, 300
      // and 201. Inserting a recipe shifts the later numbers of its kind, and a 101st clip would
      // reach the loops' range.
      const bool music = recipe.output.compare(0, 6, "Music/") == 0;
      ClipObject(out, music ? kFirstLoopID + loop++ : kFirstClipID + clip++, recipe.output);
    }
  }
  for (size_t mode = 0; mode < tables.modePictureNames.size(); ++mode) {
    const std::string& name = tables.modePictureNames[mode];
    // Modes may share a picture.
    bool first = true;
    for (size_t earlier = 0; earlier < mode; ++earlier)
      first = first && tables.modePictureNames[earlier] != name;
    // The number comes from the mode's index and not from a running count, so a shared or absent
    // picture leaves a gap and the other pictures keep their numbers.
    if (first && files.count("Pictures/" + name + ".png") != 0)
      TextureObject(out, kFirstPictureID + static_cast<int>(mode), "Pictures/" + name,
                    "Pictures/" + name + ".png");
  }
  // The texture, material and component refer to one another, so without the sheet the whole group
  // is left out.
  if (files.count(kAtlasSheetFile) != 0) {
    out += "  object " + std::to_string(kAtlasTextureID) + " Texture2D image(" + Quoted(kAtlasSheetFile) +
           ")\n    m_Name = \"GameAtlas\"\n";
    out += "  object " + std::to_string(kAtlasMaterialID) + " Material\n    m_Name = \"GameAtlas\"\n";
    out += "    m_Shader = ref(" + Quoted(kBuiltinExtraFile) + ", " + std::to_string(kWidgetShaderID) +
           ")\n";
    out += "    m_SavedProperties.m_TexEnvs = [{first: {name: \"_MainTex\"}, second: {m_Texture: " +
           Ref(kAtlasTextureID) + "}}]\n";
    AtlasObjects(out, atlas);
  }
  int silhouette = kFirstSilhouetteID;
  const std::string prefix = "Silhouettes/";
  // The map is sorted by path, so silhouettes are numbered alphabetically and a new one shifts
  // those after it; their resource paths stay the same.
  for (const auto& [path, bytes] : files) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    TextureObject(out, silhouette++, WithoutExtension(path), path);
  }
  files[kResourceDescriptionFile] = out;
}

}  // namespace orvel::content
