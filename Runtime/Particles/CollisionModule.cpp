#include "Runtime/Particles/CollisionModule.h"

void CollisionModule::CheckConsistency()
{
    dampen = ClampNumber(dampen, 0.0f, 1.0f);
    bounce = ClampNumber(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampNumber(energyLossOnCollision, 0.0f, 1.0f);
    particleRadius = AtLeast(particleRadius, kMinParticleRadius);
}
