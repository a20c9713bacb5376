// The game's background music: one looping track at a time on the audio source of its object,
// whose volume fades towards the music volume. While the device plays its own music the game's
// music pauses; when the device's music stops, the current track plays again. Main thread.
using OrvelEngine;

public class MusicPlayer : MonoBehaviour
{
    /// The name of the music player's game object, which the device music messages go to.
    public const string MusicObjectName = "MusicController";
    public const string StateHandlerName = "IPodStateChanged";
    public const string DeviceMusicPlayingState = "Playing";
    /// The track that restarts when asked for while it is current.
    public const int RestartableTrack = 2;
    const float FadeRate = 10f;

    /// The music player that started last.
    public static MusicPlayer Instance;

    public AudioClip[] clips;
    public int currentTrack = RestartableTrack;
    public bool deviceMusicPlaying;
    public float volume = ProgressStore.DefaultVolume;

    void Awake()
    {
        Instance = this;
        volume = ProgressStore.GetMusicVolume();
        DontDestroyOnLoad(gameObject);
        IPodHandler.RegisterDeviceMusicListener();
    }

    public void SetVolume(float value)
    {
        volume = Mathf.Clamp01(value);
    }

    public float GetVolume()
    {
        return volume;
    }

    AudioSource cachedSource;

    // Looked up again only while there is none, so a source added or replaced later is found.
    AudioSource Source
    {
        get
        {
            if (!cachedSource)
                cachedSource = GetComponent<AudioSource>();
            return cachedSource;
        }
    }

    void Update()
    {
        AudioSource source = Source;
        if (source)
            source.volume = Mathf.Lerp(source.volume, volume, Mathf.Clamp01(Time.deltaTime * FadeRate));
    }

    public void Pause()
    {
        AudioSource source = Source;
        if (source)
            source.Pause();
    }

    /// Starts the track unless it is already the current one (the restartable track excepted),
    /// the device plays music, or the index is above the last track.
    public void PlayTrack(int index)
    {
        if (index == currentTrack && currentTrack != RestartableTrack)
            return;
        StartTrack(index);
    }

    void StartTrack(int index)
    {
        if (deviceMusicPlaying)
            return;
        if (!Instance)
            return;
        AudioSource source = Instance.Source;
        if (!source)
            return;
        if (clips == null || index > clips.Length - 1)
            return;
        currentTrack = index;
        source.volume = volume;
        source.Stop();
        source.clip = clips[index];
        source.loop = true;
        source.Play();
    }

    /// The device music player's state message: its music pauses the game's, any other state
    /// plays the current track again. Any track, not only the one a repeated request restarts:
    /// through the repeated-request rule the game would stay silent after the player's own music
    /// stopped until a screen asked for another track.
    public void IPodStateChanged(string state)
    {
        deviceMusicPlaying = state == DeviceMusicPlayingState;
        if (deviceMusicPlaying)
            Pause();
        else
            StartTrack(currentTrack);
    }
}
