// Whether a sent message must find a receiver. A type of its own, so that an integer value
// given to SendMessage binds to the value form and only an options value to the options form.
namespace OrvelEngine
{
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1
    }
}
