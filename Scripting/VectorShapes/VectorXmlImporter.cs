// Turns a vector drawing into a tree of game objects below its own object: the component, its
// settings, where a drawing is read from, and the coroutines that fetch and parse it. The walk,
// path data, shape objects, styles and transforms are in the other VectorXmlImporter files.
//
// Sources: a local path is a bare path inside the data folder (no "..", no absolute path, no
// scheme) and is read as a file; a URL is fetched only over https and only up to the document
// size cap, and logged without its user information or query. Anything else is refused before
// any read or connection.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Xml;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter : MonoBehaviour
    {
        const string kDocumentExtension = "svg";
        const char kUrlMarker = ':';
        const string kLocalFilePrefix = "file://";
        const string kSecureScheme = "https";
        const string kPrimaryAssetSuffix = ".svg";
        const string kSecondaryAssetSuffix = ".xml";
        const string kStartWarning = "Importing the drawing; objects of earlier imports stay until DestroyImported removes them.";
        const string kLoadMessage = "Loading the drawing: ";
        const string kLoadFailure = "The drawing could not be read as an XML document; nothing built: ";
        const string kDoneMessage = "The drawing was imported";
        const string kRenderQueueWarning = "Render queues of the imported shapes were applied";
        const string kNoListenerMessage = "No listener for the non-drawing path";
        const string kNoSourceMessage = "The importer has no source: set usePath first.";
        const string kRefusedSource = "The drawing source was refused: ";
        const string kTooLarge = "The drawing is larger than the document size cap";

        public OrvelEngine.Object sourceAsset;
        public List<GameObject> createdObjects;
        public string sourcePath = "";
        public string resolvedPath = "";
        public Dictionary<string, GradientRecord> gradients;
        public Dictionary<string, ImportDefinition> definitions;
        public int minVerticesPerSegment = 3;
        public int maxVerticesPerSegment = 5;
        public float antialiasingWidth = 1f;
        public float zStep = -0.1f;
        public float mergeDistance = 0.01f;
        public bool usePath;
        public bool verbose;
        public bool logStyles;
        public bool logDefinitions;
        public bool straightenLines = true;
        public bool forceFillFringe;
        public bool useRenderQueue;
        public bool queueByGroup;
        public bool applyRenderQueue;
        public bool mergeHoles = true;
        public bool showStatus;
        public bool fringeMaterialAfterImport;

        static event Action<string> nonDocumentPath;
        static readonly object listenerLock = new object();

        // The dictionaries and object list of the import being walked. Each import has its own
        // (a second Import while one runs does not touch the first's); the public fields show the
        // latest import's.
        ImportContext m_Context;

        // The importer's settings have no import-on-start switch: an importer that plays imports.
        IEnumerator Start()
        {
            if (Application.isPlaying)
                Import();
            yield break;
        }

        public void Import()
        {
            if (sourceAsset == null && string.Equals(sourcePath, "", StringComparison.Ordinal))
                return;
            createdObjects = new List<GameObject>();
            Debug.LogWarning(kStartWarning);
            if (!usePath)
            {
                ImportFromSource(sourcePath);
                return;
            }
            string reason = CheckSource(sourcePath);
            if (reason != null)
            {
                Debug.LogError(kRefusedSource + reason);
                return;
            }
            bool isDocument;
            string path = ResolvePath(out isDocument, "", false);
            StartCoroutine(ImportCoroutine(path, isDocument, null));
        }

        public void DestroyImported()
        {
            if (createdObjects == null)
                return;
            foreach (GameObject made in createdObjects)
            {
                if (made != null)
                    SceneUtility.DestroyObjectWithMeshes(made);
            }
        }

        void OnGUI()
        {
            DrawStatus();
        }

        public void DrawStatus()
        {
            if (showStatus)
                GUI.Label(new Rect(10f, 10f, 450f, 100f), resolvedPath);
        }

        public bool HasDensityRange()
        {
            return minVerticesPerSegment != maxVerticesPerSegment;
        }

        public static void AddNonDocumentPathListener(Action<string> listener)
        {
            lock (listenerLock)
                nonDocumentPath += listener;
        }

        public static void RemoveNonDocumentPathListener(Action<string> listener)
        {
            lock (listenerLock)
                nonDocumentPath -= listener;
        }

        public static string GetAssetFolderPath(string folder)
        {
            if (folder == null)
                return "";
            return Application.dataPath + "/" + folder + "/";
        }

        public static string GetPrimaryAssetPath(string folder, OrvelEngine.Object asset)
        {
            return asset == null ? "" : GetAssetFolderPath(folder) + asset.name + kPrimaryAssetSuffix;
        }

        public static string GetSecondaryAssetPath(string folder, OrvelEngine.Object asset)
        {
            return asset == null ? "" : GetAssetFolderPath(folder) + asset.name + kSecondaryAssetSuffix;
        }

        /// Null when the source may be read; otherwise why it is refused. A URL must be https; a
        /// local path must stay inside the data folder.
        public static string CheckSource(string source)
        {
            if (source == null)
                return "no source";
            if (source.IndexOf(kUrlMarker) >= 0)
            {
                Uri uri;
                if (!Uri.TryCreate(source, UriKind.Absolute, out uri))
                    return "not a URL";
                if (!string.Equals(uri.Scheme, kSecureScheme, StringComparison.OrdinalIgnoreCase))
                    return "only https URLs are fetched: " + uri.Scheme;
                return null;
            }
            if (source.Length == 0 || source[0] == '/' || source[0] == '\\')
                return "an absolute path";
            foreach (string part in source.Split('/', '\\'))
            {
                if (part == "..")
                    return "a path leaving the data folder";
            }
            return null;
        }

        /// The URL as it may be logged: scheme, host, port and path, without user information or
        /// query.
        public static string DescribeSource(string source)
        {
            Uri uri;
            if (source.IndexOf(kUrlMarker) < 0 || !Uri.TryCreate(source, UriKind.Absolute, out uri))
                return source;
            return uri.Scheme + "://" + uri.Host + (uri.IsDefaultPort ? "" : ":" + uri.Port) + uri.AbsolutePath;
        }

        // The player reads local files directly, so the editor host's local-file prefix is never
        // part of a local path here.
        string ResolvePath(out bool isDocument, string name, bool withoutDataPath)
        {
            string result;
            if (usePath)
                result = sourcePath.IndexOf(kUrlMarker) >= 0 ? sourcePath : Application.dataPath + "/" + sourcePath;
            else
                result = kLocalFilePrefix + (withoutDataPath ? "" : Application.dataPath + "/") + name;
            isDocument = result.Length >= kDocumentExtension.Length &&
                         string.CompareOrdinal(result, result.Length - kDocumentExtension.Length, kDocumentExtension, 0,
                                               kDocumentExtension.Length) == 0;
            resolvedPath = result;
            return result;
        }

        void ImportFromSource(string source)
        {
            Debug.LogWarning(kStartWarning);
        }

        IEnumerator ImportCoroutine(string path, bool isDocument, string rootName)
        {
            if (!usePath && sourceAsset == null)
            {
                Debug.Log(kNoSourceMessage);
                yield break;
            }
            if (!isDocument)
                RaiseNonDocumentPath(path);
            else
            {
                ImportContext context = CreateRootElement(rootName);
                yield return StartCoroutine(LoadDocumentCoroutine(context, path));
            }
            ShapeGroup group = GetComponent<ShapeGroup>();
            if (group != null)
                group.Rebuild();
            if (fringeMaterialAfterImport)
            {
                foreach (VectorShape shape in ShapeHierarchy.InChildren<VectorShape>(gameObject))
                {
                    shape.fringeMaterialMode = true;
                    shape.vertexCountCapped = true;
                }
            }
        }

        void RaiseNonDocumentPath(string path)
        {
            Action<string> listeners = nonDocumentPath;
            if (listeners != null)
                listeners(path);
            else
                Debug.Log(kNoListenerMessage);
        }

        ImportContext CreateRootElement(string rootName)
        {
            var context = new ImportContext();
            context.root = ImportElement.Create();
            context.createdObjects = createdObjects ?? new List<GameObject>();
            gradients = context.gradients;
            definitions = context.definitions;
            if (rootName != null)
            {
                var rootObject = new GameObject(rootName);
                rootObject.transform.parent = transform;
                context.root.parent = rootObject.transform;
            }
            else
                context.root.parent = transform;
            return context;
        }

        IEnumerator LoadDocumentCoroutine(ImportContext context, string path)
        {
            Debug.Log(kLoadMessage + DescribeSource(path));
            context.warnings = new ImportWarnings(DrawingName(path));
            string text = null;
            if (path.IndexOf(kUrlMarker) >= 0)
            {
                using (var download = new WWW(path))
                {
                    yield return StartCoroutine(WaitForDownload(download));
                    byte[] bytes = download.bytes;
                    if (bytes != null && bytes.Length > XmlDocumentLoader.kMaxDocumentCharacters)
                        Debug.LogError(kTooLarge);
                    else
                        text = download.DecodedText;
                }
            }
            else
            {
                text = ReadLocalFile(path);
                // The parse takes the frame after the read, as after a download.
                yield return null;
            }
            XmlDocument document = null;
            try
            {
                if (text == null)
                    throw new XmlException("no text");
                document = XmlDocumentLoader.LoadText(text);
            }
            catch (Exception e)
            {
                Debug.LogError(kLoadFailure + e.Message);
                yield break;
            }
            if (!ParseDocument(document, context))
                yield break;
            if (useRenderQueue && applyRenderQueue)
            {
                foreach (RenderQueueSetter setter in ShapeHierarchy.InChildren<RenderQueueSetter>(gameObject))
                    setter.Apply();
                Debug.LogWarning(kRenderQueueWarning);
            }
            Debug.Log(kDoneMessage);
        }

        // The drawing as its warnings name it: a local file by its path in the data folder, a
        // URL as it may be logged.
        static string DrawingName(string path)
        {
            string folder = Application.dataPath + "/";
            return path.StartsWith(folder, StringComparison.Ordinal) ? path.Substring(folder.Length) : DescribeSource(path);
        }

        static string ReadLocalFile(string path)
        {
            try
            {
                var info = new FileInfo(path);
                if (info.Length > XmlDocumentLoader.kMaxDocumentCharacters)
                {
                    Debug.LogError(kTooLarge);
                    return null;
                }
                return File.ReadAllText(path);
            }
            catch (Exception e)
            {
                Debug.LogError(kLoadFailure + e.Message);
                return null;
            }
        }

        static IEnumerator WaitForDownload(WWW download)
        {
            while (!download.isDone)
                yield return null;
        }

        /// Builds the drawing of the document under the context's root. The whole document is
        /// walked in this one call. False when the drawing was refused (nested too deep).
        bool ParseDocument(XmlDocument document, ImportContext context)
        {
            ImportContext saved = m_Context;
            m_Context = context;
            context.document = document;
            try
            {
                if (!WalkDocument(document[kDocumentExtension], context))
                    return false;
                context.warnings.LogTotals();
                return true;
            }
            finally
            {
                m_Context = saved;
            }
        }
    }
}
