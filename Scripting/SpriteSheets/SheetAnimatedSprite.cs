// A sprite mesh playing a list of named frames at a frame rate.
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetAnimatedSprite : SheetMeshSprite
    {
        public List<string> frameNames = new List<string>();
        SheetFrame[] frames = new SheetFrame[0];
        public float framesPerSecond = 25f;
        public bool playOnStart = true;
        public bool loop = true;
        bool playing = false;
        int current;
        // Each started routine runs only while it is the latest one.
        int run;

        void Start()
        {
            if (!Application.isPlaying) {
                if (frameNames.Count > 0)
                    ApplyFrame(FindFrame(frameNames[0]));
                return;
            }
            frames = new SheetFrame[frameNames.Count];
            for (int i = 0; i < frames.Length; i++)
                frames[i] = FindFrame(frameNames[i]);
            current = 1;
            if (frames.Length > 0)
                ShowFrame(1);
            if (playOnStart)
                Play();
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

        /// Shows frame number n (1-based); nothing past the last frame.
        public void ShowFrame(int number)
        {
            if (number > frames.Length)
                return;
            ApplyFrame(frames[number - 1]);
        }

        /// Shows frame number n and plays on; the playback position is left as it was.
        public void PlayFrom(int number)
        {
            ShowFrame(number);
            Play();
        }

        IEnumerator Playback(int routine)
        {
            while (routine == run) {
                ShowFrame(current);
                if (current == frames.Length) {
                    if (loop)
                        current = 0;
                    else
                        Stop();
                }
                current++;
                yield return new WaitForSeconds(1f / framesPerSecond);
            }
        }
    }
}
