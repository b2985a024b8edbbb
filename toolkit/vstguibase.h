/*
 * Reference counting shared by toolkit objects: a CBaseObject starts with one reference, remember
 * adds one, and forget deletes it when the count reaches zero. SharedPointer pairs remember and
 * forget around a raw pointer, while owned and makeOwned adopt the first reference instead of
 * adding another. The file also holds coordinate and string aliases, a UTF-8 string held by value,
 * knob modes and platform types.
 */
#pragma once
// Basic types shared by every toolkit class: coordinates, strings, reference counting.

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace VSTGUI {

using CCoord = double;
using UTF8StringPtr = const char*;
using IdStringPtr = const char*;

// Reference-counted object: created with one reference, deleted when the last one goes.
class IReference {
public:
    virtual ~IReference() = default;
    virtual void remember() = 0;
    virtual void forget() = 0;
};

class CBaseObject : public IReference {
public:
    CBaseObject() = default;
    // A copy starts with its own single reference, not the source's count.
    CBaseObject(const CBaseObject&) : nbReference(1) {}
    // Assignment leaves the target's count untouched.
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    ~CBaseObject() override = default;

    void remember() override { ++nbReference; }
    void forget() override;
    int32_t getNbReference() const { return nbReference; }

    // A copy of the object with one reference, or nullptr where copying makes no sense.
    virtual CBaseObject* newCopy() const { return nullptr; }

protected:
    // Runs once, just before the object is deleted by its last forget.
    virtual void beforeDelete() {}

private:
    // Atomic, so remember and forget may run on different threads without losing a count.
    std::atomic<int32_t> nbReference{1};
};

// Gives a class a newCopy that uses its copy constructor; the copy starts with one reference.
#define CLASS_METHODS(name, parent)                                                                          \
    VSTGUI::CBaseObject* newCopy() const override                                                            \
    {                                                                                                        \
        return new name(*this);                                                                              \
    }
#define CLASS_METHODS_NOCOPY(name, parent)                                                                   \
    VSTGUI::CBaseObject* newCopy() const override                                                            \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }

// Smart pointer over remember/forget.
template <class T>
class SharedPointer {
public:
    SharedPointer() = default;
    // With doRemember false the pointer adopts a reference the caller already holds, as owned
    // does.
    SharedPointer(T* p, bool doRemember = true) : ptr(p)
    {
        if (ptr && doRemember)
            ptr->remember();
    }
    SharedPointer(const SharedPointer& o) : SharedPointer(o.ptr) {}
    // The reference moves with the pointer, so no count changes.
    SharedPointer(SharedPointer&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
    template <class U>
    SharedPointer(const SharedPointer<U>& o) : SharedPointer(o.get())
    {}
    ~SharedPointer() { reset(); }

    // Goes through the raw-pointer assignment, which also handles assigning a pointer to itself.
    SharedPointer& operator=(const SharedPointer& o) { return *this = o.ptr; }
    SharedPointer& operator=(SharedPointer&& o) noexcept
    {
        if (this != &o) {
            reset();
            ptr = o.ptr;
            o.ptr = nullptr;
        }
        return *this;
    }
    SharedPointer& operator=(T* p)
    {
        // The new object gains its reference before the old one is forgotten, so an object
        // reachable only through the old one survives the swap.
        if (p != ptr) {
            if (p)
                p->remember();
            reset();
            ptr = p;
        }
        return *this;
    }

    void reset()
    {
        if (ptr) {
            T* old = ptr;
            // The pointer is cleared before forget, so code run by a deleting object sees this
            // pointer as empty.
            ptr = nullptr;
            old->forget();
        }
    }
    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    operator T*() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }

    template <class U>
    SharedPointer<U> cast() const
    {
        // Adds a reference to the result; an empty pointer when the object is not a U.
        return SharedPointer<U>(dynamic_cast<U*>(ptr));
    }

private:
    T* ptr{nullptr};
};

// Takes over the single reference of a newly created object.
template <class T>
SharedPointer<T> owned(T* p)
{
    // The count stays at one: the new pointer takes over the creation reference, and the object is
    // deleted when the pointer goes.
    return SharedPointer<T>(p, false);
}

template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return VSTGUI::owned(new T(std::forward<Args>(args)...));
}

// UTF-8 text held by value.
class UTF8String {
public:
    UTF8String() = default;
    // A null pointer becomes an empty string.
    UTF8String(UTF8StringPtr s) : str(s ? s : "") {}
    UTF8String(const std::string& s) : str(s) {}
    UTF8String(std::string&& s) : str(std::move(s)) {}

    UTF8StringPtr data() const { return str.c_str(); }
    UTF8StringPtr get() const { return str.c_str(); }
    const std::string& getString() const { return str; }
    size_t length() const { return str.size(); }
    bool empty() const { return str.empty(); }
    void clear() { str.clear(); }
    void assign(UTF8StringPtr s) { str = s ? s : ""; }
    operator UTF8StringPtr() const { return str.c_str(); }

    UTF8String& operator+=(const UTF8String& o)
    {
        str += o.str;
        return *this;
    }
    UTF8String operator+(const UTF8String& o) const { return UTF8String(str + o.str); }
    bool operator==(const UTF8String& o) const { return str == o.str; }
    bool operator!=(const UTF8String& o) const { return str != o.str; }
    // A null pointer compares equal to an empty string.
    bool operator==(UTF8StringPtr s) const { return str == (s ? s : ""); }
    bool operator!=(UTF8StringPtr s) const { return !(*this == s); }

private:
    std::string str;
};

// How knobs follow the mouse.
enum CKnobMode : int32_t { kCircularMode = 0, kRelativCircularMode, kLinearMode };

enum class PlatformType : int32_t {
    kHWND,
    kWindowRef,
    kNSView,
    kUIView,
    kHIView,
    kX11EmbedWindowID,
    // X11 embedding is the only type VSTGUIEditor accepts.
    kDefaultNative = kX11EmbedWindowID
};

} // namespace VSTGUI
