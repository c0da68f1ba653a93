// Reference counting and the autorelease pool.
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    LQ_ASSERT(_referenceCount > 0 && "retain() on an object already freed");
    ++_referenceCount;
}

void Ref::release() {
    LQ_ASSERT(_referenceCount > 0 && "release() on an object already freed");
    if (_referenceCount == 0) return;
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    LQ_ASSERT(!_isClearing && "AutoreleasePool::clear() re-entered");
    _isClearing = true;
    // A release may free objects that autorelease others in their destructors: take the list
    // first and drain again until nothing is left.
    while (!_objects.empty()) {
        std::vector<Ref*> objects;
        objects.swap(_objects);
        for (Ref* object : objects) object->release();
    }
    _isClearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
