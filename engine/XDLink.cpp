/*
 * Splices links into circular rings and, when a smart object dies, empties its ring.
 */
#include "engine/XDLink.h"

void XDLink::AttachTo(XDLink& other) {
    if (IsAttached())
        Unlink();
    itsNext = other.itsNext;
    itsPrev = &other;
    other.itsNext->itsPrev = this;
    other.itsNext = this;
}

XSmartObject::~XSmartObject() {
    while (GetNext() != this)
        DetachNext();
}
