// Draws one atlas frame into a GUI rectangle on every GUI event.
using OrvelEngine;
using OrvelSpriteSheets;

namespace OrvelSpriteSheetsTests
{
    public class GuiFrameDrawer : MonoBehaviour
    {
        public SheetFrame frame;
        public Rect target;
        public bool keepUpright;

        void OnGUI()
        {
            frame.DrawToGui(target, keepUpright);
        }
    }
}
