/*
 * Gives each object a process-wide unique id and a shared anchor whose pointer is cleared on
 * destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextId++) {
    anchor_->object = this;
}

Object::~Object() {
    anchor_->object = nullptr;
}

}  // namespace engine
