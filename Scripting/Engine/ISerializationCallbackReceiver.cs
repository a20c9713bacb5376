// Implemented by script classes that want to hear before their fields are written and after
// they are read.
namespace OrvelEngine
{
    public interface ISerializationCallbackReceiver
    {
        void OnBeforeSerialize();
        void OnAfterDeserialize();
    }
}
