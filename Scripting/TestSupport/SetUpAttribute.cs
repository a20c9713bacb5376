// Marks a public method of a test class, without parameters, that the native host runs before
// each of the class's tests, on the test's own object; a throw fails the test, which then does
// not run.
using System;

namespace OrvelTesting
{
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = false)]
    public sealed class SetUpAttribute : Attribute
    {
    }
}
