/*
 * Ties a label's text to its rectangle: waking ensures there is a RectTransform, and layout can
 * size it from the font's measurements.
 */
#include "platform/ui/TextLabel.h"

#include "platform/reflect/Declaration.h"
#include "platform/text/Font.h"
#include "platform/ui/RectTransform.h"

namespace esc {

void TextLabel::declare(Declaration<TextLabel>& d) {
  d.property("text", &TextLabel::text, &TextLabel::setText)
      .field("color", &TextLabel::color)
      .field("fontSize", &TextLabel::fontSize)
      .field("autoSize", &TextLabel::autoSize)
      .field("spriteAsset", &TextLabel::spriteAsset)
      .field("font", &TextLabel::font)
      .field("alignment", &TextLabel::alignment)
      .field("padding", &TextLabel::padding)
      .field("wordWrap", &TextLabel::wordWrap)
      .field("shadowColor", &TextLabel::shadowColor)
      .field("shadowOffset", &TextLabel::shadowOffset);
}

void TextLabel::awake() { RectTransform::on(gameObject()); }

void TextLabel::layoutContent() {
  // Runs on each content pass, so a sizeDelta set by hand lasts only while autoSize is off.
  if (autoSize) RectTransform::on(gameObject()).sizeDelta = preferredSize();
}

// No width is handed to the font, so wordWrap and padding have no part in this size.
glm::vec2 TextLabel::preferredSize() const {
  const TextExtent extent = Font::defaultFont().measure(text_, fontSize);
  return {extent.width, extent.height};
}

glm::vec2 TextLabel::renderedBounds() const {
  const TextBounds bounds = Font::defaultFont().inkBounds(text_, fontSize);
  return {bounds.width, bounds.height};
}

}  // namespace esc
