// The parent half of the two-object frame animation: plays the entries of the child's
// SheetFramePlayer, keeps an optional box collider over the shown frame and names its object
// after the animation.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetFrameAnimation : SheetAnimationBase
    {
        public SheetFramePlayer player;
        public Color gizmoColour = new Color(0f, 1f, 0f, 1f);

        const float kHalf = 0.5f;
        const float kGizmoDepth = 0.01f;

        public override void ShowFrame(int index)
        {
            current = index;
            player.ApplyEntry(index);
        }

        public override void Refresh()
        {
            player.ApplyEntry(current);
            UpdateCollider();
            RenameAfterPlayer();
        }

        protected void RenameAfterPlayer()
        {
            if (renameObject && !string.IsNullOrEmpty(player.nameText))
                gameObject.name = player.nameText;
        }

        public override void UpdateCollider()
        {
            BoxCollider box = GetComponent<BoxCollider>();
            if (!addCollider) {
                if (box != null)
                    DestroyImmediate(box);
                return;
            }
            if (box == null)
                box = gameObject.AddComponent<BoxCollider>();
            Vector3 scale = player.transform.localScale;
            Vector3 centre = player.transform.localPosition;
            if (!player.HasCentredQuad())
                centre += new Vector3(scale.x * kHalf, -scale.y * kHalf, 0f);
            box.size = new Vector3(scale.x, scale.y, 1f);
            box.center = centre;
        }

        public override void ClearFrames()
        {
            player.frames = new List<SheetFrameRef>();
        }

        public override int LastIndex()
        {
            return player.frames.Count - 1;
        }

        public void SetAlpha(float value)
        {
            alpha = value;
            player.alpha = value;
            player.ReadColour();
        }

        void OnDrawGizmos()
        {
            if (player == null)
                return;
            float width = 0f, height = 0f;
            if (player.frames.Count > 0) {
                SheetFrame frame = player.GetEntryFrame(0);
                if (frame != null) {
                    width = frame.GetUnitWidth();
                    height = frame.GetUnitHeight();
                }
            }
            Gizmos.color = gizmoColour;
            Gizmos.matrix = Matrix4x4.TRS(transform.position, transform.rotation, LossyScale());
            Vector3 offset = new Vector3(width * (kHalf - pivotX), height * (pivotY - kHalf), 0f);
            Gizmos.DrawWireCube(offset, new Vector3(width, height, kGizmoDepth));
        }
    }
}
