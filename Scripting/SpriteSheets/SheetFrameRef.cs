// One step of a frame-list animation: a frame and the atlas it lives in.
using System;

namespace OrvelSpriteSheets
{
    [Serializable]
    public class SheetFrameRef
    {
        public string frameName;
        public string atlasName;

        public SheetFrameRef()
        {
        }

        public SheetFrameRef(string frameName, string atlasName)
        {
            this.frameName = frameName;
            this.atlasName = atlasName;
        }
    }
}
