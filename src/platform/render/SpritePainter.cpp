/*
 * Paints the interface's pictures in memory, chosen by name in paintSprite. A shape is a function
 * giving the signed distance from a pixel to its edge; Painter turns that distance into soft-edged
 * coverage and lays colour over what is already there, so later calls cover or cut earlier ones.
 * Shapes combine by arithmetic on distances: min joins, max intersects, subtracting grows, and abs
 * turns an edge into a line. Letters come from FreeType through Lettering and go into the same
 * pixels by Painter::blend. Each picture function ends by converting its Painter to an 8-bit
 * Texture.
 */
#include "platform/render/SpritePainter.h"

#include "platform/text/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ft2build.h>
#include <string>
#include <vector>
#include FT_FREETYPE_H

namespace esc {

namespace {

constexpr float pi = 3.14159265f;

// Holds straight colour when passed to Painter as paint, but premultiplied colour when stored as
// one of its pixels.
struct Rgba {
  float r, g, b, a;
};

constexpr Rgba white{1, 1, 1, 1};
constexpr Rgba shade{0, 0, 0, 0.55f};

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances in pixels, negative inside, x right and y down.
float circle(float x, float y, float cx, float cy, float r) { return length(x - cx, y - cy) - r; }

// A line with round ends of radius r. The point is projected on the line and t clamped to its
// ends: for (32, 8) to (32, 24) with r = 2, the point (35, 16) gives t = 0.5 and a distance of 3 -
// 2 = 1. The ends must differ, or the division is by zero.
float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return length(px - dx * t, py - dy * t) - r;
}

// hw and hh are half the full size, rounding included, so r should not exceed either. On the right
// edge of a box with hw = 13 and r = 3, qx is 3 and the result 3 - 3 = 0.
float box(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A convex polygon, its corners in either winding.
float convex(float x, float y, const std::vector<std::array<float, 2>>& points) {
  // The mean of the corners lies inside a convex polygon, which is how the loop below tells the
  // inner side of an edge without knowing the winding.
  float mx = 0, my = 0;
  for (const auto& point : points) {
    mx += point[0];
    my += point[1];
  }
  mx /= static_cast<float>(points.size());
  my /= static_cast<float>(points.size());
  float d = -1e9f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    // A normal to the edge, of either sign until the test below turns it away from the middle. Two
    // equal neighbouring corners would give a zero length to divide by.
    float nx = b[1] - a[1], ny = a[0] - b[0];
    const float len = length(nx, ny);
    nx /= len;
    ny /= len;
    if (nx * (mx - a[0]) + ny * (my - a[1]) > 0) {
      nx = -nx;
      ny = -ny;
    }
    // The largest distance over the edges' lines is the one that counts, since an inside point is
    // behind all of them. Beyond a corner this is less than the true distance, so a grown polygon
    // keeps sharp corners instead of round ones.
    d = std::max(d, nx * (x - a[0]) + ny * (y - a[1]));
  }
  return d;
}

// Premultiplied pixels painted shape over shape.
class Painter {
public:
  // The pixels start as zeros, that is fully transparent, stored row by row from the top.
  Painter(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

  int width() const { return width_; }
  int height() const { return height_; }

  template <class Distance>
  void fill(Distance distance, Rgba color) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // Measured at the pixel's centre, the edge fades over one pixel: a distance of -0.5 or
        // less is full coverage, 0 is half, and 0.5 or more is none. This needs distances in true
        // pixels; a scaled one would blur or sharpen the edge.
        const float coverage = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        if (coverage > 0) blend(x, y, color, coverage);
      }
    }
  }

  // Paints straight colour over the premultiplied pixel. White at coverage 0.5 over black with
  // alpha 0.55 gives colour 0.5 and alpha 0.5 + 0.55 * 0.5 = 0.775. It does not check x and y, so
  // callers must keep them inside the picture.
  void blend(int x, int y, Rgba color, float coverage) {
    Rgba& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
    const float a = color.a * coverage;
    p = {color.r * a + p.r * (1 - a), color.g * a + p.g * (1 - a), color.b * a + p.b * (1 - a), a + p.a * (1 - a)};
  }

  // Cuts a shape out of what is painted.
  template <class Distance>
  void erase(Distance distance) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float coverage = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        Rgba& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
        // All four channels shrink by the same factor, which keeps the pixel premultiplied; full
        // coverage brings it back to transparent.
        p = {p.r * (1 - coverage), p.g * (1 - coverage), p.b * (1 - coverage), p.a * (1 - coverage)};
      }
    }
  }

  // Rounds each channel to 0..255 in r, g, b, a order, leaving the colour premultiplied as the
  // blending made it.
  Texture texture() const {
    Texture out;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      const Rgba& p = pixels_[i];
      const float channels[4] = {p.r, p.g, p.b, p.a};
      for (int c = 0; c < 4; ++c) out.rgba[i * 4 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(channels[c], 0.0f, 1.0f) * 255));
    }
    return out;
  }

private:
  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

// Writes text with the game's own face, centred on (cx, cy).
class Lettering {
public:
  // Does not report failure: without the library or a face the handles stay null and write draws
  // nothing, so the pictures come out without letters.
  Lettering() {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    const std::string regular = Font::defaultPath();
    std::string bold = regular;
    // Turns DejaVuSans.ttf into DejaVuSans-Bold.ttf; a path to another font is kept as it is.
    if (const auto at = bold.rfind(".ttf"); at != std::string::npos && bold.find("DejaVuSans.ttf") != std::string::npos) {
      bold.insert(at, "-Bold");
    }
    // The regular file is tried only when the bold one does not open, and the face is given up
    // only when both fail.
    if (FT_New_Face(library_, bold.c_str(), 0, &face_) != 0 && FT_New_Face(library_, regular.c_str(), 0, &face_) != 0) {
      face_ = nullptr;
    }
  }
  // The face goes first, because closing the library also destroys the faces opened from it.
  ~Lettering() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  // A copy would release the same FreeType handles a second time.
  Lettering(const Lettering&) = delete;
  Lettering& operator=(const Lettering&) = delete;

  // Goes through the text twice, first adding up the advances to find the width, then drawing from
  // half that width left of cx. Each byte is looked up as one character code, so text beyond ASCII
  // in UTF-8 would not come out as its letters. A glyph that fails to load is skipped in both
  // passes.
  void write(Painter& painter, std::string_view text, float cx, float cy, float pixels, Rgba color) {
    if (!face_ || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(1.0f, pixels))) != 0) return;
    float width = 0;
    for (char c : text) {
      if (FT_Load_Char(face_, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) {
        // FreeType gives advances in 64ths of a pixel.
        width += static_cast<float>(face_->glyph->advance.x) / 64;
      }
    }
    // Capitals and digits sit centred: their height is about 0.73 em in this face.
    const float baseline = cy + pixels * 0.365f;
    // The pen stays fractional and is rounded only to place a glyph, so rounding errors do not add
    // up along the word.
    float pen = cx - width / 2;
    for (char c : text) {
      if (FT_Load_Char(face_, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot g = face_->glyph;
      const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
      // bitmap_top counts upward from the baseline to the glyph's first row, while y here grows
      // downward.
      const int top = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
      for (unsigned row = 0; row < g->bitmap.rows; ++row) {
        for (unsigned column = 0; column < g->bitmap.width; ++column) {
          const int x = left + static_cast<int>(column);
          const int y = top + static_cast<int>(row);
          // Clips glyphs that hang over the border, as the letters at both ends of the compass
          // strip do.
          if (x < 0 || y < 0 || x >= painter.width() || y >= painter.height()) continue;
          // Rows are pitch bytes apart, which may be more than the glyph's width; each byte is
          // coverage from 0 to 255.
          const float coverage = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + column] / 255.0f;
          if (coverage > 0) painter.blend(x, y, color, coverage);
        }
      }
      pen += static_cast<float>(g->advance.x) / 64;
    }
  }

private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Each shape with a dark rim under it, so that it reads over a bright sky as over a dark wall.
template <class Distance>
void outlined(Painter& p, Distance distance, float rim = 1.5f) {
  // Subtracting rim moves the edge outward by that many pixels. The dark shape has to go first, so
  // that white then covers all but the rim.
  p.fill([&](float x, float y) { return distance(x, y) - rim; }, shade);
  p.fill(distance, white);
}

Texture crosshairDot() {
  Painter p(64, 64);
  outlined(p, [](float x, float y) { return circle(x, y, 32, 32, 5); });
  return p.texture();
}

Texture crosshairCross() {
  Painter p(64, 64);
  outlined(p, [](float x, float y) {
    // Four arms around an open middle: the upper one ends at y = 24 and the lower starts at 40,
    // each with a round end 2 pixels further in.
    return std::min({segment(x, y, 32, 8, 32, 24, 2), segment(x, y, 32, 40, 32, 56, 2), segment(x, y, 8, 32, 24, 32, 2),
                     segment(x, y, 40, 32, 56, 32, 2)});
  });
  return p.texture();
}

Texture crosshairCircle() {
  Painter p(64, 64);
  outlined(p, [](float x, float y) {
    // The absolute value makes a ring centred on radius 20 and 3.2 pixels wide out of the disc;
    // min adds the dot in the middle.
    return std::min(std::abs(circle(x, y, 32, 32, 20)) - 1.6f, circle(x, y, 32, 32, 2.5f));
  });
  return p.texture();
}

Texture crosshairSquare() {
  Painter p(64, 64);
  outlined(p, [](float x, float y) {
    float d = 1e9f;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        // One corner bracket per sign pair, its arms running inward. For -1, -1 the corner is (14,
        // 14) and the arms end at (24, 14) and (14, 24).
        const float cx = 32 + sx * 18, cy = 32 + sy * 18;
        d = std::min({d, segment(x, y, cx, cy, cx - sx * 10, cy, 1.8f), segment(x, y, cx, cy, cx, cy - sy * 10, 1.8f)});
      }
    }
    return std::min(d, circle(x, y, 32, 32, 2));
  });
  return p.texture();
}

Texture crosshairHit() {
  Painter p(64, 64);
  outlined(p, [](float x, float y) {
    float d = 1e9f;
    for (float sx : {-1.0f, 1.0f}) {
      // Four diagonal strokes, from 9 to 21 pixels out on both axes, leave the middle of the X
      // open.
      for (float sy : {-1.0f, 1.0f}) d = std::min(d, segment(x, y, 32 + sx * 9, 32 + sy * 9, 32 + sx * 21, 32 + sy * 21, 2.2f));
    }
    return d;
  });
  return p.texture();
}

Texture waypointDiamond() {
  Painter p(128, 128);
  const auto diamond = [](float inset) {
    // The sum of the offsets times 1/√2 is the distance measured square to the sides. The sides
    // lie 40 from the centre, which puts the corners about 56.6 away, inside the 64 available even
    // with the rim.
    return [inset](float x, float y) { return (std::abs(x - 64) + std::abs(y - 64)) * 0.7071f - (40 - inset); };
  };
  p.fill([&](float x, float y) { return diamond(0)(x, y) - 3; }, shade);
  p.fill(diamond(0), white);
  // Cuts through the white and the shade under it, so the band between insets 7 and 14 is
  // see-through; the smaller diamond must be painted after this.
  p.erase(diamond(7));
  p.fill(diamond(14), white);
  return p.texture();
}

Texture waypointArrow() {
  Painter p(128, 128);
  // Not convex as a whole: the head and the shaft are shapes of their own.
  const std::vector<std::array<float, 2>> tip{{64, 14}, {104, 70}, {24, 70}};
  // The shaft's box starts at y = 60 and the head ends at 70, so they overlap and no seam shows
  // where they join.
  const auto arrow = [&](float x, float y) { return std::min(convex(x, y, tip), box(x, y, 64, 86, 13, 26, 3)); };
  p.fill([&](float x, float y) { return arrow(x, y) - 3; }, shade);
  p.fill(arrow, white);
  return p.texture();
}

// A white disc with the sign cut out of it, so that whatever lies behind shows through the sign. A
// kind outside 0 to 4 leaves the disc whole.
Texture roundBadge(int kind) {
  Painter p(64, 64);
  p.fill([](float x, float y) { return circle(x, y, 32, 32, 29); }, white);
  const auto cut = [&](auto distance) { p.erase(distance); };
  switch (kind) {
    case 0:  // done: a tick
      cut([](float x, float y) { return std::min(segment(x, y, 18, 33, 28, 43, 4), segment(x, y, 28, 43, 46, 22, 4)); });
      break;
    case 1:  // failed: a cross
      cut([](float x, float y) { return std::min(segment(x, y, 21, 21, 43, 43, 4), segment(x, y, 43, 21, 21, 43, 4)); });
      break;
    case 2:  // still to do: a hollow ring
      cut([](float x, float y) { return circle(x, y, 32, 32, 22); });
      break;
    case 3:  // skipped: a bar
      cut([](float x, float y) { return segment(x, y, 19, 32, 45, 32, 4); });
      break;
    case 4:  // information: an i
      cut([](float x, float y) { return std::min(circle(x, y, 32, 18, 4.5f), segment(x, y, 32, 28, 32, 48, 4)); });
      break;
  }
  return p.texture();
}

Texture star(int size) {
  Painter p(size, size);
  const float c = size / 2.0f;
  const float outer = size * 0.46f;
  const float inner = outer * 0.45f;
  const auto starShape = [&](float x, float y) {
    // The star as five kites from the centre, each one convex.
    float d = 1e9f;
    for (int i = 0; i < 5; ++i) {
      // The angle of point i, starting straight up, since y grows downward and -pi/2 is therefore
      // the top. The notches l and r lie 36 degrees to either side, at 0.45 of the outer radius.
      const float a = -pi / 2 + static_cast<float>(i) * 2 * pi / 5;
      const float l = a - pi / 5, r = a + pi / 5;
      const std::vector<std::array<float, 2>> kite{{c, c},
                                                   {c + inner * std::cos(l), c + inner * std::sin(l)},
                                                   {c + outer * std::cos(a), c + outer * std::sin(a)},
                                                   {c + inner * std::cos(r), c + inner * std::sin(r)}};
      d = std::min(d, convex(x, y, kite));
    }
    return d;
  };
  p.fill(starShape, white);
  return p.texture();
}

Texture heart() {
  Painter p(64, 64);
  // The triangle's upper corners fall just inside the two circles, so the outline runs from lobe
  // to point without a step.
  const std::vector<std::array<float, 2>> point{{8.5f, 27}, {55.5f, 27}, {32, 55}};
  p.fill([&](float x, float y) {
    return std::min({circle(x, y, 21, 23, 13.5f), circle(x, y, 43, 23, 13.5f), convex(x, y, point)});
  }, white);
  return p.texture();
}

Texture coin(Lettering& letters) {
  Painter p(64, 64);
  p.fill([](float x, float y) { return circle(x, y, 32, 32, 28); }, {0.85f, 0.6f, 0.1f, 1});
  p.fill([](float x, float y) { return circle(x, y, 32, 32, 23); }, {1, 0.82f, 0.25f, 1});
  // Comes after both discs, or they would cover it.
  letters.write(p, "C", 32, 32, 30, {0.8f, 0.52f, 0.05f, 1});
  return p.texture();
}

Texture knob() {
  Painter p(64, 64);
  // A soft shadow set 2 pixels lower than the knob and reaching radius 29, so its bottom at y = 63
  // still fits the 64 rows.
  p.fill([](float x, float y) { return circle(x, y, 32, 34, 26) - 3; }, {0, 0, 0, 0.35f});
  p.fill([](float x, float y) { return circle(x, y, 32, 32, 24); }, white);
  p.fill([](float x, float y) { return circle(x, y, 32, 32, 10); }, {0.78f, 0.82f, 0.88f, 1});
  return p.texture();
}

Texture vignette() {
  Painter p(256, 144);
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      // Both axes run from -1 to 1, so the clear middle is an ellipse stretched to the picture's
      // shape.
      const float u = (x + 0.5f) / p.width() * 2 - 1, v = (y + 0.5f) / p.height() * 2 - 1;
      const float d = std::sqrt(u * u * 0.8f + v * v * 0.8f);
      // Clear up to d = 0.35 and full from 1.1. The middle of a side has d of about 0.89, so t is
      // about 0.73 and the alpha about 0.82; the corners, at about 1.26, are full.
      const float t = std::clamp((d - 0.35f) / 0.75f, 0.0f, 1.0f);
      // The smoothstep curve flattens at both ends, which hides where the fade begins and stops.
      p.blend(x, y, white, t * t * (3 - 2 * t));
    }
  }
  return p.texture();
}

// The stick's base: a dim disc with a light rim and a notch toward each way it moves.
Texture touchStick() {
  Painter p(128, 128);
  p.fill([](float x, float y) { return circle(x, y, 64, 64, 61); }, {0, 0, 0, 0.28f});
  p.fill([](float x, float y) { return std::abs(circle(x, y, 64, 64, 58)) - 2; }, {1, 1, 1, 0.75f});
  const Rgba mark{1, 1, 1, 0.6f};
  for (int way = 0; way < 4; ++way) {
    // Ways 0 to 3 are up, right, down and left.
    const float dx[] = {0, 1, 0, -1};
    const float dy[] = {-1, 0, 1, 0};
    const float tipX = 64 + dx[way] * 48, tipY = 64 + dy[way] * 48;
    const float backX = 64 + dx[way] * 38, backY = 64 + dy[way] * 38;
    // The back corners step 8 pixels sideways along the direction turned by 90 degrees. For up,
    // the tip is (64, 16) and the back corners are (72, 26) and (56, 26).
    const std::vector<std::array<float, 2>> head{
        {tipX, tipY}, {backX - dy[way] * 8, backY + dx[way] * 8}, {backX + dy[way] * 8, backY - dx[way] * 8}};
    p.fill([&](float x, float y) { return convex(x, y, head); }, mark);
  }
  return p.texture();
}

Texture touchKnob() {
  Painter p(96, 96);
  // The shadow is centred 3 pixels lower and is 2 wider in radius, so it shows mostly below the
  // knob.
  p.fill([](float x, float y) { return circle(x, y, 48, 51, 40); }, {0, 0, 0, 0.3f});
  p.fill([](float x, float y) { return circle(x, y, 48, 48, 38); }, {1, 1, 1, 0.92f});
  p.fill([](float x, float y) { return std::abs(circle(x, y, 48, 48, 26)) - 1.5f; }, {0.7f, 0.74f, 0.8f, 1});
  return p.texture();
}

// The jump button: a dim disc with a light rim and an arrow pointing up.
Texture touchJump() {
  Painter p(128, 128);
  p.fill([](float x, float y) { return circle(x, y, 64, 64, 61); }, {0, 0, 0, 0.32f});
  p.fill([](float x, float y) { return std::abs(circle(x, y, 64, 64, 58)) - 2.5f; }, {1, 1, 1, 0.85f});
  const std::vector<std::array<float, 2>> head{{64, 30}, {92, 62}, {36, 62}};
  // Head and shaft overlap between y = 60 and 62, which closes the joint.
  p.fill([&](float x, float y) { return std::min(convex(x, y, head), box(x, y, 64, 78, 11, 18, 2)); }, white);
  return p.texture();
}

// A phone held upright, an arrow turning it over, and the phone on its side.
Texture turnPhone() {
  Painter p(192, 128);
  p.fill([](float x, float y) { return std::abs(box(x, y, 40, 64, 22, 40, 7)) - 2.5f; }, {1, 1, 1, 0.45f});
  p.fill([](float x, float y) { return std::abs(box(x, y, 138, 86, 44, 24, 7)) - 3; }, white);
  p.fill([](float x, float y) { return circle(x, y, 174, 86, 3.5f); }, white);
  // The upper part of a ring between the two, ending in an arrowhead over the phone on its side.
  p.fill([](float x, float y) { return std::max(std::abs(circle(x, y, 96, 64, 38)) - 3, y - 46); }, white);
  // The ring is cut off at y = 46, where its right end is near x = 129.5. The head starts at y =
  // 40 and covers that cut, with its point at (131, 56) just above the phone.
  const std::vector<std::array<float, 2>> head{{121, 40}, {141, 40}, {131, 56}};
  p.fill([&](float x, float y) { return convex(x, y, head); }, white);
  return p.texture();
}

// 360 degrees across the width, north at both ends and the headings running west, south, east
// between them, as the compass panel slides it.
Texture compassStrip(Lettering& letters) {
  Painter p(1440, 80);
  const char* names[] = {"N", "NW", "W", "SW", "S", "SE", "E", "NE"};
  // 25 marks, 15 degrees apart. Step 24 repeats north at x = 1439.5 as step 0 has it at 0.5, so
  // each end holds half of the letter and the halves meet when the strip is repeated.
  for (int step = 0; step <= 24; ++step) {
    const float x = static_cast<float>(step) / 24 * static_cast<float>(p.width() - 1) + 0.5f;
    const bool named = step % 3 == 0;
    if (named) {
      // Every third step is 45 degrees, and the remainder brings step 24 back to N. Step 6 gives
      // index 2, W, a quarter of the way along.
      const char* name = names[(step / 3) % 8];
      const bool cardinal = std::string_view(name).size() == 1;
      letters.write(p, name, x, 30, cardinal ? 34 : 24, cardinal ? white : Rgba{0.85f, 0.88f, 0.92f, 0.9f});
      p.fill([&](float px, float py) { return segment(px, py, x, 58, x, 74, 2.2f); }, white);
    } else {
      p.fill([&](float px, float py) { return segment(px, py, x, 64, x, 74, 1.6f); }, {1, 1, 1, 0.7f});
    }
  }
  return p.texture();
}

// What a key cap shows where a word would be too small to read at the text's size.
enum class KeyMark { word, mouse, space, shift, caps, tab };

void paintMark(Painter& p, KeyMark mark, float cx, float cy, Rgba ink) {
  // Takes its ends relative to the cap's centre, so each mark is drawn around (0, 0).
  const auto line = [&](float ax, float ay, float bx, float by, float r) {
    p.fill([&](float x, float y) { return segment(x, y, cx + ax, cy + ay, cx + bx, cy + by, r); }, ink);
  };
  switch (mark) {
    case KeyMark::word: break;
    case KeyMark::mouse:
      // The outline, 5 pixels wide; the lines below split off the buttons, and the last fill keeps
      // the part of the body left of the centre and above the split.
      p.fill([&](float x, float y) { return std::abs(box(x, y, cx, cy, 17, 25, 16)) - 2.5f; }, ink);
      line(0, -25, 0, -6, 2.5f);
      line(-17, -6, 17, -6, 2.5f);
      // The left button pressed.
      p.fill([&](float x, float y) { return std::max(box(x, y, cx, cy, 17, 25, 16), std::max(x - cx, y - (cy - 6))); },
             ink);
      break;
    case KeyMark::space:
      line(-28, 8, 28, 8, 3.5f);
      line(-28, 8, -28, -6, 3.5f);
      line(28, 8, 28, -6, 3.5f);
      break;
    case KeyMark::shift:
    case KeyMark::caps: {
      const std::vector<std::array<float, 2>> head{{cx, cy - 26}, {cx + 22, cy - 2}, {cx - 22, cy - 2}};
      p.fill([&](float x, float y) { return std::min(convex(x, y, head), box(x, y, cx, cy + 8, 9, 11, 1)); }, ink);
      // Caps is the shift arrow with a bar beneath it; the shaft ends 19 below the centre, so the
      // bar at 26 stands clear.
      if (mark == KeyMark::caps) line(-14, 26, 14, 26, 3);
      break;
    }
    case KeyMark::tab: {
      // A shaft with two barbs meeting at its tip, then the upright bar that the arrow runs up to.
      line(-24, 0, 18, 0, 3.5f);
      line(4, -13, 18, 0, 3.5f);
      line(4, 13, 18, 0, 3.5f);
      line(24, -15, 24, 15, 3.5f);
      break;
    }
  }
}

// Key caps side by side, in the order of the key-icon table's indexes.
Texture keySheet(Lettering& letters, bool light) {
  constexpr int cell = 96;
  struct Key {
    const char* word;
    KeyMark mark;
  };
  // The position here is the picture's number on the sheet, so reordering changes which key a
  // number shows. All keySheetCells entries need a word, even an empty one: an entry left out
  // would have a null word and the mark word, and string_view cannot be made from null.
  const Key keys[keySheetCells] = {{"", KeyMark::mouse}, {"", KeyMark::tab},   {"", KeyMark::shift},
                                   {"", KeyMark::space}, {"", KeyMark::caps},  {"E", KeyMark::word},
                                   {"Q", KeyMark::word}, {"W", KeyMark::word}, {"Esc", KeyMark::word},
                                   {"LB", KeyMark::word}};
  Painter p(cell * keySheetCells, cell);
  const Rgba cap = light ? Rgba{0.93f, 0.94f, 0.96f, 1} : Rgba{0.16f, 0.18f, 0.22f, 1};
  const Rgba rim = light ? Rgba{0.62f, 0.65f, 0.7f, 1} : Rgba{0.05f, 0.06f, 0.08f, 1};
  const Rgba ink = light ? Rgba{0.12f, 0.13f, 0.16f, 1} : Rgba{0.95f, 0.96f, 0.98f, 1};
  for (int i = 0; i < keySheetCells; ++i) {
    const float cx = i * cell + cell / 2.0f;
    // The rim spans y 8 to 92 and the cap 7 to 85, so the rim shows mainly along the bottom and
    // the key looks raised. At 88 pixels wide in a cell of 96, neighbours stay 8 apart.
    p.fill([&](float x, float y) { return box(x, y, cx, 50, 44, 42, 16); }, rim);
    p.fill([&](float x, float y) { return box(x, y, cx, 46, 42, 39, 14); }, cap);
    const Key& key = keys[i];
    if (key.mark != KeyMark::word) {
      paintMark(p, key.mark, cx, 46, ink);
      continue;
    }
    const std::string_view word = key.word;
    // Longer words get smaller letters to fit the cap: 54 pixels for E, 40 for LB and 32 for Esc.
    letters.write(p, word, cx, 46, word.size() <= 1 ? 54 : word.size() <= 2 ? 40 : 32, ink);
  }
  return p.texture();
}

}  // namespace

// Names must match exactly, case included, and each call paints the picture afresh, so a caller
// that needs it again should keep the result.
std::optional<Texture> paintSprite(std::string_view name) {
  // Opened on the first call, whatever the name, and kept until the program ends. Writing changes
  // the shared face's size and glyph, so calls must not overlap on different threads.
  static Lettering letters;
  if (name == "CrosshairDot") return crosshairDot();
  if (name == "CrosshairCross") return crosshairCross();
  if (name == "CrosshairCircle") return crosshairCircle();
  if (name == "CrosshairSquare") return crosshairSquare();
  if (name == "CrosshairHit") return crosshairHit();
  if (name == "WaypointDiamond") return waypointDiamond();
  if (name == "WaypointArrow") return waypointArrow();
  if (name == "TaskComplete") return roundBadge(0);
  if (name == "TaskFailed") return roundBadge(1);
  if (name == "TaskPending") return roundBadge(2);
  if (name == "TaskSkipped") return roundBadge(3);
  if (name == "NotificationInfo") return roundBadge(4);
  if (name == "SkillDefault" || name == "Star") return star(64);
  if (name == "Heart") return heart();
  if (name == "Coin") return coin(letters);
  if (name == "Knob") return knob();
  if (name == "ScreenEffectVignette") return vignette();
  if (name == "CompassStrip") return compassStrip(letters);
  if (name == "KeyboardLight") return keySheet(letters, true);
  if (name == "KeyboardDark") return keySheet(letters, false);
  if (name == "TouchStick") return touchStick();
  if (name == "TouchKnob") return touchKnob();
  if (name == "TouchJump") return touchJump();
  if (name == "TurnPhone") return turnPhone();
  return std::nullopt;
}

}  // namespace esc
