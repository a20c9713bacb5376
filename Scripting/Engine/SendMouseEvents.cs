// Sends the OnMouse messages to the objects under the mouse, once per frame. Hits come from
// cameras with GUI layers or colliders; without either nothing is ever under the mouse.
namespace OrvelEngine
{
    static class SendMouseEvents
    {
        // Called by the engine once per rendered frame when the build uses mouse messages.
        static void DoSendMouseEvents(int mouseUsed, int skipTextureCameras)
        {
        }
    }
}
