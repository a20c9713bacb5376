// Screen bindings: the screen manager's size.
#include "Runtime/ScriptBindings/ScreenBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Textures/ScreenManager.h"

namespace {

// Answers script reads of the screen's width and height by asking the screen manager on each call;
// no size is kept here, so there is nothing to refresh.
int Screen_get_width() { return GetScreenManager().GetWidth(); }

int Screen_get_height() { return GetScreenManager().GetHeight(); }

}  // namespace

void RegisterScreenBindings()
{
    Add("OrvelEngine.Screen::get_width", reinterpret_cast<const void*>(&Screen_get_width));
    Add("OrvelEngine.Screen::get_height", reinterpret_cast<const void*>(&Screen_get_height));
}
