#include "platform/ui/Image.h"

#include "platform/reflect/Declaration.h"
#include "platform/ui/RectTransform.h"

namespace esc {

void Image::declare(Declaration<Image>& d) { d.field("sprite", &Image::sprite).field("color", &Image::color); }

void Image::awake() { RectTransform::on(gameObject()); }

}  // namespace esc
