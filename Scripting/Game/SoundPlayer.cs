// The game's sound effects: a clip of the list by index on the caller's audio source or, without
// one, on the sound holder's, now or after a delay. Main thread.
using System.Collections;
using OrvelEngine;

public class SoundPlayer : MonoBehaviour
{
    /// The object whose audio source plays sounds when the caller gives none.
    public const string SoundHolderName = "Speakers";

    /// The sound player that started last.
    public static SoundPlayer Instance;

    public AudioClip[] clips;
    public GameObject soundHolder;
    public float volume = ProgressStore.DefaultVolume;

    void Awake()
    {
        Instance = this;
        volume = ProgressStore.GetSoundVolume();
        DontDestroyOnLoad(gameObject);
    }

    public void SetVolume(float value)
    {
        volume = Mathf.Clamp01(value);
    }

    public float GetVolume()
    {
        return volume;
    }

    GameObject SoundHolder
    {
        get
        {
            if (!soundHolder)
                soundHolder = GameObject.Find(SoundHolderName);
            return soundHolder;
        }
    }

    /// Plays clip `index` on the source (the sound holder's when null) at the pitch and the sound
    /// volume times the scale. Without a source and a sound holder it raises the null-reference
    /// error; an index outside the list raises the index error.
    public void PlaySound(int index, AudioSource source, float pitch, float volumeScale)
    {
        GameObject holder = SoundHolder;
        if (source == null)
            source = holder.GetComponent<AudioSource>();
        if (!source || !Instance)
            return;
        source.pitch = pitch;
        source.clip = clips[index];
        source.volume = volume * volumeScale;
        source.Play();
    }

    /// A coroutine for the caller to start: the sound after the delay, or at once for none.
    public IEnumerator PlaySoundDelayed(float delay, int index, AudioSource source, float pitch, float volumeScale)
    {
        if (delay > 0f)
            yield return new WaitForSeconds(delay);
        PlaySound(index, source, pitch, volumeScale);
    }

    AudioSource Resolve(AudioSource source)
    {
        if (source != null)
            return source;
        GameObject holder = SoundHolder;
        return holder ? holder.GetComponent<AudioSource>() : null;
    }

    public bool IsSoundPlaying(int index, AudioSource source)
    {
        source = Resolve(source);
        if (!source || !Instance)
            return false;
        AudioClip clip = clips[index];
        return source.isPlaying && source.clip == clip;
    }

    /// Stops the source only when it plays clip `index`.
    public void StopSound(int index, AudioSource source)
    {
        source = Resolve(source);
        if (!source || !Instance)
            return;
        AudioClip clip = clips[index];
        if (source.clip == clip)
            source.Stop();
    }
}
