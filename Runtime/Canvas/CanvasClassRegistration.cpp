#include "Runtime/Canvas/CanvasClassRegistration.h"

#include "Runtime/Canvas/RectTransform.h"
#include "Runtime/Canvas/UIRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"

namespace {
void CleanupRectTransform()
{
    SetRectTransformReparentHooks(nullptr, nullptr);
}
}  // namespace

void RegisterCanvasClasses()
{
    AddClassRegistrationHook(RectTransform::kClassID, RegisterClass_RectTransform, InitializeClass_RectTransform,
                             nullptr, CleanupRectTransform);
    AddClassRegistrationHook(UIRenderer::kClassID, RegisterClass_UIRenderer, InitializeClass_UIRenderer, nullptr,
                             nullptr);
}
