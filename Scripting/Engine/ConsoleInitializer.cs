// Sends the scripts' console output to the engine's console.
namespace OrvelEngine
{
    static class ConsoleInitializer
    {
        public static void Init()
        {
            OrvelLogWriter.Init();
        }
    }
}
