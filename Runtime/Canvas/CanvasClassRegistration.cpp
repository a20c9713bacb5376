/*
 * Gives the object model one record of two functions; the canvas classes get their registration
 * hooks when the first of them runs, not from RegisterCanvasModule's own body.
 */
#include "Runtime/Canvas/CanvasClassRegistration.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/RectTransform.h"
#include "Runtime/Canvas/UIRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/StaticModules.h"
#include "Runtime/Objects/Transform.h"

namespace {
// Passed below as RectTransform's clean-up function. It nulls both reparent hooks, so none set
// earlier stays in place after the class is gone.
void CleanupRectTransform()
{
    SetRectTransformReparentHooks(nullptr, nullptr);
}

/// The module has no internal calls: no script reaches the canvas classes.
void NoInternalCalls()
{
}
}  // namespace

void RegisterCanvasModuleClasses()
{
    AddClassRegistrationHook(UIRenderer::kClassID, RegisterClass_UIRenderer, InitializeClass_UIRenderer, nullptr,
                             nullptr);
    AddClassRegistrationHook(RectTransform::kClassID, RegisterClass_RectTransform, InitializeClass_RectTransform,
                             nullptr, CleanupRectTransform);
    AddClassRegistrationHook(Canvas::kClassID, RegisterClass_Canvas, InitializeClass_Canvas, nullptr,
                             CleanupClass_Canvas);
}

void RegisterCanvasModule()
{
    RegisterModule(StaticModuleRecord{RegisterCanvasModuleClasses, NoInternalCalls});
}
