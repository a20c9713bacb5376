#include "Tools/ContentGenerator/AtlasArt.h"

#include <algorithm>
#include <cmath>

#include "Tools/ContentGenerator/Raster.h"

namespace orvel::content {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kIconSize = 64;
constexpr int kIconsPerRow = 8;

constexpr Colour kWhite = {255, 255, 255};
// An 8-bit RGBA colour of a painted pixel.
struct Rgba {
  uint8_t r, g, b, a;
};
constexpr Colour kRight = {64, 194, 16};
constexpr Colour kWrong = {217, 48, 48};
constexpr Colour kNeutral = {236, 236, 240};
// Outlines and shading of the drawn parts, light to dark; parts are grey so a widget's tint
// colours them.
constexpr Colour kShadow = {70, 70, 96};
constexpr Colour kOutline = {40, 36, 56};
constexpr Colour kShade = {196, 196, 210};
constexpr Colour kLight = {255, 255, 255};
// The groups' colours, as the game's tables give them.
constexpr Colour kGroupColours[kGroupCount] = {{64, 194, 16}, {239, 122, 29}, {217, 64, 144}};

class Sheet {
 public:
  Sheet() : m_Pixels(static_cast<size_t>(kAtlasWidth) * kAtlasHeight * 4, 0) {}

  // Fills the rings (even-odd, sheet pixels) in the colour, over what is there.
  void Fill(const std::vector<PixelRing>& rings, Colour colour) {
    std::vector<uint8_t> coverage = FillCoverage(rings, kAtlasWidth, kAtlasHeight);
    for (size_t i = 0; i < coverage.size(); ++i) {
      const unsigned a = coverage[i];
      if (a == 0) continue;
      uint8_t* p = &m_Pixels[i * 4];
      const unsigned keep = 255 - a;
      p[0] = static_cast<uint8_t>((colour.r * a + p[0] * keep) / 255);
      p[1] = static_cast<uint8_t>((colour.g * a + p[1] * keep) / 255);
      p[2] = static_cast<uint8_t>((colour.b * a + p[2] * keep) / 255);
      p[3] = static_cast<uint8_t>(a + p[3] * keep / 255);
    }
  }
  // Fills the rings with a drop shadow below and to the right: the flat icons get depth.
  void FillRaised(const std::vector<PixelRing>& rings, Colour colour) {
    std::vector<PixelRing> shadow = rings;
    for (PixelRing& ring : shadow)
      for (PixelPoint& p : ring) p.x += 2, p.y += 3;
    Fill(shadow, kShadow);
    Fill(rings, colour);
  }
  // Copies a picture onto the sheet at (x, y).
  void Place(const AtlasPicture& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row)
      for (int column = 0; column < picture.width; ++column) {
        const size_t from = (static_cast<size_t>(row) * picture.width + column) * 4;
        const size_t to = (static_cast<size_t>(y + row) * kAtlasWidth + x + column) * 4;
        for (int c = 0; c < 4; ++c) m_Pixels[to + c] = picture.rgba[from + c];
      }
  }
  // Paints each pixel of the w x h block at (x, y) with paint(u, v), u and v the pixel centre's
  // place across and down the block (0 to 1), over what is there.
  template <typename PaintFunction>
  void Paint(int x, int y, int w, int h, PaintFunction paint) {
    for (int row = 0; row < h; ++row)
      for (int column = 0; column < w; ++column) {
        const Rgba c = paint((column + 0.5) / w, (row + 0.5) / h);
        uint8_t* p = &m_Pixels[(static_cast<size_t>(y + row) * kAtlasWidth + x + column) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
  }
  const std::vector<uint8_t>& Pixels() const { return m_Pixels; }

 private:
  std::vector<uint8_t> m_Pixels;
};

PixelRing Close(PixelRing ring) {
  ring.push_back(ring.front());
  return ring;
}

PixelRing Circle(double cx, double cy, double radius, int steps = 48) {
  PixelRing ring;
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * kPi * i / steps;
    ring.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return Close(ring);
}

PixelRing Rectangle(double x, double y, double w, double h) {
  return Close({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

PixelRing RoundedRectangle(double x, double y, double w, double h, double r) {
  PixelRing ring;
  const double centres[4][2] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= 6; ++i) {
      const double a = kPi / 2 * (corner - 1) + kPi / 2 * i / 6;
      ring.push_back({centres[corner][0] + r * std::cos(a), centres[corner][1] + r * std::sin(a)});
    }
  return Close(ring);
}

PixelRing Star(double cx, double cy, double outer, double inner, int points) {
  PixelRing ring;
  for (int i = 0; i < points * 2; ++i) {
    const double a = -kPi / 2 + kPi * i / points;
    const double r = i % 2 == 0 ? outer : inner;
    ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Close(ring);
}

// A thick segment from (x0, y0) to (x1, y1).
PixelRing Bar(double x0, double y0, double x1, double y1, double thickness) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double nx = -dy / length * thickness / 2, ny = dx / length * thickness / 2;
  return Close({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
}

// An irregular land shape around the centre (the outline icons).
PixelRing Land(double cx, double cy, double size) {
  static const double kRadii[12] = {1.0, 0.8, 0.95, 0.7, 0.9, 1.0, 0.75, 0.85, 0.6, 0.9, 0.8, 0.95};
  PixelRing ring;
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * kPi * i / 12;
    ring.push_back({cx + size * kRadii[i] * std::cos(a), cy + size * kRadii[i] * std::sin(a)});
  }
  return Close(ring);
}

// The icon of a mode, drawn in the 64 x 64 cell at (x, y).
std::vector<PixelRing> ModeIcon(int mode, double x, double y) {
  const double cx = x + 32, cy = y + 32;
  switch (mode) {
    case 0:  // the country's name: a globe
      return {Circle(cx, cy, 26), Circle(cx, cy, 20), Bar(cx - 20, cy, cx + 20, cy, 4)};
    case 1: {  // the marked place: a pin
      PixelRing pin = Circle(cx, cy - 8, 18);
      pin.pop_back();
      pin.push_back({cx, cy + 28});
      pin.push_back(pin.front());
      return {pin, Circle(cx, cy - 8, 7)};
    }
    case 2:  // the larger of two: two bars
      return {Rectangle(x + 12, y + 30, 16, 24), Rectangle(x + 36, y + 10, 16, 44)};
    case 3:  // the daily word: a letter tile
      return {RoundedRectangle(x + 8, y + 8, 48, 48, 8), Rectangle(x + 20, y + 18, 24, 6),
              Rectangle(x + 29, y + 18, 6, 30)};
    case 4:  // the outline: a land ring
      return {Land(cx, cy, 26), Land(cx, cy, 19)};
    case 5:  // the area: a square with a corner mark
      return {Rectangle(x + 10, y + 10, 44, 44), Rectangle(x + 16, y + 16, 32, 32),
              Rectangle(x + 16, y + 40, 8, 8)};
    case 6:  // a neighbour: two lands side by side
      return {Land(cx - 13, cy, 16), Land(cx + 15, cy + 2, 14)};
    case 7:  // the territories: islands
      return {Circle(cx - 14, cy - 10, 9), Circle(cx + 12, cy - 4, 12), Circle(cx - 4, cy + 16, 7)};
    case 8:  // the distance: two points and a line
      return {Circle(x + 14, y + 46, 8), Circle(x + 50, y + 18, 8), Bar(x + 14, y + 46, x + 50, y + 18, 4)};
    case 9:  // the continent: a large land
      return {Land(cx, cy, 28)};
    case 10:  // the bare outline: a thin land ring
      return {Land(cx, cy, 27), Land(cx, cy, 24)};
    default:  // the capital: a star
      return {Star(cx, cy, 28, 12, 5)};
  }
}


// A heart in the 64 x 64 cell at (x, y), shrunk by inset pixels: two lobes over a point.
PixelRing Heart(double x, double y, double inset) {
  PixelRing ring;
  const int steps = 64;
  for (int i = 0; i < steps; ++i) {
    const double t = 2 * kPi * i / steps;
    // The classic heart curve, 32 units wide and 30 high, its point down.
    const double hx = 16 * std::pow(std::sin(t), 3);
    const double hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    const double k = (28.0 - inset) / 17.0;
    ring.push_back({x + 32 + hx * k, y + 30 - hy * k});
  }
  return Close(ring);
}

uint8_t Channel(double v) {
  return static_cast<uint8_t>(std::lround(std::min(255.0, std::max(0.0, v))));
}

PixelRing Ellipse(double cx, double cy, double rx, double ry, int steps = 48) {
  PixelRing ring;
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * kPi * i / steps;
    ring.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return Close(ring);
}

// A character's part drawn like the rest of the game's art: a dark outline, the body in light
// grey with a shaded lower-right side and a highlight at the top left. shape(inset) gives the
// part's ring shrunk by inset pixels.
template <typename Shape>
void DrawPart(Sheet& sheet, Shape shape) {
  sheet.Fill({shape(0.0)}, kOutline);
  sheet.Fill({shape(3.0)}, kShade);
  PixelRing lit = shape(6.0);
  for (PixelPoint& p : lit) p.x -= 2, p.y -= 2;
  sheet.Fill({lit}, kLight);
}

}  // namespace

std::vector<AtlasEntry> AddAtlas(const GameTables& tables, const std::vector<AtlasPicture>& titles,
                                 std::map<std::string, std::string>& files) {
  Sheet sheet;
  std::vector<AtlasEntry> entries;
  auto add = [&](const std::string& name, int x, int y, int w, int h, int border) {
    AtlasEntry e;
    e.name = name;
    e.x = x, e.y = y, e.width = w, e.height = h;
    e.innerX = x + border, e.innerY = y + border;
    e.innerWidth = w - 2 * border, e.innerHeight = h - 2 * border;
    entries.push_back(e);
  };
  // Rows 0 and 1: the mode icons, 64 x 64 each.
  for (int mode = 0; mode < kModeCount; ++mode) {
    const int x = (mode % kIconsPerRow) * kIconSize;
    const int y = (mode / kIconsPerRow) * kIconSize;
    sheet.FillRaised(ModeIcon(mode, x, y), kWhite);
    add(tables.modeIconNames[static_cast<size_t>(mode)], x, y, kIconSize, kIconSize, 0);
  }
  // Beside the second row of icons: the play icon, the tick and the cross, the daily marks and a
  // plain white square.
  int x = 4 * kIconSize;
  const int row = kIconSize;
  sheet.FillRaised({Close({{x + 18.0, row + 12.0}, {x + 52.0, row + 32.0}, {x + 18.0, row + 52.0}})}, kWhite);
  add("IconPlay", x, row, kIconSize, kIconSize, 0);
  x += kIconSize;
  sheet.FillRaised({Bar(x + 12, row + 34, x + 26, row + 48, 9), Bar(x + 26, row + 48, x + 52, row + 16, 9)}, kRight);
  add("Tick", x, row, kIconSize, kIconSize, 0);
  x += kIconSize;
  sheet.FillRaised({Bar(x + 14, row + 14, x + 50, row + 50, 9), Bar(x + 50, row + 14, x + 14, row + 50, 9)}, kWrong);
  add("Cross", x, row, kIconSize, kIconSize, 0);
  x += kIconSize;
  sheet.Fill({Circle(x + 16, row + 16, 12)}, kRight);
  add("DailyMarkDone", x, row, 32, 32, 0);
  sheet.Fill({Circle(x + 48, row + 16, 12), Circle(x + 48, row + 16, 8)}, kWhite);
  add("DailyMarkOpen", x + 32, row, 32, 32, 0);
  sheet.Fill({Rectangle(x + 4, row + 36, 24, 24)}, kWhite);
  add("White", x + 8, row + 40, 16, 16, 4);
  // Row 2: nine-sliced answer buttons, a picture frame and the toggles.
  const int buttons = 2 * kIconSize;
  const Colour buttonColours[3] = {kNeutral, kRight, kWrong};
  const char* const buttonNames[3] = {"ButtonNeutral", "ButtonRight", "ButtonWrong"};
  for (int b = 0; b < 3; ++b) {
    const int bx = b * 96;
    sheet.Fill({RoundedRectangle(bx + 2, buttons + 2, 92, 44, 14)}, buttonColours[b]);
    add(buttonNames[b], bx, buttons, 96, 48, 16);
  }
  x = 3 * 96;
  sheet.Fill({RoundedRectangle(x + 2, buttons + 2, 60, 60, 10), RoundedRectangle(x + 10, buttons + 10, 44, 44, 4)},
             kWhite);
  add("PictureFrame", x, buttons, 64, 64, 12);
  x += 64;
  sheet.Fill({RoundedRectangle(x + 4, buttons + 12, 56, 28, 14), Circle(x + 46, buttons + 26, 11)}, kRight);
  add("ImageOn", x, buttons, 64, 52, 0);
  x += 64;
  sheet.Fill({RoundedRectangle(x + 4, buttons + 12, 56, 28, 14)}, {150, 150, 160});
  sheet.Fill({Circle(x + 18, buttons + 26, 11)}, kWhite);
  add("ImageOff", x, buttons, 64, 52, 0);
  // Row 3: the letter tiles' backs, by group.
  const int tiles = 3 * kIconSize;
  for (int g = 0; g < kGroupCount; ++g) {
    const int tx = g * kIconSize;
    sheet.Fill({RoundedRectangle(tx + 4, tiles + 4, 56, 56, 10)}, kGroupColours[g]);
    add("TileBack" + std::to_string(g), tx, tiles, kIconSize, kIconSize, 14);
  }
  // Beside them: the level badge, a round seal.
  const int badge = 3 * kIconSize;
  sheet.Fill({Star(badge + 32, tiles + 32, 30, 24, 12)}, {250, 200, 40});
  sheet.Fill({Circle(badge + 32, tiles + 32, 20)}, kWhite);
  add("LevelBadge", badge, tiles, kIconSize, kIconSize, 0);
  // Rows 4 to 6: the game's title in each language.
  int titleY = 4 * kIconSize;
  for (const AtlasPicture& title : titles) {
    if (title.width != kTitleWidth || title.height != kTitleHeight || titleY + kTitleHeight > 7 * kIconSize)
      continue;
    sheet.Place(title, 0, titleY);
    add(title.name, 0, titleY, kTitleWidth, kTitleHeight, 0);
    titleY += kTitleHeight;
  }
  // Row 7: the characters' parts (a head, a body, a limb with its hand, the eyes) and the modes
  // icon of the results.
  const int parts = 7 * kIconSize;
  DrawPart(sheet, [&](double inset) { return Ellipse(32, parts + 32, 30 - inset, 30 - inset); });
  add("FigureHead", 0, parts, kIconSize, kIconSize, 0);
  add("Dot", 0, parts, kIconSize, kIconSize, 0);
  DrawPart(sheet, [&](double inset) {
    return RoundedRectangle(64 + 4 + inset, parts + 2 + inset, 56 - 2 * inset, 60 - 2 * inset, 18 - inset);
  });
  add("FigureBody", 64, parts, kIconSize, kIconSize, 0);
  DrawPart(sheet, [&](double inset) {
    return RoundedRectangle(128 + 4 + inset, parts + 2 + inset, 24 - 2 * inset, 60 - 2 * inset, 12 - inset);
  });
  add("FigureLimb", 128, parts, 32, kIconSize, 0);
  sheet.Fill({Ellipse(160 + 18, parts + 16, 8, 10), Ellipse(160 + 46, parts + 16, 8, 10)}, kOutline);
  sheet.Fill({Circle(160 + 20, parts + 13, 3), Circle(160 + 48, parts + 13, 3)}, kLight);
  add("FigureEyes", 160, parts, kIconSize, 32, 0);
  x = 224;
  sheet.FillRaised({RoundedRectangle(x + 10, parts + 10, 20, 20, 5), RoundedRectangle(x + 34, parts + 10, 20, 20, 5),
                    RoundedRectangle(x + 10, parts + 34, 20, 20, 5), RoundedRectangle(x + 34, parts + 34, 20, 20, 5)},
                   kWhite);
  add("IconModes", x, parts, kIconSize, kIconSize, 0);
  // A cloud of three puffs over a flat base.
  x = 288;
  const std::vector<PixelRing> puffs = {Circle(x + 30, parts + 38, 20), Circle(x + 52, parts + 28, 24),
                                        Circle(x + 72, parts + 40, 17), RoundedRectangle(x + 12, parts + 38, 78, 20, 10)};
  for (const PixelRing& puff : puffs) sheet.Fill({puff}, kShade);
  for (const PixelRing& puff : puffs) {
    PixelRing lit = puff;
    for (PixelPoint& p : lit) p.y -= 3;
    sheet.Fill({lit}, kLight);
  }
  add("Cloud", x, parts, 96, kIconSize, 0);

  // Beside the cloud: a shade that fades from opaque at the top to clear at the bottom (the
  // round's header band, tinted).
  x = 384;
  sheet.Paint(x, parts, 32, kIconSize, [](double, double v) {
    const double fade = v < 0.45 ? 1.0 : std::pow(std::max(0.0, 1.0 - (v - 0.45) / 0.55), 1.6);
    return Rgba{255, 255, 255, Channel(255 * fade)};
  });
  add("HeaderShade", x, parts, 32, kIconSize, 0);
  // Beside the level badge: the life icon, a heart drawn like the characters' parts (grey, so
  // that the icon's colour tints it), and the timer's capsules: a grey one for the track and a
  // coloured one, lit from above, for the time left.
  x = 256;
  DrawPart(sheet, [&](double inset) { return Heart(x, tiles, inset); });
  add("Heart", x, tiles, kIconSize, kIconSize, 0);
  x = 320;
  sheet.Fill({RoundedRectangle(x + 1, tiles + 1, 30, 14, 7)}, kWhite);
  add("Capsule", x, tiles, 32, 16, 7);
  sheet.Paint(x, tiles + 16, 32, 16, [](double u, double v) {
    // Inside the capsule: yellow-green, lighter at the top; outside: clear with a soft edge.
    const double px = u * 32, py = v * 16;
    const double cx = std::min(std::max(px, 8.0), 24.0), cy = 8.0;
    const double d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    const double a = std::min(1.0, std::max(0.0, 7.5 - d));
    const double light = 1.0 - v;
    return Rgba{Channel(150 + 70 * light), Channel(205 + 40 * light), Channel(40 + 80 * light), Channel(255 * a)};
  });
  add("TimerFill", x, tiles + 16, 32, 16, 7);
  // Beside the capsules: the frames of a judged picture answer, right and wrong.
  const Colour frameColours[2] = {kRight, kWrong};
  const char* const frameNames[2] = {"PictureFrameRight", "PictureFrameWrong"};
  for (int f = 0; f < 2; ++f) {
    const int fx = 352 + f * 64;
    sheet.Fill({RoundedRectangle(fx + 2, tiles + 2, 60, 60, 10), RoundedRectangle(fx + 10, tiles + 10, 44, 44, 4)},
               frameColours[f]);
    add(frameNames[f], fx, tiles, 64, 64, 12);
  }
  // Beside the toggles: the main menu's backdrop, a soft light round the emblem (high up in the
  // middle) fading into the clear night; stretched over the whole screen.
  sheet.Paint(480, buttons, 32, kIconSize, [](double u, double v) {
    // In the screen's proportions (640 x 1136), from the emblem's place.
    const double dx = (u - 0.5) * 640, dy = (v - 0.236) * 1136;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double glow = std::pow(std::max(0.0, 1.0 - d / 520.0), 2.2);
    return Rgba{96, 150, 230, Channel(255 * 0.42 * glow)};
  });
  add("MenuSky", 480, buttons, 32, kIconSize, 0);
  files[kAtlasSheetFile] = EncodePng(kAtlasWidth, kAtlasHeight, sheet.Pixels());
  return entries;
}

}  // namespace orvel::content
