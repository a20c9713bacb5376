// The key-name table in both directions, as two ordered maps.
#include "Runtime/Player/KeyNames.h"

#include <map>

#include "Runtime/Core/Strings/FormatString.h"

namespace {
// Builds the code-to-name map from fixed ranges, then derives the reverse map from it, so the two
// cannot disagree. Lookups in either direction only read, and give 0 or an empty string while the
// maps do not exist.
std::map<int, std::string>* s_CodeToName = nullptr;
std::map<std::string, int>* s_NameToCode = nullptr;

// The count must match the array, whose length is lost in the pointer.
void AddRange(std::map<int, std::string>& names, int first, const char* const* texts, int count)
{
    for (int i = 0; i < count; ++i)
        names[first + i] = texts[i];
}
} // namespace

void InitializeKeyNames()
{
    // One pointer answers for both maps, as they are created and freed together. Default axes call
    // this each time they are made, so repeats must cost nothing.
    if (s_CodeToName != nullptr)
        return;
    s_CodeToName = new std::map<int, std::string>();
    s_NameToCode = new std::map<std::string, int>();
    std::map<int, std::string>& names = *s_CodeToName;

    names[8] = "backspace";
    names[9] = "tab";
    names[12] = "clear";
    names[13] = "return";
    names[19] = "pause";
    names[27] = "escape";
    names[32] = "space";
    // In this range and in 91 to 122 the code is the character itself. The capitals, 65 to 90, get
    // no names, so "a" is found and "A" is not.
    for (int code = 33; code <= 64; ++code)
        if (code != 37)
            names[code] = std::string(1, char(code));
    for (int code = 91; code <= 122; ++code)
        names[code] = std::string(1, char(code));
    names[127] = "delete";
    // Runs from "world 0" at 160 to "world 95" at 255.
    for (int code = 160; code <= 255; ++code)
        names[code] = FormatString("world %d", code - 160);
    for (int digit = 0; digit <= 9; ++digit)
        names[256 + digit] = FormatString("[%d]", digit);
    static const char* const kKeypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]"};
    AddRange(names, 266, kKeypad, 5);
    static const char* const kNavigation[] = {"enter", "equals", "up",   "down",    "right",    "left",
                                              "insert", "home", "end", "page up", "page down"};
    AddRange(names, 271, kNavigation, 11);
    for (int f = 1; f <= 15; ++f)
        names[281 + f] = FormatString("f%d", f);
    static const char* const kModifiers[] = {
        "numlock",   "caps lock",   "scroll lock", "right shift", "left shift",   "right ctrl",
        "left ctrl", "right alt",   "left alt",    "right cmd",   "left cmd",     "left super",
        "right super", "alt gr",    "compose",     "help",        "print screen", "sys req",
        "break",     "menu",        "power",       "euro",        "undo"};
    // Fills 300 to 322, ending just below the first mouse button at 323.
    AddRange(names, 300, kModifiers, 23);
    for (int button = 0; button <= 6; ++button)
        names[kMouseButtonKeyCodeBase + button] = FormatString("mouse %d", button);
    // Joystick 0 stands for any joystick and its names carry no number. Button 3 of joystick 2 is
    // 330 + 40 + 3 = 373; the last code is 330 + 220 + 19 = 569, the highest that fits
    // kKeyCodeCount.
    for (int joystick = 0; joystick <= 11; ++joystick)
        for (int button = 0; button < 20; ++button)
            names[kJoystickButtonKeyCodeBase + 20 * joystick + button] =
                joystick == 0 ? FormatString("joystick button %d", button)
                              : FormatString("joystick %d button %d", joystick, button);

    // Names must stay unique: with a duplicate, the higher code would replace the lower one here.
    for (const auto& entry : names)
        (*s_NameToCode)[entry.second] = entry.first;
}

// Nulling the pointers lets later lookups fail softly and a later InitializeKeyNames build the
// table again.
void CleanupKeyNames()
{
    delete s_CodeToName;
    delete s_NameToCode;
    s_CodeToName = nullptr;
    s_NameToCode = nullptr;
}

int KeyNameToCode(const std::string& name)
{
    if (s_NameToCode == nullptr)
        return 0;
    std::map<std::string, int>::const_iterator found = s_NameToCode->find(name);
    return found == s_NameToCode->end() ? 0 : found->second;
}

std::string KeyCodeToName(int code)
{
    if (s_CodeToName == nullptr)
        return std::string();
    std::map<int, std::string>::const_iterator found = s_CodeToName->find(code);
    return found == s_CodeToName->end() ? std::string() : found->second;
}

int GetKeyNameCount()
{
    return s_CodeToName == nullptr ? 0 : int(s_CodeToName->size());
}
