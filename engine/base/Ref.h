// Reference counting: retain/release ownership, an autorelease pool drained once a frame, and a holder.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();      // deletes the object when the count reaches 0
    Ref* autorelease();  // one release when the current pool drains
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;  // the creator's reference
};

// Objects whose release is deferred to the end of the frame. The director drains the pool once
// a frame, after actions and before drawing; tests drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    void clear();  // releases every object added since the last clear
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    bool _isClearing = false;
};

// Holds one reference: retains what it is given and releases it when it lets go.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {
        if (_object) _object->retain();
    }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(other._object) { other._object = nullptr; }
    ~RefPtr() {
        if (_object) _object->release();
    }

    RefPtr& operator=(const RefPtr& other) {
        reset(other._object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object == _object) return;
        if (object) object->retain();
        T* old = _object;
        _object = object;
        if (old) old->release();
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const T* other) const { return _object == other; }
    bool operator!=(const T* other) const { return _object != other; }

private:
    T* _object = nullptr;
};

// Creates a T by the two-step pattern (construct, init) and hands it to the pool; nullptr when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
