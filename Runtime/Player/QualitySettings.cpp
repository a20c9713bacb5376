// No quality settings are loaded yet, so the default answers.
#include "Runtime/Player/QualitySettings.h"

int GetCurrentAntiAliasing(int defaultValue)
{
    return defaultValue < 0 ? 0 : (defaultValue > 4 ? 4 : defaultValue);
}
