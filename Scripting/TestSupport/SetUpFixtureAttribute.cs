// Marks a class of a test assembly whose static [SetUp] and [TearDown] methods the native host runs
// around every test of the assembly: set-ups before the test class's own, tear-downs after them.
using System;

namespace OrvelTesting
{
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = false)]
    public sealed class SetUpFixtureAttribute : Attribute
    {
    }
}
