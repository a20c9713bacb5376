// Playback of a frame-list animation: a coroutine shows index after index at a frame rate and,
// with loop, starts again at 0.
using System.Collections;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public abstract class SheetAnimationBase : MonoBehaviour
    {
        public int current = 0;
        public bool playOnStart = true;
        public bool loop = true;
        public float alpha = 1f;
        public float pivotX = 0f;
        public float pivotY = 0f;
        public int framesPerSecond = 25;
        protected bool playing = false;
        public bool addCollider = false;
        public bool renameObject = true;
        public bool useMaterialCopies = false;
        public int shaderIndex = 2;
        // Each started routine runs only while it is the latest one.
        int run;

        protected virtual void Start()
        {
            if (Application.isPlaying && playOnStart)
                Play();
        }

        public abstract void ShowFrame(int index);
        public abstract void Refresh();
        public abstract void UpdateCollider();
        public abstract void ClearFrames();

        public virtual void RefreshFrame()
        {
            Refresh();
        }

        public virtual void PlayAnimation()
        {
            Play();
        }

        public virtual void Play()
        {
            if (playing)
                return;
            playing = true;
            StartCoroutine(Playback(++run));
        }

        public virtual void StopAnimation()
        {
            Stop();
        }

        public virtual void Stop()
        {
            if (!playing)
                return;
            playing = false;
            run++;
        }

        /// Shows the index and stops; current is left as it was.
        public virtual void GotoAndStop(int index)
        {
            ShowFrame(index);
            Stop();
        }

        /// Shows the index and plays; current is left as it was.
        public virtual void GotoAndPlay(int index)
        {
            ShowFrame(index);
            Play();
        }

        public abstract int LastIndex();

        protected virtual IEnumerator Playback(int routine)
        {
            while (routine == run) {
                ShowFrame(current);
                if (current < LastIndex())
                    current++;
                else if (loop)
                    current = 0;
                else
                    Stop();
                yield return new WaitForSeconds(1f / (float)framesPerSecond);
            }
        }

        public bool IsPlaying()
        {
            return playing;
        }

        /// The local scales multiplied up the parent chain.
        public Vector3 LossyScale()
        {
            Vector3 scale = transform.localScale;
            for (Transform parent = transform.parent; parent != null; parent = parent.parent)
                scale = Vector3.Scale(scale, parent.localScale);
            return scale;
        }
    }
}
