#pragma once

#include "platform/core/Assets.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/LayoutPadding.h"
#include "platform/ui/TextAlignment.h"

#include <glm/vec2.hpp>
#include <string>

namespace esc {

template <class T>
class Declaration;

// A line or block of rich text. The text is kept exactly as written; its tags only matter
// when it is drawn or measured.
class TextLabel : public Component {
public:
  static constexpr std::string_view typeName = "TextLabel";
  static void declare(Declaration<TextLabel>& d);

  void awake() override;
  void layoutContent() override;

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  // The laid-out size of the text in the default font, in pixels.
  glm::vec2 preferredSize() const;
  // The tight box around what is drawn.
  glm::vec2 renderedBounds() const;

  Color color = Color::white();
  float fontSize = 24;
  // The RectTransform's size follows preferredSize(), from the next layout pass on.
  bool autoSize = false;
  // The sheet that "<sprite=N>" tags draw from.
  Sprite spriteAsset;
  // The face asked for; text is measured and drawn in the default face whatever it names.
  FontRef font;
  TextAlignment alignment = TextAlignment::topLeft;
  // Room kept free inside the rectangle when the lines are placed and wrapped, in canvas units.
  LayoutPadding padding;
  // Lines that would run past the rectangle's width break before the word that crosses it.
  bool wordWrap = true;
  // A copy of the text drawn under it, `shadowOffset` units away; clear draws none.
  Color shadowColor = Color::clear();
  glm::vec2 shadowOffset{2, -2};

private:
  std::string text_;
};

}  // namespace esc
