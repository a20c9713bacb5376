// Graphics binding: Graphics.DrawTexture, through the GUI texture drawing.
#include "Runtime/ScriptBindings/GraphicsBindings.h"

#include <cstdint>
#include <cstring>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture.h"

namespace {

// The argument record of Graphics.DrawTexture.
struct ScriptingDrawTextureArguments {
    // The managed caller passes this record by pointer, so the order, types and sizes of the
    // fields must match its managed counterpart; moving one would shift all those after it.
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    MonoObject* material;
};

void Graphics_DrawTexture(const ScriptingDrawTextureArguments* arguments)
{
    uint32_t color = 0;
    // Copies the four channel bytes unchanged, without the aliasing trouble of a pointer cast.
    // Which channel lands in the low bits of the integer depends on the byte order of the machine.
    std::memcpy(&color, &arguments->color, sizeof(color));
    // The texture and material go on as their conversions give them, with no test here.
    DrawGUITexture(arguments->screenRect, ScriptingObjectToObject<Texture>(arguments->texture), arguments->sourceRect,
                   arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder, color,
                   ScriptingObjectToObject<Material>(arguments->material));
}

}  // namespace

void RegisterGraphicsBindings()
{
    Add("OrvelEngine.Graphics::DrawTexture", reinterpret_cast<const void*>(&Graphics_DrawTexture));
}
