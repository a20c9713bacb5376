// The simplest GUI controls: labels, boxes, buttons, repeat buttons and toggles, and the texture
// drawers. Each comes with a text, an image or a content and with or without a style; the forms
// without a style take the active skin's style of that control. Labels, buttons and toggles are
// handled and drawn natively.
using System;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static partial class GUI
    {
        /// A text, image or content that reacts to nothing; drawn on repaint.
        public static void Label(Rect position, string text) { Label(position, GUIContent.Scratch(text), activeSkin.label); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Scratch(image), activeSkin.label); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, activeSkin.label); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Scratch(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Scratch(image), style); }

        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            DoLabel(position, content, style.nativeStylePtr);
        }

        /// A background with a content, drawn on repaint; it reacts to nothing.
        public static void Box(Rect position, string text) { Box(position, GUIContent.Scratch(text), activeSkin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Scratch(image), activeSkin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, activeSkin.box); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Scratch(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Scratch(image), style); }

        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(boxControlHint, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        /// True in the event in which the button was clicked: pressed and released over it.
        public static bool Button(Rect position, string text) { return Button(position, GUIContent.Scratch(text), activeSkin.button); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Scratch(image), activeSkin.button); }
        public static bool Button(Rect position, GUIContent content) { return Button(position, content, activeSkin.button); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Scratch(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Scratch(image), style); }

        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            return DoButton(position, content, style.nativeStylePtr);
        }

        /// True on every repaint while the button is held with the pointer over it, and when it is
        /// released over it.
        public static bool RepeatButton(Rect position, string text) { return DoRepeatButton(position, GUIContent.Scratch(text), activeSkin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image) { return DoRepeatButton(position, GUIContent.Scratch(image), activeSkin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content) { return DoRepeatButton(position, content, activeSkin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, string text, GUIStyle style) { return DoRepeatButton(position, GUIContent.Scratch(text), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, Texture image, GUIStyle style) { return DoRepeatButton(position, GUIContent.Scratch(image), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style) { return DoRepeatButton(position, content, style, FocusType.Native); }

        internal static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.CheckGUICall();
            int id = GUIUtility.GetControlID(repeatButtonControlHint, focusType, position);
            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    if (position.Contains(current.mousePosition))
                    {
                        GUIUtility.hotControl = id;
                        current.Use();
                    }
                    return false;
                case EventType.MouseUp:
                    if (GUIUtility.hotControl != id)
                        return false;
                    GUIUtility.hotControl = 0;
                    current.Use();
                    return position.Contains(current.mousePosition);
                case EventType.Repaint:
                    style.Draw(position, content, id);
                    return id == GUIUtility.hotControl && position.Contains(current.mousePosition);
                default:
                    return false;
            }
        }

        /// The value, inverted in the event in which the toggle was clicked.
        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Scratch(text), activeSkin.toggle); }
        public static bool Toggle(Rect position, bool value, Texture image) { return Toggle(position, value, GUIContent.Scratch(image), activeSkin.toggle); }
        public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, activeSkin.toggle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Scratch(text), style); }
        public static bool Toggle(Rect position, bool value, Texture image, GUIStyle style) { return Toggle(position, value, GUIContent.Scratch(image), style); }

        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            int id = GUIUtility.GetControlID(toggleControlHint, FocusType.Native, position);
            return DoToggle(position, id, value, content, style.nativeStylePtr);
        }

        /// The same with a control ID of the caller's.
        public static bool Toggle(Rect position, int id, bool value, GUIContent content, GUIStyle style)
        {
            return DoToggle(position, id, value, content, style.nativeStylePtr);
        }

        /// Draws the whole image into the rectangle when the GUI repaints, tinted by color.
        public static void DrawTexture(Rect position, Texture image)
        {
            DrawTexture(position, image, ScaleMode.StretchToFill, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode)
        {
            DrawTexture(position, image, scaleMode, true, 0f);
        }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend)
        {
            DrawTexture(position, image, scaleMode, alphaBlend, 0f);
        }

        /// imageAspect is the image's width over its height; 0 takes the texture's own.
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend,
                                       float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (image == null)
            {
                Debug.LogWarning("null texture passed to GUI.DrawTexture");
                return;
            }
            if (imageAspect == 0f)
                imageAspect = (float)image.width / image.height;
            InternalDrawTextureArguments arguments = new InternalDrawTextureArguments();
            if (!FitTextureRects(position, scaleMode, imageAspect, out arguments.screenRect, out arguments.sourceRect))
                return;
            arguments.texture = image;
            arguments.color = color;
            arguments.mat = alphaBlend ? blendMaterial : blitMaterial;
            Graphics.DrawTexture(ref arguments);
        }

        /// Where DrawTexture puts an image of the aspect in the rectangle (screenRect) and which part
        /// of it (sourceRect, in texture coordinates); false, both empty, for an unknown scale mode
        /// (out arguments cannot keep what the caller put in them).
        public static bool FitTextureRects(Rect position, ScaleMode scaleMode, float imageAspect,
                                           out Rect outScreenRect, out Rect outSourceRect)
        {
            outScreenRect = new Rect();
            outSourceRect = new Rect();
            return FitRects(position, scaleMode, imageAspect, ref outScreenRect, ref outSourceRect);
        }

        // Ratios in double precision, stored back as single precision; a comparison with NaN takes
        // the second branch.
        static bool FitRects(Rect position, ScaleMode scaleMode, float imageAspect, ref Rect screenRect,
                             ref Rect sourceRect)
        {
            double x = position.xMin, y = position.yMin, width = position.width, height = position.height;
            double destAspect = width / height;
            bool imageNarrower = imageAspect < destAspect;
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    screenRect = position;
                    sourceRect = new Rect(0f, 0f, 1f, 1f);
                    return true;
                case ScaleMode.ScaleAndCrop:
                    screenRect = position;
                    if (imageNarrower)
                    {
                        double stretch = imageAspect / destAspect;
                        sourceRect = new Rect(0f, (float)((1.0 - stretch) * 0.5), 1f, (float)stretch);
                    }
                    else
                    {
                        double stretch = destAspect / imageAspect;
                        sourceRect = new Rect((float)(0.5 - stretch * 0.5), 0f, (float)stretch, 1f);
                    }
                    return true;
                case ScaleMode.ScaleToFit:
                    sourceRect = new Rect(0f, 0f, 1f, 1f);
                    if (imageNarrower)
                    {
                        double stretch = imageAspect / destAspect;
                        screenRect = new Rect((float)(x + width * (1.0 - stretch) * 0.5), (float)y, (float)(stretch * width),
                                              (float)height);
                    }
                    else
                    {
                        double stretch = destAspect / imageAspect;
                        screenRect = new Rect((float)x, (float)(y + height * (1.0 - stretch) * 0.5), (float)width,
                                              (float)(stretch * height));
                    }
                    return true;
                default:
                    return false;
            }
        }

        /// Draws the part texCoords (texture coordinates, origin bottom-left) of the image into
        /// position, tinted by color, when the GUI repaints.
        public static void DrawTextureRegion(Rect position, Texture image, Rect texCoords)
        {
            DrawTextureRegion(position, image, texCoords, true);
        }

        public static void DrawTextureRegion(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            Event current = Event.current;
            if (current == null || current.type != EventType.Repaint)
                return;
            Graphics.DrawTexture(position, image, texCoords, 0, 0, 0, 0, color, alphaBlend ? blendMaterial : blitMaterial);
        }

        static void DoLabel(Rect position, GUIContent content, IntPtr style)
        {
            INTERNAL_CALL_DoLabel(ref position, content, style);
        }

        static bool DoButton(Rect position, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoButton(ref position, content, style);
        }

        static bool DoToggle(Rect position, int id, bool value, GUIContent content, IntPtr style)
        {
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content,
                                                  IntPtr style);
    }
}
