// One line of generated text: its first character and its height.
namespace OrvelEngine
{
    public struct UILineInfo
    {
        public int startCharIdx;
        public int height;
    }
}
