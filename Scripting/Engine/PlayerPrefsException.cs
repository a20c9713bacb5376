// Thrown by the PlayerPrefs setters when the store refuses a value.
using System;

namespace OrvelEngine
{
    public class PlayerPrefsException : Exception
    {
        public PlayerPrefsException(string error) : base(error)
        {
        }
    }
}
