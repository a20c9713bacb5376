/*
 * Makes copies of an event deep: the command name is a heap array that each record owns and frees,
 * while CopyFields assigns the plain fields one by one. A field added to the struct must be added
 * there too.
 */
#include "Runtime/IMGUI/InputEvent.h"

#include <cstring>

namespace {
char* DuplicateCommandName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    size_t size = std::strlen(name) + 1;
    char* copy = new char[size];
    std::memcpy(copy, name, size);
    return copy;
}

void CopyFields(InputEvent& to, const InputEvent& from)
{
    to.type = from.type;
    to.mousePosition = from.mousePosition;
    to.delta = from.delta;
    to.button = from.button;
    to.modifiers = from.modifiers;
    to.pressure = from.pressure;
    to.clickCount = from.clickCount;
    to.character = from.character;
    to.keyCode = from.keyCode;
}
}

InputEvent::InputEvent(const InputEvent& other)
{
    CopyFields(*this, other);
    commandName = DuplicateCommandName(other.commandName);
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    // Self-assignment has to be excluded above, as this would free the name about to be copied.
    delete[] commandName;
    commandName = nullptr;
    CopyFields(*this, other);
    commandName = DuplicateCommandName(other.commandName);
    return *this;
}

InputEvent::~InputEvent()
{
    delete[] commandName;
}

void InputEvent::SetCommandName(const char* name)
{
    // Copying before the delete lets `name` point into the current command name.
    char* copy = DuplicateCommandName(name);
    delete[] commandName;
    commandName = copy;
}
