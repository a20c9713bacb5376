// The internal calls of ParticleSystem: play, stop and whether it plays.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterParticleSystemBindings();
