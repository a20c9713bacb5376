#include "Runtime/Shaders/GlobalPropertySheet.h"

namespace {
Quelmar::PropertySheet* s_GlobalProperties = nullptr;
}

Quelmar::PropertySheet* GetGlobalProperties()
{
    return s_GlobalProperties;
}

void SetGlobalProperties(Quelmar::PropertySheet* sheet)
{
    s_GlobalProperties = sheet;
}
