// Marks a method of an engine check class: run inside the player by EngineCheckRunner, not by
// the managed test host. A check returning IEnumerator runs as a coroutine, so it can wait frames.
using System;

namespace OrvelVectorShapesTests
{
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class EngineCheckAttribute : Attribute
    {
    }
}
