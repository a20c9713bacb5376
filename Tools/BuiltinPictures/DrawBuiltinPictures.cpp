// Draws the pictures of the built-in resources as PNG files into the folder given. Into its
// "GameSkin" folder the built-in GUI skin's background textures: flat panels with a lighter rim
// for boxes, windows and fields, shaded buttons, toggle boxes with a check mark, slider and
// scroll-bar troughs and thumbs. Each picture's rim is as wide as the border its style gives it,
// so that the picture stretches without smearing the rim. Beside it "Soft.png", the default spot
// light cookie: a white disc whose alpha falls smoothly from the middle to nothing at the rim of
// the circle the picture holds, and is nothing in the corners.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Colour {
    float r, g, b, a;
};

Colour Mix(const Colour& from, const Colour& to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

class Picture {
public:
    Picture(int width, int height) : m_Width(width), m_Height(height), m_Pixels(size_t(width) * height, {0, 0, 0, 0}) {}

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    void Set(int x, int y, const Colour& colour)
    {
        if (x >= 0 && y >= 0 && x < m_Width && y < m_Height)
            m_Pixels[size_t(y) * m_Width + x] = colour;
    }

    /// A top-to-bottom gradient over the rectangle.
    void Fill(int x0, int y0, int width, int height, const Colour& top, const Colour& bottom)
    {
        for (int y = y0; y < y0 + height; ++y) {
            const float t = height > 1 ? float(y - y0) / float(height - 1) : 0.0f;
            for (int x = x0; x < x0 + width; ++x)
                Set(x, y, Mix(top, bottom, t));
        }
    }

    /// A one-pixel frame just inside the rectangle, its corners left clear (a rounded look).
    void Frame(int x0, int y0, int width, int height, const Colour& colour)
    {
        for (int x = x0 + 1; x < x0 + width - 1; ++x) {
            Set(x, y0, colour);
            Set(x, y0 + height - 1, colour);
        }
        for (int y = y0 + 1; y < y0 + height - 1; ++y) {
            Set(x0, y, colour);
            Set(x0 + width - 1, y, colour);
        }
    }

    bool Write(const std::string& path) const
    {
        std::vector<uint8_t> bytes;
        bytes.reserve(m_Pixels.size() * 4);
        for (const Colour& c : m_Pixels)
            for (float channel : {c.r, c.g, c.b, c.a})
                bytes.push_back(uint8_t(std::lround(std::min(1.0f, std::max(0.0f, channel)) * 255.0f)));
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = unsigned(m_Width);
        image.height = unsigned(m_Height);
        image.format = PNG_FORMAT_RGBA;
        return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    }

private:
    int m_Width;
    int m_Height;
    std::vector<Colour> m_Pixels;
};

const Colour kRim = {0.55f, 0.57f, 0.62f, 1.0f};
const Colour kDarkRim = {0.12f, 0.12f, 0.14f, 1.0f};
const Colour kFocusRim = {0.45f, 0.65f, 1.0f, 1.0f};

/// A panel: a body of one colour inside a rim.
Picture Panel(int width, int height, const Colour& top, const Colour& bottom, const Colour& rim)
{
    Picture picture(width, height);
    picture.Fill(1, 1, width - 2, height - 2, top, bottom);
    picture.Frame(0, 0, width, height, rim);
    return picture;
}

/// An opaque shaded button, its grey drawn a third of the way towards the tint when one is given.
Picture Button(float light, const Colour* tint = nullptr)
{
    Colour top = {light, light, light + 0.03f, 1.0f};
    Colour bottom = {light * 0.6f, light * 0.6f, light * 0.65f, 1.0f};
    if (tint != nullptr) {
        top = Mix(top, *tint, 0.35f);
        bottom = Mix(bottom, *tint, 0.35f);
    }
    return Panel(16, 16, top, bottom, kDarkRim);
}

/// A 14-pixel box at the top left of a 16-pixel picture, with a check mark when on; the rest is
/// clear, and the style stretches only that part (the textures are drawn unfiltered).
Picture Toggle(float light, bool on, const Colour& rim)
{
    Picture picture(16, 16);
    picture.Fill(1, 1, 12, 12, {light, light, light + 0.03f, 1.0f}, {light * 0.6f, light * 0.6f, light * 0.65f, 1.0f});
    picture.Frame(0, 0, 14, 14, rim);
    if (on) {
        const Colour mark = {0.95f, 0.95f, 0.95f, 1.0f};
        for (int i = 0; i < 3; ++i)
            for (int w = 0; w < 2; ++w)
                picture.Set(3 + i + w, 6 + i, mark);
        for (int i = 0; i < 6; ++i)
            for (int w = 0; w < 2; ++w)
                picture.Set(5 + i + w, 8 - i, mark);
    }
    return picture;
}

/// A thin trough across the middle of the picture.
Picture Trough(int width, int height, bool horizontal)
{
    Picture picture(width, height);
    const Colour body = {0.1f, 0.1f, 0.11f, 0.9f};
    if (horizontal) {
        picture.Fill(0, height / 2 - 2, width, 4, body, body);
        picture.Frame(0, height / 2 - 3, width, 6, kRim);
    } else {
        picture.Fill(width / 2 - 2, 0, 4, height, body, body);
        picture.Frame(width / 2 - 3, 0, 6, height, kRim);
    }
    return picture;
}

/// The spot light cookie: the cone's cross-section fills the picture, its rim touching the
/// picture's edges. Alpha 1 within a fifth of the radius, then a smooth step down to 0 at the rim.
Picture SpotCookie(int size)
{
    Picture picture(size, size);
    const float half = 0.5f * float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float t = std::min(1.0f, std::max(0.0f, (1.0f - r) / 0.8f));
            picture.Set(x, y, {1.0f, 1.0f, 1.0f, t * t * (3.0f - 2.0f * t)});
        }
    return picture;
}

const int kSpotCookieSize = 64;

struct Texture {
    const char* name;
    Picture picture;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const Colour blue = {0.25f, 0.45f, 0.9f, 1.0f};
    const Colour panelTop = {0.16f, 0.17f, 0.2f, 0.85f};
    const Colour panelBottom = {0.1f, 0.1f, 0.12f, 0.85f};
    Picture window = Panel(32, 32, panelTop, panelBottom, kRim);
    window.Fill(1, 1, 30, 16, {0.3f, 0.32f, 0.38f, 1.0f}, {0.2f, 0.21f, 0.25f, 1.0f});
    Picture windowOn = Panel(32, 32, panelTop, panelBottom, kFocusRim);
    windowOn.Fill(1, 1, 30, 16, {0.3f, 0.42f, 0.7f, 1.0f}, {0.2f, 0.28f, 0.5f, 1.0f});
    const Texture textures[] = {
        {"box.png", Panel(16, 16, panelTop, panelBottom, kRim)},
        {"button active.png", Button(0.25f)},
        {"button hover.png", Button(0.55f)},
        {"button on hover.png", Button(0.55f, &blue)},
        {"button on.png", Button(0.45f, &blue)},
        {"button.png", Button(0.45f)},
        {"horizontal scrollbar thumb.png", Panel(16, 13, {0.5f, 0.5f, 0.52f, 1.0f}, {0.35f, 0.35f, 0.37f, 1.0f}, kDarkRim)},
        {"horizontal scrollbar.png", Panel(32, 15, {0.08f, 0.08f, 0.09f, 0.9f}, {0.12f, 0.12f, 0.13f, 0.9f}, kRim)},
        {"horizontalslider.png", Trough(16, 12, true)},
        {"slider thumb active.png", Button(0.3f, &blue)},
        {"slider thumb.png", Button(0.5f)},
        {"slidert humb hover.png", Button(0.62f)},
        {"toggle active.png", Toggle(0.25f, false, kDarkRim)},
        {"toggle hover.png", Toggle(0.55f, false, kDarkRim)},
        {"toggle on hover.png", Toggle(0.55f, true, kFocusRim)},
        {"toggle on.png", Toggle(0.45f, true, kDarkRim)},
        {"toggle on active.png", Toggle(0.25f, true, kDarkRim)},
        {"toggle.png", Toggle(0.45f, false, kDarkRim)},
        {"vertical scrollbar thumb.png", Panel(13, 16, {0.5f, 0.5f, 0.52f, 1.0f}, {0.35f, 0.35f, 0.37f, 1.0f}, kDarkRim)},
        {"vertical scrollbar.png", Panel(15, 32, {0.08f, 0.08f, 0.09f, 0.9f}, {0.12f, 0.12f, 0.13f, 0.9f}, kRim)},
        {"verticalslider.png", Trough(12, 16, false)},
        {"window on.png", windowOn},
        {"window.png", window},
        {"textfield.png", Panel(16, 16, {0.05f, 0.05f, 0.06f, 1.0f}, {0.08f, 0.08f, 0.09f, 1.0f}, kRim)},
        {"textfield on.png", Panel(16, 16, {0.05f, 0.05f, 0.06f, 1.0f}, {0.08f, 0.08f, 0.09f, 1.0f}, kFocusRim)},
        {"textfield hover.png", Panel(16, 16, {0.07f, 0.07f, 0.08f, 1.0f}, {0.1f, 0.1f, 0.11f, 1.0f}, {0.75f, 0.77f, 0.8f, 1.0f})},
    };
    for (const Texture& texture : textures) {
        const std::string path = std::string(argv[1]) + "/GameSkin/" + texture.name;
        if (!texture.picture.Write(path)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string cookie = std::string(argv[1]) + "/Soft.png";
    if (!SpotCookie(kSpotCookieSize).Write(cookie)) {
        std::fprintf(stderr, "could not write %s\n", cookie.c_str());
        return 1;
    }
    return 0;
}
