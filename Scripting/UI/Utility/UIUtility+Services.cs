// The toolkit's reach into the device: interface sounds at the stored volume, data files in the
// application's writable folder, the copy buffer, web requests, an inclusive random integer and a
// readable path of an object for log messages.
using System;
using System.IO;
using OrvelEngine;
using Object = OrvelEngine.Object;

public static partial class UIUtility
{
    /// The preference that keeps the interface sound volume.
    public const string EffectsVolumeKey = "UIEffectsVolume";
    /// Scaled volumes at or below this play nothing.
    const float InaudibleVolume = 0.01f;
    /// Put around HierarchyPath.
    const string HierarchyPathDelimiter = "\"";
    const int WebPlayerPlatform = 3;
    const int OtherWebPlayerPlatform = 5;
    /// A data file is written beside its final name under this suffix, then renamed over it.
    const string PartialDataFileSuffix = ".partial";

    /// Tests only: the next data-file write fails half way, as a full disk would.
    internal static bool failNextDataFileWriteForTests;

    /// Tests only: what a new run starts with (the volume not yet read, no listener found).
    internal static void ForgetRunStateForTests()
    {
        volumeLoaded = false;
        effectsVolumeValue = 1f;
        cachedListener = null;
    }

    /// The interface sound volume, read from the preferences store once per run.
    public static float effectsVolume
    {
        get
        {
            if (!volumeLoaded)
            {
                volumeLoaded = true;
                effectsVolumeValue = PlayerPrefs.GetFloat(EffectsVolumeKey, 1f);
            }
            return effectsVolumeValue;
        }
        set
        {
            // Loads the stored volume first, so that a value equal to the default is not taken
            // for the one already stored.
            if (value == effectsVolume)
                return;
            effectsVolumeValue = value;
            PlayerPrefs.SetFloat(EffectsVolumeKey, value);
        }
    }

    public static AudioSource PlayEffect(AudioClip clip)
    {
        return PlayEffect(clip, 1f, 1f);
    }

    public static AudioSource PlayEffect(AudioClip clip, float volume)
    {
        return PlayEffect(clip, volume, 1f);
    }

    /// Plays the clip once through the scene's listener (adding one to the main camera when
    /// there is none); the source used, or null when nothing played.
    public static AudioSource PlayEffect(AudioClip clip, float volume, float pitch)
    {
        volume *= effectsVolume;
        if (clip == null || volume <= InaudibleVolume)
            return null;
        if (cachedListener == null)
        {
            cachedListener = Object.FindObjectOfType(typeof(AudioListener)) as AudioListener;
            if (cachedListener == null)
            {
                Camera cam = Camera.main;
                if (cam == null)
                    cam = Object.FindObjectOfType(typeof(Camera)) as Camera;
                if (cam != null)
                    cachedListener = cam.gameObject.AddComponent<AudioListener>();
            }
        }
        if (cachedListener == null || !cachedListener.enabled || !IsActiveInScene(cachedListener.gameObject))
            return null;
        AudioSource source = cachedListener.GetComponent<AudioSource>();
        if (source == null)
            source = cachedListener.gameObject.AddComponent<AudioSource>();
        source.pitch = pitch;
        source.PlayOneShot(clip, volume);
        return source;
    }

    public static bool FileStorageAllowed()
    {
        int platform = (int)Application.platform;
        return platform != WebPlayerPlatform && platform != OtherWebPlayerPlatform;
    }

    /// A name of one file directly in the data folder: no separator, not "." or "..". Names come
    /// from callers and stored data; any other name could reach files outside the data folder.
    public static bool IsBareFileName(string fileName)
    {
        return !string.IsNullOrEmpty(fileName) && fileName != "." && fileName != ".." &&
               fileName.IndexOf('/') < 0 && fileName.IndexOf('\\') < 0 && fileName.IndexOf('\0') < 0;
    }

    /// Writes the file in the data folder whole or not at all (null bytes delete it); false when
    /// file storage is not allowed, the name is not a bare file name or the write failed, whose
    /// reason goes to the debug overlay. The old file stays as it was until the new one is
    /// complete.
    public static bool WriteDataFile(string fileName, byte[] bytes)
    {
        if (!FileStorageAllowed())
            return false;
        if (!IsBareFileName(fileName))
        {
            Debug.LogError("Data file name '" + fileName + "' must name a file directly in the data folder");
            return false;
        }
        string path = DataFilePath(fileName);
        if (bytes == null)
        {
            if (File.Exists(path))
                File.Delete(path);
            return true;
        }
        string partial = path + PartialDataFileSuffix;
        try
        {
            using (FileStream stream = new FileStream(partial, FileMode.Create, FileAccess.Write))
            {
                if (failNextDataFileWriteForTests)
                {
                    failNextDataFileWriteForTests = false;
                    stream.Write(bytes, 0, bytes.Length / 2);
                    throw new IOException("Disk full while writing " + partial);
                }
                stream.Write(bytes, 0, bytes.Length);
            }
            if (File.Exists(path))
                File.Replace(partial, path, null);
            else
                File.Move(partial, path);
            return true;
        }
        catch (Exception exception)
        {
            if (exception is IOException || exception is UnauthorizedAccessException)
            {
                UIDebugOverlay.PostLine(exception.Message);
                if (File.Exists(partial))
                    File.Delete(partial);
                return false;
            }
            throw;
        }
    }

    /// The whole file, or null when file storage is not allowed, the name is not a bare file
    /// name or the file does not exist.
    public static byte[] ReadDataFile(string fileName)
    {
        if (!FileStorageAllowed())
            return null;
        if (!IsBareFileName(fileName))
        {
            Debug.LogError("Data file name '" + fileName + "' must name a file directly in the data folder");
            return null;
        }
        string path = DataFilePath(fileName);
        return File.Exists(path) ? File.ReadAllBytes(path) : null;
    }

    static string DataFilePath(string fileName)
    {
        return Application.persistentDataPath + "/" + fileName;
    }

    /// The engine's copy buffer. The engine's GUI utility offers it as a public property, so it is
    /// read and written directly, with no accessor looked up by reflection and kept.
    public static string clipboardText
    {
        get { return GUIUtility.systemCopyBuffer; }
        set { GUIUtility.systemCopyBuffer = value; }
    }

    /// A request for the URL; null, with the reason logged as an error, when it cannot start.
    public static WWW StartWebRequest(string url)
    {
        try
        {
            return new WWW(url);
        }
        catch (Exception exception)
        {
            Debug.LogError(exception.Message);
            return null;
        }
    }

    /// A request posting the form (the URL alone for no form), with the same error handling.
    public static WWW StartWebRequest(string url, WebForm form)
    {
        if (form == null)
            return StartWebRequest(url);
        try
        {
            return new WWW(url, form);
        }
        catch (Exception exception)
        {
            Debug.LogError(exception.Message);
            return null;
        }
    }

    /// A random integer from min to max, both included.
    public static int RandomInclusive(int min, int max)
    {
        if (min == max)
            return min;
        return OrvelEngine.Random.Range(min, max + 1);
    }

    /// "Root/Child/go", between quotes.
    public static string HierarchyPath(GameObject go)
    {
        string path = "";
        for (Transform t = go != null ? go.transform : null; t != null; t = t.parent)
            path = path.Length == 0 ? t.name : t.name + "/" + path;
        return HierarchyPathDelimiter + path + HierarchyPathDelimiter;
    }
}
