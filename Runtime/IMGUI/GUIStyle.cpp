// Style records: the checked state and offset accessors, the fonts a style uses, its text meshes,
// measuring and the built-in skin table.
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/IMGUI/GUIColor.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Textures/Texture.h"

namespace {

// GetTextMesh and CalcMinMaxWidth both pass these two values; if they differed, the measured
// widths would no longer match the text that is drawn.
constexpr float kGUITabSize = 16.0f;
constexpr float kGUILineSpacing = 1.0f;
/// The narrowest a wrapping text claims to need.
constexpr float kWrappedMinimumWidth = 32.0f;
/// The height of the rectangle a text is measured in for a given width.
constexpr float kMeasureHeight = 1000.0f;
const char* const kBuiltinSkinName = "GameSkin/GameSkin.guiskin";
const char* const kMissingBuiltinFontMessage = "Couldn't load default font or font material!";

// Instance IDs are held instead of pointers, so an object that has gone resolves to null and the
// accessors fall back or load again.
int32_t s_DefaultFont;
int32_t s_BuiltinFont;
int32_t s_BuiltinSkins[kBuiltinSkinCount];

Font* ResolveFont(int32_t instanceID)
{
    return PPtr<Font>(instanceID);
}

Texture* ResolveTexture(int32_t instanceID)
{
    return PPtr<Texture>(instanceID);
}

Vector2f ImagePixelSize(const Texture* image)
{
    return image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight()))
                            : Vector2f(0.0f, 0.0f);
}

Vector2f MeshSize(const CachedTextMesh* mesh)
{
    // A null mesh counts as 0 by 0, so the measuring methods need no check of their own for text
    // that yields no mesh.
    return mesh != nullptr ? Vector2f(mesh->GetBounds().width, mesh->GetBounds().height) : Vector2f(0.0f, 0.0f);
}

/// The colour measuring meshes are made in: the GUI colours times the Normal text colour.
ColorRGBA32 MeasureColor(const GUIStyleState& normal)
{
    // Without a GUI state the Normal colour is used as it stands and treated as enabled, so
    // measuring also works before InitGUIState.
    ColorRGBA color = normal.m_TextColor;
    bool enabled = true;
    if (const GUIState* state = GetGUIStatePtr()) {
        color = MultiplyGUIColor(MultiplyGUIColor(state->color, state->contentColor), color);
        enabled = state->enabled != 0;
    }
    return PackGUIColor(ApplyGUIEnabled(color, enabled));
}

} // namespace

Texture* GUIStyleState::GetBackground() const
{
    return ResolveTexture(m_Background);
}

GUIStyleState* GUIStyle::GetStyleStatePtr(int index)
{
    // The index comes from scripts, hence the check that GetState leaves out. The returned pointer
    // refers into this style and is valid only as long as the style is.
    if (index < 0 || index >= kStateCount) {
        ErrorString(FormatString("GUIStyle state index %d is outside 0 to %d", index, kStateCount - 1).c_str());
        return nullptr;
    }
    return &m_States[index];
}

RectOffset* GUIStyle::GetRectOffsetPtr(int index)
{
    if (index < 0 || index >= kOffsetCount) {
        ErrorString(FormatString("GUIStyle offset index %d is outside 0 to %d", index, kOffsetCount - 1).c_str());
        return nullptr;
    }
    return &m_Offsets[index];
}

void GUIStyle::SetDefaultFont(Font* font)
{
    // The leading :: selects the font service's function; unqualified, the name would mean
    // GUIStyle::GetBuiltinFont, which also logs when the font is missing.
    if (font == nullptr)
        font = ::GetBuiltinFont();
    s_DefaultFont = font != nullptr ? font->GetInstanceID() : 0;
}

Font* GUIStyle::GetDefaultFont()
{
    return ResolveFont(s_DefaultFont);
}

Font* GUIStyle::GetBuiltinFont()
{
    // The ID is looked up again only when it no longer resolves. While the font is missing 0 is
    // stored, so each call tries again and logs again.
    if (Font* font = ResolveFont(s_BuiltinFont))
        return font;
    Font* font = ::GetBuiltinFont();
    s_BuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
    if (font == nullptr)
        LogString(kMissingBuiltinFontMessage);
    return font;
}

Font* GUIStyle::GetCurrentFont() const
{
    // Each step tests the resolved font and not the ID, so a style whose own font has gone falls
    // through to the default and then the built-in one. The result can still be null.
    if (Font* own = ResolveFont(m_Font))
        return own;
    if (Font* fallback = GetDefaultFont())
        return fallback;
    return GetBuiltinFont();
}

float GUIStyle::GetLineHeight() const
{
    Font* font = GetCurrentFont();
    return font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
}

Rectf GUIStyle::GetPaddedRect(const Rectf& rect) const
{
    // The size is not clamped: a rectangle narrower than its padding, such as the empty one
    // CalcSize passes, comes out with a negative width.
    const RectOffset& padding = m_Offsets[kPadding];
    return Rectf(rect.x + padding.m_Left, rect.y + padding.m_Top, rect.width - padding.m_Left - padding.m_Right,
                 rect.height - padding.m_Top - padding.m_Bottom);
}

CachedTextMesh* GUIStyle::GetTextMesh(const Rectf& rect, const GUIContent& content, Font* font, int alignment,
                                      bool wordWrap, bool richText, ColorRGBA32 color, int fontSize, int fontStyle,
                                      int imagePosition)
{
    // Stays 0 for text that does not wrap, whatever the width of the rectangle.
    float wrapWidth = 0.0f;
    if (wordWrap) {
        // An image-only style shows no text to wrap, so there is no mesh; callers have to accept
        // null.
        if (imagePosition == kImageOnly)
            return nullptr;
        wrapWidth = rect.width;
        const Texture* image = ResolveTexture(content.image);
        if (imagePosition == kImageLeft && image != nullptr) {
            const Vector2f size = ImagePixelSize(image);
            if (size.x > 0.0f && size.y > 0.0f) {
                // An image on the left takes its width from the text. It is scaled down to fit but
                // never up: a 40 by 40 image in a 100 by 20 rectangle gets scale 0.5, takes 20
                // pixels and leaves a wrap width of 80. The size test above keeps the divisions
                // away from zero.
                const float scale = std::min(1.0f, std::max(0.0f, std::min(rect.width / size.x, rect.height / size.y)));
                wrapWidth -= std::floor(size.x * scale + 0.5f);
            }
        }
    }
    return GetCachedTextMesh(content.text, font, alignment, kTextAlignFollowAnchor, wrapWidth, kGUITabSize,
                             kGUILineSpacing, richText, true, color, fontSize, fontStyle);
}

CachedTextMesh* GUIStyle::GetMeasureTextMesh(const Rectf& rect, const GUIContent& content) const
{
    // Goes through the drawing path so that measured text has the same font, wrapping, alignment
    // and padding as drawn text; only the source of the colour differs.
    return GetDrawTextMesh(rect, content, MeasureColor(m_States[kNormal]));
}

CachedTextMesh* GUIStyle::GetDrawTextMesh(const Rectf& rect, const GUIContent& content, ColorRGBA32 color) const
{
    return GetTextMesh(GetPaddedRect(rect), content, GetCurrentFont(), m_Alignment, m_WordWrap, m_RichText, color,
                       m_FontSize, m_FontStyle, m_ImagePosition);
}

Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    // With both sizes fixed the content cannot matter, so no mesh is built.
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);

    Vector2f text(0.0f, 0.0f);
    if (!content.text.IsEmpty() && m_ImagePosition != kImageOnly)
        text = MeshSize(GetMeasureTextMesh(Rectf(0.0f, 0.0f, 0.0f, 0.0f), content));
    const Texture* imageTexture = ResolveTexture(content.image);
    Vector2f image(0.0f, 0.0f);
    if (imageTexture != nullptr && m_ImagePosition != kTextOnly)
        image = ImagePixelSize(imageTexture);

    Vector2f size(0.0f, 0.0f);
    // For text of 50 by 13 and an image of 16 by 16, image left gives 66 by 16 and image above
    // gives 50 by 29. Padding totals of 8 each way then make these 74 by 24 and 58 by 37.
    switch (m_ImagePosition) {
        case kImageLeft: size = Vector2f(text.x + image.x, std::max(text.y, image.y)); break;
        case kImageAbove: size = Vector2f(std::max(text.x, image.x), text.y + image.y); break;
        case kImageOnly: size = image; break;
        case kTextOnly: size = text; break;
        default: break;
    }
    // Content with neither text nor image still gets the height of one line, so an empty field
    // does not collapse to its padding.
    if (m_ImagePosition != kImageOnly && content.text.IsEmpty() && imageTexture == nullptr)
        size.y = GetLineHeight();
    size.x += float(m_Offsets[kPadding].GetHorizontal());
    size.y += float(m_Offsets[kPadding].GetVertical());
    // Applied after the padding, so a fixed size is the outer size and replaces the measured one
    // entirely; a single fixed side leaves the other measured.
    if (m_FixedWidth != 0.0f)
        size.x = m_FixedWidth;
    if (m_FixedHeight != 0.0f)
        size.y = m_FixedHeight;
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    const float imageHeight = ImagePixelSize(ResolveTexture(content.image)).y;
    // The width is the outer one and loses its padding before wrapping: 200 with 10 on each side
    // leaves 180 for the content. The tall rectangle keeps its height from being what shrinks an
    // image of ordinary size on the left.
    const float textHeight = MeshSize(GetMeasureTextMesh(Rectf(0.0f, 0.0f, width, kMeasureHeight), content)).y;
    float height = 0.0f;
    switch (m_ImagePosition) {
        case kImageLeft: height = std::max(textHeight, imageHeight); break;
        case kImageAbove: height = textHeight + imageHeight; break;
        case kImageOnly: height = imageHeight; break;
        case kTextOnly: height = textHeight; break;
        default: break;
    }
    return height + float(m_Offsets[kPadding].GetVertical());
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const
{
    // The fixed width is the final answer, with no padding added.
    if (m_FixedWidth != 0.0f) {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    // The size and style overrides count only for a style with a font of its own.
    const bool ownFont = ResolveFont(m_Font) != nullptr;
    // Wrap width 0 measures the text unwrapped, which is the most it can use. Plain white serves
    // here because only the width is read.
    const CachedTextMesh* mesh = GetCachedTextMesh(content.text, GetCurrentFont(), m_Alignment,
                                                   kTextAlignFollowAnchor, 0.0f, kGUITabSize, kGUILineSpacing,
                                                   m_RichText, true, ColorRGBA32(255, 255, 255, 255),
                                                   ownFont ? m_FontSize : 0, ownFont ? m_FontStyle : 0);
    maxWidth = MeshSize(mesh).x;
    // Wrapping text can shrink to 32, but text narrower than that asks only for its own width.
    // With 120 wide text, a 16 wide image on the left and 8 of padding, the minimum is 32 + 16 + 8
    // = 56 and the maximum 120 + 16 + 8 = 144.
    minWidth = m_WordWrap ? std::min(maxWidth, kWrappedMinimumWidth) : maxWidth;
    if (const Texture* image = ResolveTexture(content.image)) {
        const float imageWidth = ImagePixelSize(image).x;
        switch (m_ImagePosition) {
            case kImageLeft: minWidth += imageWidth; maxWidth += imageWidth; break;
            case kImageAbove: minWidth = std::max(minWidth, imageWidth); maxWidth = std::max(maxWidth, imageWidth); break;
            // Replaces the text widths measured above instead of combining with them.
            case kImageOnly: minWidth = maxWidth = imageWidth; break;
            default: break;
        }
    }
    const float padding = float(m_Offsets[kPadding].GetHorizontal());
    minWidth += padding;
    maxWidth += padding;
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const
{
    const CachedTextMesh* mesh = GetMeasureTextMesh(rect, content);
    if (mesh == nullptr)
        return Vector2f(0.0f, 0.0f);
    // The mesh works in the padded rectangle without the style's offsets, so they are added here.
    // GetCursorStringIndex subtracts the same sum, and the two have to stay in step or clicks
    // would pick a different character from the one under the cursor.
    return mesh->GetCursorPosition(GetPaddedRect(rect), index) + m_ContentOffset + m_ClipOffset;
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const
{
    const CachedTextMesh* mesh = GetMeasureTextMesh(rect, content);
    if (mesh == nullptr)
        return 0;
    return mesh->GetCursorIndex(GetPaddedRect(rect), point - (m_ContentOffset + m_ClipOffset));
}

Object* GetBuiltinSkin(int index)
{
    if (index < 0 || index >= kBuiltinSkinCount) {
        ErrorString(FormatString("There is no built-in skin %d (0 to %d)", index, kBuiltinSkinCount - 1).c_str());
        return nullptr;
    }
    // Entry 0 is checked whichever index is asked for, so a request for entry 1 or 2 can load the
    // skin too. Before the built-in resources are ready the entry stays 0 and a later call tries
    // again; a skin that has gone is fetched anew in the same way.
    if (ResolveInstanceID(s_BuiltinSkins[0]) == nullptr) {
        Object* skin = AreBuiltinResourcesInitialized()
                           ? GetBuiltinResourceManager().GetResource(kGUISkinClassID, kBuiltinSkinName)
                           : nullptr;
        s_BuiltinSkins[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return ResolveInstanceID(s_BuiltinSkins[index]);
}

Object* GetDefaultSkin()
{
    return GetBuiltinSkin(0);
}

void ResetGUIStyleGlobals()
{
    // Only the remembered IDs are cleared, the objects themselves are not touched; the next
    // request looks them up again.
    s_DefaultFont = 0;
    s_BuiltinFont = 0;
    for (int32_t& skin : s_BuiltinSkins)
        skin = 0;
}

// One function serves as both callbacks, which works because it only writes zeros and may run any
// number of times.
ORVEL_RUNTIME_CALLBACKS(GUIStyle, ResetGUIStyleGlobals, ResetGUIStyleGlobals, 0);
