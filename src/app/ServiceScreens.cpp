/*
 * Draws the ad and leaderboard screens over the game and handles closing them. addTo appends boxes
 * and texts to the frame's snapshot, closeButton tells where a press would count, close acts on
 * it, and update ends a rewarded ad whose time is up. The services hold what is showing; the only
 * state used here is rows_ with rowsRead_, which drawing fills and closeButton reads to find the
 * same sheet size. An ad lies above the leaderboards, so it is looked at first when closing.
 */
#include "app/ServiceScreens.h"

#include "platform/graphics/RenderSnapshot.h"
#include "platform/host/Host.h"
#include "platform/services/AdsService.h"

#include <cmath>
#include <string>

namespace esc {

namespace {

constexpr glm::vec2 reference{1280, 720};
constexpr float match = 0.5f;
constexpr glm::vec2 closeCentre{-56, -56};  // from the top-right corner
constexpr float closeSize = 64;

constexpr Color backdrop{0.07f, 0.06f, 0.16f, 1};
constexpr Color card{0.13f, 0.11f, 0.28f, 1};
constexpr Color accent{0.98f, 0.58f, 0.18f, 1};
constexpr Color text{0.96f, 0.97f, 1, 1};
constexpr Color muted{0.7f, 0.72f, 0.85f, 1};
constexpr Color dim{0.02f, 0.03f, 0.05f, 0.7f};
constexpr Color panel{0.06f, 0.08f, 0.12f, 1};
constexpr Color row{0.12f, 0.15f, 0.21f, 1};

// A box of `size` units centred `centre` units from the point `anchor` (fractions) of `parent`.
UiRect box(const UiRect& parent, glm::vec2 anchor, glm::vec2 centre, glm::vec2 size) {
  // Anchor (0, 0) is the parent's lower left and (1, 1) its upper right, with y upwards. In a
  // parent 440 high, anchor y 1 and centre y -96 put the box's centre 96 below the top edge. The
  // result has its origin at its own centre, which is why its corners are plus and minus half the
  // size.
  const glm::vec2 at = parent.min + (parent.max - parent.min) * anchor + centre;
  return {parent.toScreen(at), parent.axes, -size * 0.5f, size * 0.5f};
}

UiDrawSnapshot& image(RenderSnapshot& out, const UiRect& rect, Color color, float radius = 0) {
  UiDrawSnapshot& draw = out.ui.emplace_back();
  draw.kind = UiDrawSnapshot::Kind::image;
  draw.rect = rect;
  draw.color = color;
  draw.cornerRadius = radius;
  return draw;
}

void label(RenderSnapshot& out, const UiRect& rect, std::string_view content, float size, Color color,
           TextAlignment alignment = TextAlignment::center) {
  UiDrawSnapshot& draw = out.ui.emplace_back();
  draw.kind = UiDrawSnapshot::Kind::text;
  draw.rect = rect;
  draw.color = color;
  draw.fontSize = size;
  draw.alignment = alignment;
  // All texts of a frame share one string, so the start must be noted before content is appended:
  // with 100 bytes there already, "AD" gets begin 100 and length 2. Lengths are in bytes, not
  // characters.
  draw.textBegin = static_cast<std::uint32_t>(out.uiText.size());
  draw.textLength = static_cast<std::uint32_t>(content.size());
  out.uiText += content;
}

}  // namespace

UiRect ServiceScreens::screen(const Screen& size) const { return canvasRect(size, reference, match); }

void ServiceScreens::addTo(RenderSnapshot& out) {
  const UiRect canvas = screen({out.width, out.height});
  GameServicesClient& services = host_.gameServices();
  if (services.leaderboardsOnScreen()) {
    // The rows are copied once per opening rather than every frame, so a score that changes while
    // the list is open appears only after it has been closed and opened again.
    if (!rowsRead_) rows_ = services.leaderboardRows();
    rowsRead_ = true;
    addLeaderboards(out, canvas);
  } else {
    // Makes the next opening read fresh rows; this needs at least one addTo call while the list is
    // closed.
    rowsRead_ = false;
  }
  // Comes last because entries are appended in drawing order, which puts the ad on top of an open
  // leaderboard sheet.
  if (host_.ads().showing() != AdsService::Showing::None) addAd(out, canvas);
}

void ServiceScreens::addAd(RenderSnapshot& out, const UiRect& canvas) {
  const AdsService& ads = host_.ads();
  const bool rewarded = ads.showing() == AdsService::Showing::Rewarded;
  const double seconds = ads.secondsOnScreen();
  image(out, canvas, backdrop);
  // Two soft discs of light behind the card.
  image(out, box(canvas, {0.2f, 0.8f}, {0, 0}, {560, 560}), {0.35f, 0.2f, 0.6f, 0.35f}, 280);
  image(out, box(canvas, {0.85f, 0.2f}, {0, 0}, {480, 480}), {0.98f, 0.45f, 0.2f, 0.22f}, 240);

  const UiRect face = box(canvas, {0.5f, 0.5f}, {0, 10}, {860, 440});
  image(out, face, card, 32);
  image(out, box(face, {0, 1}, {56, -34}, {64, 30}), accent, 8);
  label(out, box(face, {0, 1}, {56, -34}, {64, 30}), "AD", 18, {0.1f, 0.07f, 0.03f, 1});
  label(out, box(face, {0.5f, 1}, {0, -96}, {760, 60}), "ESCAPADE", 52, accent);
  // Relies on an ad being on screen, which addTo has checked before calling this method.
  label(out, box(face, {0.5f, 0.5f}, {0, 10}, {760, 120}), ads.adOnScreen()->title, 36, text);
  image(out, box(face, {0.5f, 0}, {0, 78}, {300, 72}), accent, 36);
  label(out, box(face, {0.5f, 0}, {0, 78}, {300, 72}), "Play now", 30, {0.1f, 0.07f, 0.03f, 1});

  const UiRect corner = box(canvas, {1, 1}, closeCentre, {closeSize, closeSize});
  if (rewarded) {
    const double left = std::max(0.0, AdsService::rewardedSeconds - seconds);
    // Rounding up keeps the note from reading 0 early: with 1.2 s left it says 2, and it reaches 0
    // only when the time is over.
    const std::string note = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    image(out, box(canvas, {1, 1}, {-130, -56}, {220, 52}), {0, 0, 0, 0.45f}, 26);
    label(out, box(canvas, {1, 1}, {-130, -56}, {220, 52}), note, 24, text);
    const UiRect track = box(canvas, {0.5f, 0}, {0, 40}, {1120, 10});
    image(out, track, {1, 1, 1, 0.18f}, 5);
    // The reference points into out.ui, so its fields are set before another entry is appended,
    // which could move the elements.
    UiDrawSnapshot& bar = image(out, track, accent, 5);
    bar.type = ImageType::filled;
    bar.fillAmount = static_cast<float>(std::min(1.0, seconds / AdsService::rewardedSeconds));
    // A rewarded ad gets no close button, matching closeButton and close, which both refuse one.
    return;
  }
  image(out, corner, {0, 0, 0, 0.45f}, closeSize / 2);
  if (ads.closable()) {
    label(out, corner, "\u00d7", 40, text);
    return;
  }
  // Until the player may close it, a ring fills and the seconds left count down.
  UiDrawSnapshot& ring = image(out, box(corner, {0.5f, 0.5f}, {0, 0}, {54, 54}), accent, 27);
  ring.type = ImageType::filled;
  ring.fillMethod = FillMethod::radial360;
  ring.fillAmount = static_cast<float>(std::min(1.0, seconds / AdsService::closeDelaySeconds));
  // This smaller disc in the card's colour covers the middle of the filled one, leaving a ring (54
  // - 44) / 2 = 5 units wide.
  image(out, box(corner, {0.5f, 0.5f}, {0, 0}, {44, 44}), card, 22);
  const double left = std::max(0.0, AdsService::closeDelaySeconds - seconds);
  label(out, corner, std::to_string(static_cast<int>(std::ceil(left))), 24, text);
}

void ServiceScreens::addLeaderboards(RenderSnapshot& out, const UiRect& canvas) {
  image(out, canvas, dim);
  // Each row takes 72 units and the rest 170: three rows give 170 + 216 = 386. An empty list is
  // counted as one row, giving 242, to leave room for the "No leaderboards yet" line. closeButton
  // repeats this formula, so the two must change together.
  const float height = 170 + 72 * static_cast<float>(std::max<std::size_t>(rows_.size(), 1));
  const UiRect sheet = box(canvas, {0.5f, 0.5f}, {0, 0}, {720, height});
  image(out, sheet, panel, 26);
  label(out, box(sheet, {0.5f, 1}, {0, -50}, {600, 56}), "Leaderboards", 42, text);
  const bool signedIn = host_.gameServices().isSignedIn();
  label(out, box(sheet, {0.5f, 1}, {0, -92}, {600, 30}), signedIn ? "Your best scores" : "Not signed in: scores wait to be sent",
        20, muted);
  if (rows_.empty()) label(out, box(sheet, {0.5f, 1}, {0, -160}, {600, 40}), "No leaderboards yet", 26, muted);
  // Row centres are measured down from the sheet's top edge, at -160, -232, -304 and so on; with
  // rows 60 high, that leaves gaps of 12.
  float y = -160;
  for (const LeaderboardRow& board : rows_) {
    const UiRect line = box(sheet, {0.5f, 1}, {0, y}, {640, 60});
    image(out, line, row, 14);
    // The box runs from 270 - 250 = 20 to 520 units from the row's left edge, so left-aligned
    // titles start 20 in; the score box likewise ends 20 before the right edge.
    label(out, box(line, {0, 0.5f}, {270, 0}, {500, 40}), board.title, 26, text, TextAlignment::left);
    // A board with no best score yet shows a dash, which keeps it distinct from a score of 0.
    label(out, box(line, {1, 0.5f}, {-110, 0}, {180, 40}), board.best ? std::to_string(*board.best) : "\u2013", 30,
          accent, TextAlignment::right);
    y -= 72;
  }
  const UiRect corner = box(sheet, {1, 1}, {-44, -44}, {52, 52});
  image(out, corner, row, 26);
  label(out, corner, "\u00d7", 34, text);
}

// Gives the area of the button that a press would close now, or nothing when there is none. Its
// boxes must equal those drawn in addAd and addLeaderboards, or presses would miss the visible
// button.
std::optional<UiRect> ServiceScreens::closeButton(const Screen& size) const {
  const UiRect canvas = screen(size);
  const AdsService& ads = host_.ads();
  if (ads.showing() == AdsService::Showing::Interstitial) {
    if (!ads.closable()) return std::nullopt;
    return box(canvas, {1, 1}, closeCentre, {closeSize, closeSize});
  }
  // A rewarded ad also hides the leaderboards' button beneath it, so a press cannot reach the
  // covered sheet.
  if (ads.showing() == AdsService::Showing::Rewarded) return std::nullopt;
  if (!host_.gameServices().leaderboardsOnScreen()) return std::nullopt;
  // rows_ holds what addTo last drew, so the height fits the sheet the player sees.
  const float height = 170 + 72 * static_cast<float>(std::max<std::size_t>(rows_.size(), 1));
  const UiRect sheet = box(canvas, {0.5f, 0.5f}, {0, 0}, {720, height});
  return box(sheet, {1, 1}, {-44, -44}, {52, 52});
}

// Closes one layer at a time and returns whether it closed something: an interstitial over the
// leaderboards goes first, and a second call closes the list. An interstitial still in its delay,
// or a rewarded ad, gives false and leaves everything as it is.
bool ServiceScreens::close() {
  AdsService& ads = host_.ads();
  if (ads.showing() == AdsService::Showing::Interstitial) {
    if (!ads.closable()) return false;
    ads.close();
    return true;
  }
  if (ads.showing() != AdsService::Showing::None || !host_.gameServices().leaderboardsOnScreen()) return false;
  host_.gameServices().closeLeaderboards();
  return true;
}

// Has to be called regularly while a rewarded ad runs, since neither close nor a button here can
// end one. finish(true) is called once the full time has been on screen; interstitials are left
// for the player to close.
void ServiceScreens::update() {
  AdsService& ads = host_.ads();
  if (ads.showing() == AdsService::Showing::Rewarded && ads.secondsOnScreen() >= AdsService::rewardedSeconds) {
    ads.finish(true);
  }
}

}  // namespace esc
