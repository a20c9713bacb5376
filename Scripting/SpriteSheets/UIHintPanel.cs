// One scene-wide panel of the widget toolkit that shows a short text beside the pointer: a
// label, an optional background sized to it, a fade of every widget under the panel and an
// optional pop. Any code shows or hides it through Show.
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class UIHintPanel : MonoBehaviour
    {
        public Camera uiCamera;
        public UITextWidget label;
        public UIWidget background;
        Transform ownTransform;
        UIWidget[] widgets = new UIWidget[0];
        public float appearSpeed = 10f;
        public bool animate = true;
        public float targetAlpha;
        public float alpha;
        public Vector3 targetPosition;
        public Vector3 size;

        static UIHintPanel current;

        const float kSettled = 0.001f;
        const float kSlideFraction = 0.25f;
        const float kPopScale = 1.5f;
        const float kPopShrink = 0.5f;
        const float kHalf = 0.5f;

        /// Shows the text on the awake panel (hides it for empty text); nothing without one.
        public static void Show(string text)
        {
            if (current != null)
                current.ShowText(text);
        }

        void Awake()
        {
            current = this;
        }

        void OnDestroy()
        {
            if (current == this)
                current = null;
        }

        void Start()
        {
            ownTransform = transform;
            widgets = GetComponentsInSubtree<UIWidget>(true);
            targetPosition = ownTransform.localPosition;
            size = ownTransform.localScale;
            if (uiCamera == null) {
                UICamera eventCamera = UICamera.CameraForLayer(gameObject.layer);
                if (eventCamera != null)
                    uiCamera = eventCamera.GetEngineCamera();
            }
            SetAlpha(0f);
        }

        void Update()
        {
            if (alpha == targetAlpha)
                return;
            alpha = Mathf.Lerp(alpha, targetAlpha, Time.deltaTime * appearSpeed);
            if (Mathf.Abs(alpha - targetAlpha) < kSettled)
                alpha = targetAlpha;
            SetAlpha(alpha * alpha);
            if (!animate)
                return;
            Vector3 offset = new Vector3(size.x * kSlideFraction, -size.y * kSlideFraction, size.z * kSlideFraction);
            ownTransform.localPosition = Vector3.Lerp(targetPosition - offset, targetPosition, alpha);
            ownTransform.localScale = Vector3.one * (kPopScale - alpha * kPopShrink);
        }

        /// Gives every widget under the panel its own colour with the alpha.
        public void SetAlpha(float value)
        {
            foreach (UIWidget widget in widgets) {
                if (widget != null)
                    widget.alpha = value;
            }
        }

        public void ShowText(string text)
        {
            if (label == null || string.IsNullOrEmpty(text)) {
                targetAlpha = 0f;
                return;
            }
            targetAlpha = 1f;
            label.text = text;
            Vector3 pointer = Input.mousePosition;
            targetPosition = pointer;
            if (background != null)
                FitBackground();
            float width = Screen.width, height = Screen.height;
            if (uiCamera != null) {
                float x = Mathf.Clamp01(pointer.x / width);
                float y = Mathf.Clamp01(pointer.y / height);
                Transform parent = ownTransform.parent;
                float k = uiCamera.orthographicSize / (parent != null ? parent.lossyScale.y : 1f);
                float h = height * kHalf / k;
                x = Mathf.Min(x, 1f - h * size.x / width);
                y = Mathf.Max(y, h * size.y / height);
                ownTransform.position = uiCamera.ViewportToWorldPoint(new Vector3(x, y, 0f));
                Vector3 local = ownTransform.localPosition;
                local.x = Mathf.Round(local.x);
                local.y = Mathf.Round(local.y);
                ownTransform.localPosition = local;
                targetPosition = local;
            } else {
                float x = pointer.x, y = pointer.y;
                if (x + size.x > width)
                    x = width - size.x;
                if (y - size.y < 0f)
                    y = size.y;
                targetPosition = new Vector3(x - width * kHalf, y - height * kHalf, pointer.z);
            }
        }

        // The background encloses the label, with the label's own offset repeated on the far side.
        void FitBackground()
        {
            Transform labelTransform = label.transform;
            Vector3 lp = labelTransform.localPosition;
            Vector3 ls = labelTransform.localScale;
            Vector2 printed = label.unitExtent;
            // The toolkit's border runs left, top, right, bottom.
            Vector4 border = background.sliceBorder;
            float left = border.x, top = border.y, right = border.z, bottom = border.w;
            size.x = printed.x * ls.x + left + right + (lp.x - left) * 2f;
            size.y = printed.y * ls.y + bottom + top + (-lp.y - bottom) * 2f;
            size.z = 1f;
            background.transform.localScale = size;
        }
    }
}
