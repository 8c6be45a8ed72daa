#pragma once
#include <memory>

namespace tt {

// Base of everything that lives in a scene (nodes and components). Each object has a
// life token; a Handle watches the token and reads empty once the object is destroyed.
// A copy is a new object with a new life.
class Object {
public:
    Object() : m_pLife(std::make_shared<char>(0)) {}
    Object(const Object&) : m_pLife(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<char> LifeToken() const { return m_pLife; }

private:
    std::shared_ptr<char> m_pLife;
};

// A weak reference to a scene object: Get() is null once the object has been destroyed.
// This is the only way game code keeps a node or component across frames.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p_pObject) : m_pObject(p_pObject) {
        if (p_pObject != nullptr) m_pToken = p_pObject->LifeToken();
    }
    template <class U>
    Handle(const Handle<U>& p_oOther) : Handle(static_cast<T*>(p_oOther.Get())) {}

    T* Get() const { return m_pToken.expired() ? nullptr : m_pObject; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return Get() != nullptr; }
    void Reset() {
        m_pObject = nullptr;
        m_pToken.reset();
    }
    // Two handles are equal when they name the same live object (or are both empty).
    bool operator==(const Handle& p_oOther) const { return Get() == p_oOther.Get(); }
    bool operator==(const T* p_pOther) const { return Get() == p_pOther; }

private:
    T* m_pObject = nullptr;
    std::weak_ptr<char> m_pToken;
};

}  // namespace tt
