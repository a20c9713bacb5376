// The custom bindings the animator reaches through the generic binding cache, as adapters over
// the plain binding classes of the subsystems below: blend-shape weights of skinned mesh
// renderers (20), a renderer's material slot (21) and material property (22), and a script's
// enabled flag (24). Each adapter finds its binding when it binds, so it binds nothing before
// the owning class has made its binding.
#pragma once

class AnimationBindingCache;

/// Registers the four adapters with the cache.
void RegisterAnimationBindingAdapters(AnimationBindingCache& cache);
