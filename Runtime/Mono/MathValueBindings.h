// The internal calls behind the scripts' math value types: Bounds containment, the gradient's
// record, Matrix4x4.TRS, the Quaternion constructions and conversions, and the script random
// generator. One registrar per managed class.
#pragma once

class Rand;

void RegisterInternalCalls_Bounds();
void RegisterInternalCalls_Gradient();
void RegisterInternalCalls_Matrix4x4();
void RegisterInternalCalls_Quaternion();
void RegisterInternalCalls_Random();

/// The process-wide generator of OrvelEngine.Random, seeded from the calendar time on first use.
/// Main thread only.
Rand& GetScriptRandom();
