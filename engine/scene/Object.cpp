/*
 * Numbers objects in order of construction, starting at 1.
 */
#include "engine/scene/Object.h"

namespace engine {
namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++) {}
Object::~Object() = default;

}  // namespace engine
