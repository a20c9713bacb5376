// The one input manager of the process.
#include "Runtime/Player/InputManager.h"

InputManager& GetInputManager()
{
    static InputManager* s_InputManager = new InputManager();
    return *s_InputManager;
}
