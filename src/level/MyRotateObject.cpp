/*
 * Scales _rotation by the frame time on each update: 90 on one axis with a 0.02 second step turns
 * 1.8 degrees.
 */
#include "level/MyRotateObject.h"

#include "platform/reflect/Declaration.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace esc {

void MyRotateObject::declare(Declaration<MyRotateObject>& d) { d.field("_rotation", &MyRotateObject::_rotation); }

void MyRotateObject::update() { transform().rotate(_rotation * time().deltaTime()); }

}  // namespace esc
