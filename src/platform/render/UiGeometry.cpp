#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace esc {

namespace {

constexpr float pi = 3.14159265358979f;

glm::vec2 uvAt(const UvBox& uv, glm::vec2 fraction) {
  return {uv.u0 + (uv.u1 - uv.u0) * fraction.x, uv.v0 + (uv.v1 - uv.v0) * fraction.y};
}

// Where a ray from the centre of a box of half size `half` at `angle` leaves it.
glm::vec2 edgePoint(glm::vec2 half, float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return d * std::min(tx, ty);
}

}  // namespace

void UiGeometry::roundCorners(const UiRect& rect, glm::vec2 low, glm::vec2 high, float radius) {
  const float ppu = rect.pixelsPerUnit();
  const glm::vec2 half = (high - low) * 0.5f;
  round_ = {(low + high) * 0.5f, half * ppu, ppu, std::max(0.0f, std::min({radius, half.x, half.y})) * ppu};
}

std::uint32_t UiGeometry::vertex(glm::vec2 screen, glm::vec2 uv, UiColor color, float coverage, glm::vec2 local) {
  const glm::vec2 fromCentre = (local - round_.centre) * round_.pixelsPerUnit;
  vertices.push_back({screen.x, screen.y, uv.x, uv.y, color.r, color.g, color.b, color.a, coverage, fromCentre.x,
                      fromCentre.y, round_.half.x, round_.half.y, round_.radius});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UiGeometry::addQuad(const UiRect& rect, glm::vec2 low, glm::vec2 high, UvBox uv, UiColor color, float coverage) {
  const glm::vec2 locals[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
  const glm::vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
  std::uint32_t at[4];
  for (int i = 0; i < 4; ++i) at[i] = vertex(rect.toScreen(locals[i]), uvs[i], color, coverage, locals[i]);
  indices.insert(indices.end(), {at[0], at[1], at[2], at[0], at[2], at[3]});
}

void UiGeometry::addQuad(const glm::vec2 (&corners)[4], UvBox uv, UiColor color, float coverage) {
  const std::uint32_t a = vertex(corners[0], {uv.u0, uv.v0}, color, coverage);
  const std::uint32_t b = vertex(corners[1], {uv.u1, uv.v0}, color, coverage);
  const std::uint32_t c = vertex(corners[2], {uv.u1, uv.v1}, color, coverage);
  const std::uint32_t d = vertex(corners[3], {uv.u0, uv.v1}, color, coverage);
  indices.insert(indices.end(), {a, b, c, a, c, d});
}

void UiGeometry::addFilled(const UiRect& rect, glm::vec2 low, glm::vec2 high, UvBox uv, UiColor color,
                           FillMethod method, int origin, bool clockwise, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (method == FillMethod::radial360) {
    addRadial(rect, low, high, uv, color, origin, clockwise, amount);
    return;
  }
  const int axis = method == FillMethod::horizontal ? 0 : 1;
  // Origin 0 grows from the left (bottom) edge, 1 from the right (top).
  const bool fromFar = origin == 1;
  glm::vec2 from(0, 0), to(1, 1);
  if (fromFar) from[axis] = 1 - amount;
  else to[axis] = amount;
  const glm::vec2 size = high - low;
  const glm::vec2 a = low + size * from;
  const glm::vec2 b = low + size * to;
  const glm::vec2 uvLow = uvAt(uv, from);
  const glm::vec2 uvHigh = uvAt(uv, to);
  addQuad(rect, a, b, {uvLow.x, uvLow.y, uvHigh.x, uvHigh.y}, color, 0);
}

// A fan from the centre: the perimeter between two angles is straight except at the box's
// corners, so the corners that lie between them are points of the fan too.
void UiGeometry::addRadial(const UiRect& rect, glm::vec2 low, glm::vec2 high, UvBox uv, UiColor color, int origin,
                           bool clockwise, float amount) {
  const glm::vec2 centre = (low + high) * 0.5f;
  const glm::vec2 half = (high - low) * 0.5f;
  if (half.x <= 0 || half.y <= 0) return;
  // Origin 0 starts at the top, 1 at the right, 2 at the bottom, 3 at the left.
  const float start = pi / 2 - static_cast<float>(((origin % 4) + 4) % 4) * (pi / 2);
  const float sweep = amount * 2 * pi * (clockwise ? -1.0f : 1.0f);
  const auto point = [&](float angle) {
    const glm::vec2 local = centre + edgePoint(half, angle);
    return vertex(rect.toScreen(local), uvAt(uv, (local - low) / (high - low)), color, 0, local);
  };
  const std::uint32_t middle = vertex(rect.toScreen(centre), uvAt(uv, {0.5f, 0.5f}), color, 0, centre);
  const float cornerAngles[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x), std::atan2(-half.y, -half.x),
                                 std::atan2(-half.y, half.x)};
  float angles[8];
  int count = 0;
  angles[count++] = 0;
  for (float corner : cornerAngles) {
    // The corner's angle as a step from the start in the sweep's direction, in [0, 2 pi).
    float step = (corner - start) * (clockwise ? -1.0f : 1.0f);
    step = std::fmod(step, 2 * pi);
    if (step < 0) step += 2 * pi;
    if (!(step > 0 && step < std::abs(sweep))) continue;
    // In order of the sweep: at most four, so an insertion is enough.
    int at = count++;
    for (; at > 1 && angles[at - 1] > step; --at) angles[at] = angles[at - 1];
    angles[at] = step;
  }
  angles[count++] = std::abs(sweep);
  std::uint32_t previous = point(start);
  for (int i = 1; i < count; ++i) {
    const std::uint32_t next = point(start + angles[i] * (clockwise ? -1.0f : 1.0f));
    indices.insert(indices.end(), {middle, previous, next});
    previous = next;
  }
}

}  // namespace esc
