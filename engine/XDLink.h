#pragma once
// Intrusive rings and self-clearing pointers: the only kind of lasting reference between
// stage objects. A smart object heads a ring of the pointers aimed at it; when it dies it
// tells them newest first, and each becomes null.

#include "engine/XStruct.h"

#include <type_traits>

class XDLink {
public:
    XDLink() = default;
    // A copy is a new lone link: it never joins the source's ring.
    XDLink(const XDLink&) {}
    XDLink& operator=(const XDLink&) = delete;
    virtual ~XDLink() { Unlink(); }

    vlbool IsAttached() const { return itsNext != this; }

    // Leaves the ring; a lone link stays as it is.
    virtual void Detach() { Unlink(); }
    // Leaves the current ring, then joins other's ring directly after other.
    virtual void AttachTo(XDLink& other);

    void DetachNext() { itsNext->Detach(); }
    void DetachPrev() { itsPrev->Detach(); }

    XDLink* GetNext() const { return itsNext; }
    XDLink* GetPrev() const { return itsPrev; }

protected:
    // Takes the link out of its ring without telling anyone.
    void Unlink() {
        itsPrev->itsNext = itsNext;
        itsNext->itsPrev = itsPrev;
        itsNext = this;
        itsPrev = this;
    }

private:
    XDLink* itsNext = this;
    XDLink* itsPrev = this;
};

class XSmartObject : public XDLink {
public:
    XSmartObject() = default;
    XSmartObject(const XSmartObject& other) : XDLink(other) {}
    XSmartObject& operator=(const XSmartObject&) { return *this; }
    // Every pointer still aimed here is detached, the one attached last first.
    ~XSmartObject() override;

    void AddASmartPointer(XDLink& link) { link.AttachTo(*this); }
};

// T is a pointer type, such as XSprite*, whose class derives from XSmartObject.
template <class T>
class XTSmartPtr : public XDLink {
    static_assert(std::is_pointer_v<T>, "XTSmartPtr aims at a pointer type");

public:
    XTSmartPtr() = default;
    XTSmartPtr(T target) { *this = target; }
    XTSmartPtr(const XTSmartPtr& other) : XDLink() { *this = other.itsTarget; }
    // Assignment means what copy construction means: aim at the same target.
    XTSmartPtr& operator=(const XTSmartPtr& other) { return *this = other.itsTarget; }
    ~XTSmartPtr() override = default;

    XTSmartPtr& operator=(T value) {
        if (value == itsTarget)
            return *this;
        Unlink();
        itsTarget = value;
        if (value)
            AttachTo(*static_cast<XSmartObject*>(value));
        return *this;
    }

    // Called by the dying target: leave its ring, hear about it, become null.
    void Detach() override {
        if (IsAttached())
            Unlink();
        JustDetached();
        itsTarget = nullptr;
    }

    virtual void JustDetached() {}

    T Get() const { return itsTarget; }
    operator T() const { return itsTarget; }
    T operator->() const { return itsTarget; }

private:
    T itsTarget = nullptr;
};
