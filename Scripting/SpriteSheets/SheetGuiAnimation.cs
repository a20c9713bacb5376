// A sequence of atlas frames played in the immediate-mode GUI: every GUI event draws the current
// frame at a position and scale, a routine steps the frame number at a fixed rate. The owner
// hands the frames over and adds at least one before the first GUI pass.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetGuiAnimation : MonoBehaviour
    {
        List<SheetFrame> frames;
        /// 1-based number of the frame drawn.
        public int current = 1;
        public int framesPerSecond = 30;
        public bool loop = false;
        bool playing = false;
        float scale = 1f;
        Vector2 position = new Vector2(0f, 0f);
        // Each started routine runs only while it is the latest one.
        int run;

        /// A new object carrying a new animation.
        public static SheetGuiAnimation Create()
        {
            GameObject go = new GameObject(SheetTexts.kGuiAnimationObject);
            return go.AddComponent<SheetGuiAnimation>();
        }

        void Awake()
        {
            frames = new List<SheetFrame>();
        }

        public void AddFrame(SheetFrame frame)
        {
            frames.Add(frame);
        }

        public void Play()
        {
            if (playing)
                return;
            playing = true;
            StartCoroutine(Playback(++run));
        }

        public void Stop()
        {
            if (!playing)
                return;
            playing = false;
            run++;
        }

        public bool IsPlaying()
        {
            return playing;
        }

        public float GetScale() { return scale; }
        public void SetScale(float value) { scale = value; }

        /// The top-left corner of the drawing in GUI coordinates.
        public Vector2 GetPosition() { return position; }
        public void SetPosition(Vector2 value) { position = value; }

        void OnGUI()
        {
            Draw();
        }

        public virtual void Draw()
        {
            SheetFrame frame = frames[current - 1];
            frame.DrawToGui(new Rect(position.x, position.y, frame.GetUnitWidth() * scale, frame.GetUnitHeight() * scale));
        }

        public virtual float GetWidth()
        {
            return frames[current - 1].GetUnitWidth() * scale;
        }

        public virtual float GetHeight()
        {
            return frames[current - 1].GetUnitHeight() * scale;
        }

        // With loop every frame is drawn in turn (1 to the frame count, then 1 again): stepping back
        // to 1 once the count is reached would never draw a looping animation's last frame.
        // Without loop the run ends on the last frame.
        IEnumerator Playback(int routine)
        {
            while (playing && routine == run) {
                yield return new WaitForSeconds(1f / framesPerSecond);
                if (routine != run)
                    yield break;
                current++;
                if (loop && current > frames.Count)
                    current = 1;
                else if (!loop && current >= frames.Count)
                    playing = false;
            }
        }
    }
}
