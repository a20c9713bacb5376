// What a GUI control shows: a text, an image (a texture) and a tooltip. Native GUI code reads
// the three fields directly. Controls given a plain string or texture wrap it in one of three
// shared temporary contents, emptied at the end of every script GUI call.
using System;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class GUIContent
    {
        [SerializeField]
        string textValue = string.Empty;

        [SerializeField]
        Texture imageValue;

        [SerializeField]
        string tooltipValue = string.Empty;

        /// The empty content, for controls that show nothing.
        public static GUIContent none = new GUIContent("");

        static readonly GUIContent scratchText = new GUIContent();
        static readonly GUIContent scratchImage = new GUIContent();
        static readonly GUIContent scratchTextImage = new GUIContent();

        public GUIContent()
        {
        }

        public GUIContent(string text)
        {
            textValue = text;
        }

        public GUIContent(Texture image)
        {
            imageValue = image;
        }

        public GUIContent(string text, string tooltip)
        {
            textValue = text;
            tooltipValue = tooltip;
        }

        public GUIContent(GUIContent src)
        {
            textValue = src.textValue;
            imageValue = src.imageValue;
            tooltipValue = src.tooltipValue;
        }

        public string text
        {
            get { return textValue; }
            set { textValue = value; }
        }

        public Texture image
        {
            get { return imageValue; }
        }

        public string tooltip
        {
            get { return tooltipValue; }
            set { tooltipValue = value; }
        }

        /// The control-ID hint of the content: 0 for no text, else from the text's hash.
        internal int hash
        {
            get { return string.IsNullOrEmpty(textValue) ? 0 : textValue.GetHashCode() * 37; }
        }

        /// The shared text content, holding t until the next call of this form or the GUI call's end.
        internal static GUIContent Scratch(string t)
        {
            scratchText.textValue = t;
            return scratchText;
        }

        /// The shared image content, holding i until the next call of this form or the GUI call's end.
        internal static GUIContent Scratch(Texture i)
        {
            scratchImage.imageValue = i;
            return scratchImage;
        }

        /// The shared text-and-image content, holding both until the next call of this form or the
        /// GUI call's end.
        internal static GUIContent Scratch(string t, Texture i)
        {
            scratchTextImage.textValue = t;
            scratchTextImage.imageValue = i;
            return scratchTextImage;
        }

        /// A new content for each text.
        internal static GUIContent[] Scratch(string[] texts)
        {
            GUIContent[] contents = new GUIContent[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                contents[i] = new GUIContent(texts[i]);
            return contents;
        }

        /// A new content for each image.
        internal static GUIContent[] Scratch(Texture[] images)
        {
            GUIContent[] contents = new GUIContent[images.Length];
            for (int i = 0; i < images.Length; ++i)
                contents[i] = new GUIContent(images[i]);
            return contents;
        }

        /// Empties the shared contents, so that they keep no text or texture alive past a GUI call.
        internal static void ResetLayoutCaches()
        {
            scratchText.textValue = null;
            scratchImage.imageValue = null;
            scratchTextImage.textValue = null;
            scratchTextImage.imageValue = null;
        }
    }
}
