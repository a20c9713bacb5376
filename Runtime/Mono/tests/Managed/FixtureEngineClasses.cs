// Managed classes named after the fake engine classes of the class-table tests.
namespace OrvelEngine
{
    public class FixtureComponent : Object
    {
    }

    public class FixtureBehaviour : FixtureComponent
    {
    }

    public class FixtureTexture : Object
    {
    }
}

namespace MonoTestFixtures
{
    // Derives from the engine's Object but is named after no engine class.
    public class UnlistedEngineObject : OrvelEngine.Object
    {
    }

    // Named like a fake engine class, but outside the engine namespace.
    public class FixtureTexture
    {
    }
}

namespace System
{
    // Same namespace and name as a core-library class: lookups must answer the core one.
    public class Random
    {
    }
}
