// The particle subsystem's part of the program's class list.
#pragma once

/// Adds the registration hook of ParticleSystem (class 198).
void RegisterParticlesClasses();
