/*
 * Declares the skill record's data fields to the reflection layer, each under a string equal to
 * its member name; its methods stay undeclared.
 */
#include "hud/SkillProgressProperties.h"

#include "platform/reflect/Record.h"

namespace esc {

void SkillProgressProperties::declare(Record<SkillProgressProperties>& r) {
  using S = SkillProgressProperties;
  r.field("Title", &S::Title)
      .field("progressValue", &S::progressValue)
      .field("prevVal", &S::prevVal)
      .field("maxValue", &S::maxValue)
      .field("Description", &S::Description)
      .field("IconImage", &S::IconImage);
}

}  // namespace esc
