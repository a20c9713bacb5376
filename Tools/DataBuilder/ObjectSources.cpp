// Decoding of the files objects are made from: PNG through the engine's codec (kept in a format
// the devices upload as it is), PCM WAV headers, font faces through FreeType (every glyph
// rendered once).
#include "Tools/DataBuilder/ObjectSources.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/WaveFileCheck.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/DataBuilder/FontFileCheck.h"
#include "Tools/DataBuilder/PrimitiveMeshes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Turns the bytes or the shape name of a SceneObjectSource into the contents of an engine object.
// ApplyObjectSource picks a converter by the source's kind and calls it only when a dynamic_cast
// shows that the object has the class this kind makes. The converters report a bare reason such as
// "is not a PNG file", and ApplyObjectSource puts the quoted path in front, so a new message has
// to read on from a file name. No state is kept between calls.
bool ApplyImage(Texture2D& texture, const std::string& data, std::string& error)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.data());
    if (!HasPNGSignature(bytes, data.size()))
    {
        error = "is not a PNG file";
        return false;
    }
    ImageBufferDecodeTarget decoded;
    if (!DecodePNGImage(bytes, data.size(), decoded))
    {
        error = "is a PNG file that can not be decoded";
        return false;
    }
    // The decoder's ARGB32 would be converted at every upload (with a warning on OpenGL ES 3.0):
    // the bundle keeps such images as RGBA32, which both devices take as it is.
    const ImageBuffer& image = decoded.GetImage();
    const int format = image.GetFormat() == kTexFormatARGB32 ? int(kTexFormatRGBA32) : image.GetFormat();
    PixelImage level;
    // The mip map flag is read from the texture before InitTexture sets it up anew, so a texture
    // that had mip maps asks for them again. Both calls must succeed before there is a level 0 to
    // write to.
    if (!texture.InitTexture(image.GetWidth(), image.GetHeight(), format,
                             texture.HasMipMap() ? kTextureCreateMipMaps : 0, 1, 0) ||
        !texture.GetImageReference(level, 0, 0))
    {
        error = "is a PNG file whose image a texture cannot hold";
        return false;
    }
    // The two formats differ when the PNG was decoded to ARGB32, so this copy also converts;
    // copying the raw bytes would leave the channels in the wrong order.
    BlitImage(level, image, kBlitCopy);
    return true;
}

// Stores the whole WAV file, header included, as the clip's audio data. The clip is first touched
// after ReadWaveFormat has accepted the file, so a refused file leaves it as it was.
bool ApplySound(AudioClip& clip, const std::string& data, std::string& error, std::vector<std::string>& warnings)
{
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    if (!ReadWaveFormat(reinterpret_cast<const uint8_t*>(data.data()), data.size(), format, error, warnings))
        return false;
    clip.SetAudioData(data.data(), data.size());
    clip.SetType(FMOD_SOUND_TYPE_WAV);
    clip.SetFormat(format);
    return true;
}

// Checks the file completely before the first setter, so a refused font leaves the object
// unchanged. The size must be above zero because it divides the em; the parser of the descriptions
// accepts no smaller one.
bool ApplyFont(Font& font, const std::string& data, int size, std::string& error)
{
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
    {
        error = "can not be opened: FreeType is not running";
        return false;
    }
    // FreeType reads from the caller's bytes instead of copying them, so data has to outlive the
    // face. From here on each way out must release the face once.
    FT_Face face = nullptr;
    const FT_Error opened =
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), FT_Long(data.size()), 0, &face);
    if (opened != 0)
    {
        error = "is not a font file (" + FreeTypeErrorText(opened) + ")";
        return false;
    }
    std::string damage;
    if (!CheckFontFace(face, size, damage))
    {
        FT_Done_Face(face);
        error = "is a damaged font: " + damage;
        return false;
    }
    // Font units are scaled to pixels through the em: with 2048 units per em and size 16,
    // unitsPerPixel is 128 and an ascender of 1900 becomes about 14.8 pixels. The 1.0 for other
    // fonts only keeps the divisions valid, as they are refused below.
    const bool scalable = FT_IS_SCALABLE(face) && face->units_per_EM > 0;
    const float unitsPerPixel = scalable ? float(face->units_per_EM) / float(size) : 1.0f;
    const float ascent = float(face->ascender) / unitsPerPixel;
    const float lineSpacing = float(face->height) / unitsPerPixel;
    // Copied into a string because the face owns the name and FT_Done_Face frees it.
    const std::string family = face->family_name != nullptr ? face->family_name : "";
    FT_Done_Face(face);
    if (!scalable || family.empty())
    {
        error = scalable ? "is a font without a family name" : "is not a scalable font";
        return false;
    }
    // Only a dynamic font takes font names.
    font.SetConvertCase(kConvertCaseDynamicFont);
    font.SetFontData(std::vector<char>(data.begin(), data.end()));
    font.SetFontSize(size);
    font.SetAscent(ascent);
    font.SetLineSpacing(lineSpacing);
    font.SetFontNames(std::vector<EngineString>(1, EngineString(family.c_str())));
    return true;
}

// The shape's generated geometry as the mesh's vertices, normals, texture coordinates and one
// sub-mesh of triangles.
bool ApplyPrimitive(Mesh& mesh, const std::string& shape, std::string& error)
{
    PrimitiveGeometry geometry;
    if (!BuildPrimitiveGeometry(shape, geometry))
    {
        error = "is no primitive shape (Cube, Sphere, Capsule, Cylinder, Plane or Quad)";
        return false;
    }
    const uint32_t count = uint32_t(geometry.positions.size());
    mesh.SetVertices(geometry.positions.data(), count);
    mesh.SetNormals(geometry.normals.data(), count);
    mesh.SetUV(0, geometry.uvs.data(), count);
    if (!mesh.SetTriangles(geometry.indices.data(), uint32_t(geometry.indices.size()), 0))
    {
        error = "gave triangles the mesh refused";
        return false;
    }
    mesh.RecalculateBounds();
    return true;
}

} // namespace

// A source of kind kNone succeeds at once and leaves the object alone. For a primitive, path holds
// the shape's name and data is not used.
bool ApplyObjectSource(Object& object, const SceneObjectSource& source, std::string& error,
                       std::vector<std::string>& warnings)
{
    const char* className = nullptr;
    bool applied = false;
    switch (source.kind)
    {
    case SceneObjectSource::kNone:
        return true;
    case SceneObjectSource::kImage:
        className = "Texture2D";
        if (Texture2D* texture = dynamic_cast<Texture2D*>(&object))
            applied = ApplyImage(*texture, source.data, error);
        break;
    case SceneObjectSource::kSound:
        className = "AudioClip";
        if (AudioClip* clip = dynamic_cast<AudioClip*>(&object))
            applied = ApplySound(*clip, source.data, error, warnings);
        break;
    case SceneObjectSource::kFont:
        className = "Font";
        if (Font* font = dynamic_cast<Font*>(&object))
            applied = ApplyFont(*font, source.data, source.size, error);
        break;
    case SceneObjectSource::kPrimitive:
        className = "Mesh";
        if (Mesh* mesh = dynamic_cast<Mesh*>(&object))
            applied = ApplyPrimitive(*mesh, source.path, error);
        break;
    }
    // Done before the result is looked at, so that warnings name their file even when the object
    // is refused.
    for (std::string& warning : warnings)
        warning = "'" + source.path + "' " + warning;
    if (applied)
        return true;
    // A failed cast writes no reason, so an empty error stands for an object of the wrong class:
    // "'logo.png' can only make a Texture2D". This relies on the caller passing an empty error.
    if (error.empty())
        error = "can only make a " + std::string(className);
    error = "'" + source.path + "' " + error;
    return false;
}
