// The flare layer (class 124): a camera component that makes its camera draw the lens flares. While
// it is enabled the flare manager keeps a brightness per flare for that camera, which the camera's
// after-scene step fades and draws. Main thread only.
#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"

class Camera;

class FlareLayer : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kFlareLayerClassID };

    explicit FlareLayer(MemoryLabel label) : Behaviour(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Gives the game object's camera its flare brightnesses, all 0.
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    Camera* GetCamera() const;
};

void RegisterClass_FlareLayer();
