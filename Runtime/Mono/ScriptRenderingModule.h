// What script behaviours ask of the rendering core: a behaviour with "OnRenderImage" becomes an
// image effect of its game object's camera, one with "OnRenderObject" joins the render manager's
// list, each while the behaviour is added to its managers. The rendering side installs itself
// when the script bindings register; without it no script takes part in rendering. Main thread
// only.
#pragma once

class MonoBehaviour;

class IScriptRenderingModule {
public:
    virtual ~IScriptRenderingModule() {}
    /// Makes the behaviour an image effect of the camera of its game object; nothing without one.
    virtual void AddImageFilter(MonoBehaviour& behaviour, bool transformsToLDR, bool opaque) = 0;
    virtual void RemoveImageFilter(MonoBehaviour& behaviour) = 0;
    /// The render manager calls the behaviour's "OnRenderObject" once per rendered camera.
    virtual void AddRenderObject(MonoBehaviour& behaviour) = 0;
    virtual void RemoveRenderObject(MonoBehaviour& behaviour) = 0;
};

/// Null until the rendering side installed itself.
IScriptRenderingModule* GetScriptRenderingModule();
void SetScriptRenderingModule(IScriptRenderingModule* module);
