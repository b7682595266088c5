#pragma once

#include "platform/scene/Component.h"

namespace esc {

template <class T>
class Declaration;

// The cameras' post-processing effect; the game only switches its bloom.
class PostEffect : public Component {
public:
  static constexpr std::string_view typeName = "PostEffect";
  static void declare(Declaration<PostEffect>& d);

  void setBloom(bool on) { bloom = on; }

  bool bloom = true;
};

}  // namespace esc
