// Random bindings: the script random generator.
#include "Runtime/ScriptBindings/RandomBindings.h"

#include <ctime>

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Passes seeding and range draws from scripts to one shared generator, so native code drawing from
// GetScriptRandom advances the same sequence. A negative seed wraps around: -1 becomes 4294967295.
void Random_set_seed(int seed) { GetScriptRandom().SetSeed(uint32_t(seed)); }
float Random_Range(float min, float max) { return GetScriptRandom().Range(min, max); }
int Random_RandomRangeInt(int min, int max) { return GetScriptRandom().RangeInt(min, max); }

}  // namespace

Rand& GetScriptRandom()
{
    // Built on the first call, whichever that is; a script's seed then replaces the one taken from
    // the time.
    static Rand s_Random(uint32_t(std::time(nullptr)));
    return s_Random;
}

void RegisterRandomBindings()
{
    Add("OrvelEngine.Random::set_seed", reinterpret_cast<const void*>(&Random_set_seed));
    Add("OrvelEngine.Random::Range", reinterpret_cast<const void*>(&Random_Range));
    Add("OrvelEngine.Random::RandomRangeInt", reinterpret_cast<const void*>(&Random_RandomRangeInt));
}
