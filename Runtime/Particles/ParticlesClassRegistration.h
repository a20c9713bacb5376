// The particle subsystem's part of the program's class list.
#pragma once

/// Adds the registration hooks of ParticleSystem (class 198) and ParticleSystemRenderer (199).
void RegisterParticlesClasses();
