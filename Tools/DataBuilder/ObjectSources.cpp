// Decoding of the files objects are made from: PNG through the engine's codec (kept in a format
// the devices upload as it is), PCM WAV headers, font faces through FreeType (every glyph
// rendered once).
#include "Tools/DataBuilder/ObjectSources.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/DataBuilder/FontFileCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const uint16_t kWavePCMFormat = 1;
const uint16_t kWaveExtensibleFormat = 0xFFFE;
const uint16_t kMaximumWaveChannels = 8;
/// An extensible format chunk: the PCM fields, the extension's size, valid bits, channel mask and
/// the sub-format's GUID.
const uint32_t kWaveExtensibleChunkSize = 40;
const uint8_t kWavePCMSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint32_t ReadLittle32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint16_t ReadLittle16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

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
    if (!texture.InitTexture(image.GetWidth(), image.GetHeight(), format,
                             texture.HasMipMap() ? kTextureCreateMipMaps : 0, 1, 0) ||
        !texture.GetImageReference(level, 0, 0))
    {
        error = "is a PNG file whose image a texture cannot hold";
        return false;
    }
    BlitImage(level, image, kBlitCopy);
    return true;
}

// The sample format of a PCM WAV file: its chunks must hold a PCM "fmt " (an extensible one
// naming PCM as its sub-format) of 1 to 8 channels at a rate a clip plays, and a "data" chunk,
// inside the file.
bool ReadWaveFormat(const std::string& data, FMOD_SOUND_FORMAT& format, std::string& error)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const size_t size = data.size();
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
    {
        error = "is not a WAV file";
        return false;
    }
    bool hasFormat = false;
    bool hasData = false;
    uint16_t bits = 0;
    for (size_t at = 12; at + 8 <= size;)
    {
        const uint32_t chunkSize = ReadLittle32(bytes + at + 4);
        const size_t body = at + 8;
        if (chunkSize > size - body)
        {
            error = "is a WAV file whose chunk '" + std::string(reinterpret_cast<const char*>(bytes + at), 4) +
                    "' runs past its end";
            return false;
        }
        if (std::memcmp(bytes + at, "fmt ", 4) == 0)
        {
            if (chunkSize < 16)
            {
                error = "is a WAV file with a short format chunk";
                return false;
            }
            const uint16_t tag = ReadLittle16(bytes + body);
            const uint16_t channels = ReadLittle16(bytes + body + 2);
            const uint32_t rate = ReadLittle32(bytes + body + 4);
            bits = ReadLittle16(bytes + body + 14);
            if (tag != kWavePCMFormat && tag != kWaveExtensibleFormat)
            {
                error = "is a WAV file that does not hold PCM samples";
                return false;
            }
            if (tag == kWaveExtensibleFormat && chunkSize < kWaveExtensibleChunkSize)
            {
                error = "is a WAV file whose extensible format chunk is " + std::to_string(chunkSize) +
                        " bytes, too short to name its sample format";
                return false;
            }
            if (tag == kWaveExtensibleFormat && std::memcmp(bytes + body + 24, kWavePCMSubFormat, 16) != 0)
            {
                error = "is a WAV file that does not hold PCM samples";
                return false;
            }
            if (channels == 0 || channels > kMaximumWaveChannels || rate == 0 || rate > AudioClip::kMaxFrequency)
            {
                error = "is a WAV file with " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                        " Hz (a clip plays 1 to " + std::to_string(kMaximumWaveChannels) + " channels at 1 to " +
                        std::to_string(int(AudioClip::kMaxFrequency)) + " Hz)";
                return false;
            }
            hasFormat = true;
        }
        else if (std::memcmp(bytes + at, "data", 4) == 0)
            hasData = chunkSize > 0;
        // Chunks are padded to an even size.
        at = body + chunkSize + (chunkSize & 1u);
    }
    if (!hasFormat || !hasData)
    {
        error = hasFormat ? "is a WAV file without samples" : "is a WAV file without a format chunk";
        return false;
    }
    switch (bits)
    {
    case 8:
        format = FMOD_SOUND_FORMAT_PCM8;
        return true;
    case 16:
        format = FMOD_SOUND_FORMAT_PCM16;
        return true;
    case 24:
        format = FMOD_SOUND_FORMAT_PCM24;
        return true;
    case 32:
        format = FMOD_SOUND_FORMAT_PCM32;
        return true;
    default:
        error = "is a WAV file with " + std::to_string(bits) + "-bit samples";
        return false;
    }
}

bool ApplySound(AudioClip& clip, const std::string& data, std::string& error)
{
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    if (!ReadWaveFormat(data, format, error))
        return false;
    clip.SetAudioData(data.data(), data.size());
    clip.SetType(FMOD_SOUND_TYPE_WAV);
    clip.SetFormat(format);
    return true;
}

bool ApplyFont(Font& font, const std::string& data, int size, std::string& error)
{
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
    {
        error = "can not be opened: FreeType is not running";
        return false;
    }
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
    const bool scalable = FT_IS_SCALABLE(face) && face->units_per_EM > 0;
    const float unitsPerPixel = scalable ? float(face->units_per_EM) / float(size) : 1.0f;
    const float ascent = float(face->ascender) / unitsPerPixel;
    const float lineSpacing = float(face->height) / unitsPerPixel;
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

} // namespace

bool ApplyObjectSource(Object& object, const SceneObjectSource& source, std::string& error)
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
            applied = ApplySound(*clip, source.data, error);
        break;
    case SceneObjectSource::kFont:
        className = "Font";
        if (Font* font = dynamic_cast<Font*>(&object))
            applied = ApplyFont(*font, source.data, source.size, error);
        break;
    }
    if (applied)
        return true;
    if (error.empty())
        error = "can only make a " + std::string(className);
    error = "'" + source.path + "' " + error;
    return false;
}
