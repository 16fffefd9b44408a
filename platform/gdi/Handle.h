#pragma once

#include "platform/gdi/GdiObject.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace nomvex::gdi {

// A handle to a layer object, used where Windows code holds an HPEN, HBITMAP or HDC. Handles
// share the object they name: it lives while any handle or any device context that has it
// selected still refers to it, so a forgotten DeleteObject cannot leak and a deleted but
// selected object cannot dangle. DeleteObject and DeleteDC drop the handle they are given.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(std::shared_ptr<T> object) : m_object(std::move(object)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : m_object(other.Shared()) {}

    T* get() const { return m_object.get(); }
    T* operator->() const { return m_object.get(); }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset() { m_object.reset(); }

    const std::shared_ptr<T>& Shared() const { return m_object; }

    friend bool operator==(const Handle& a, std::nullptr_t) { return a.m_object == nullptr; }

private:
    std::shared_ptr<T> m_object;
};

template <class A, class B>
bool operator==(const Handle<A>& a, const Handle<B>& b) {
    return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}

class Pen;
class Brush;
class Bitmap;
class RegionObject;
class Font;
class Icon;
class DeviceContext;

using HGDIOBJ = Handle<GdiObject>;
using HPEN = Handle<Pen>;
using HBRUSH = Handle<Brush>;
using HBITMAP = Handle<Bitmap>;
using HRGN = Handle<RegionObject>;
using HFONT = Handle<Font>;
using HICON = Handle<Icon>;
using HDC = Handle<DeviceContext>;

// The typed handle behind a generic one; null when the object is of another kind.
template <class T>
Handle<T> HandleCast(const HGDIOBJ& object) {
    return Handle<T>(std::dynamic_pointer_cast<T>(object.Shared()));
}

template <class T, class... Args>
Handle<T> MakeHandle(Args&&... args) {
    return Handle<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

}  // namespace nomvex::gdi
