// The base of scene objects and assets (GameObject, Component, NamedObject): adds nothing to
// Object but its class ID.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"

class EditorExtension : public Object {
public:
    typedef Object Super;
    enum { kClassID = kEditorExtensionClassID };

    explicit EditorExtension(MemoryLabel label) : Object(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
};

void RegisterClass_EditorExtension();
