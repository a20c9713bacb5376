// Assertions of the managed tests.
using System;

namespace OrvelTesting
{
    public static class Assert
    {
        public static void IsTrue(bool condition, string message = "expected true")
        {
            if (!condition)
                throw new AssertionException(message);
        }

        public static void IsFalse(bool condition, string message = "expected false")
        {
            if (condition)
                throw new AssertionException(message);
        }

        public static void AreEqual(object expected, object actual, string message = "")
        {
            if (!object.Equals(expected, actual))
                throw new AssertionException(Describe(message, "expected <" + Show(expected) + "> but was <" + Show(actual) + ">"));
        }

        /// |expected - actual| at most tolerance.
        public static void AreNear(double expected, double actual, double tolerance, string message = "")
        {
            if (!(Math.Abs(expected - actual) <= tolerance))
                throw new AssertionException(Describe(message, "expected " + expected.ToString("R") + " within " +
                                                               tolerance.ToString("R") + " but was " + actual.ToString("R")));
        }

        public static void IsNull(object value, string message = "")
        {
            if (value != null)
                throw new AssertionException(Describe(message, "expected null but was <" + Show(value) + ">"));
        }

        public static void IsNotNull(object value, string message = "")
        {
            if (value == null)
                throw new AssertionException(Describe(message, "expected a value but was null"));
        }

        /// Runs the action and returns the exception of type T it throws; fails otherwise.
        public static T Throws<T>(Action action) where T : Exception
        {
            try
            {
                action();
            }
            catch (T exception)
            {
                return exception;
            }
            catch (Exception other)
            {
                throw new AssertionException("expected " + typeof(T).Name + " but " + other.GetType().Name + " was thrown: " + other.Message);
            }
            throw new AssertionException("expected " + typeof(T).Name + " but nothing was thrown");
        }

        public static void Fail(string message)
        {
            throw new AssertionException(message);
        }

        static string Describe(string message, string detail)
        {
            return message.Length == 0 ? detail : message + ": " + detail;
        }

        static string Show(object value)
        {
            if (value == null)
                return "null";
            string text = value as string;
            return text != null ? "\"" + text + "\"" : value.ToString();
        }
    }
}
