/*
 * Ties each object to a Life record that its destructor marks as ended and the last handle to it
 * deletes.
 */
#include "engine/core/Object.h"

#include "engine/core/Error.h"

namespace engine {

void detail::LifeHandle::Free(Life* life) {
    delete life;
}

void detail::ThrowEmptyReference() {
    throw Error("Use of a reference that is empty or whose target was destroyed");
}

Object::Object() : life(new detail::Life{this}) {}

Object::~Object() {
    MarkDestroyed();
}

}  // namespace engine
