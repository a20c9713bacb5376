// The Tree component (class 193): on a tree drawn by an ordinary mesh renderer it samples the
// force zones each time the renderer is about to be drawn and passes the wind to the renderer's
// shaders as "_Wind". Main thread only.
#pragma once

#include "Runtime/Objects/Component.h"

enum { kTreeClassID = 193 };

class Tree : public Component {
public:
    typedef Component Super;
    enum { kClassID = kTreeClassID };

    explicit Tree(MemoryLabel label) : Component(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// The game object's renderers then ask to hear "OnWillRenderObject" (16).
    int CollectSupportedMessages() override;

    /// The Component fields only.
    DECLARE_OBJECT_SERIALIZE()

    /// Replaces the custom properties of the game object's MeshRenderer (exactly that class) with
    /// "_Wind": the summed force of the zones over the renderer's bounds in the tree's local
    /// space, the turbulence in w. Nothing without such a renderer.
    void OnWillRenderObject();
};

template <class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// Class 193 "Tree" (Component first when needed).
void RegisterClass_Tree();
/// Registers the "OnWillRenderObject" handler and looks up the "_Wind" property once.
void InitializeClass_Tree();
