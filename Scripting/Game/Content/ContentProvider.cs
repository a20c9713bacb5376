// Turns the game's content into questions: reads the current mode's XML text resource into
// records (one per content element, attribute name to text), keeps a shuffled order over them and
// for every question picks the next record that suits the mode and level and builds its answer
// options. The daily mode takes the record its day-of-the-year table names. All state is
// class-wide; main thread only.
//
// The XML is read without a document type definition and without resolving anything outside the
// text. Every loop that draws or searches is bounded: content that cannot fill a question (no
// accepted record, too few distinct answers, no partner place) is logged and the record skipped,
// or the question offers fewer options, so NextQuestion always returns. A record the round could
// not show (a text key the loaded language lacks, a map shape the shown map lacks) takes no part
// in it; what is missing is logged once a run.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Xml;
using OrvelEngine;

public class ContentProvider : MonoBehaviour
{
    public const string ContentElementTag = "Place";
    public const string AttrName = "name";
    public const string AttrShape = "shape";
    public const string AttrInfoKey = "info";
    public const string AttrValue = "value";
    public const string AttrValueB = "valueB";
    public const string AttrValueC = "valueC";
    public const string AttrLevel = "level";
    public const string AttrCategory = "category";
    public const string AttrLevelMode7 = "levelTerritory";
    public const string AttrLevelMode9 = "levelContinent";
    public const string AttrLevelMode10 = "levelOutline";
    public const string AttrLevelMode11 = "levelCapital";
    public const string AttrRelated = "related";
    public const string AttrRelatedShape = "relatedShape";
    public const string AttrLatitude = "lat";
    public const string AttrLongitude = "lon";
    public const string AttrLabelShape = "labelShape";

    public const string Mode1BaseCategory = "continent";
    public const string Mode1GradedCategory = "country";
    public const string ExcludedCategoryA = "microstate";
    public const string ExcludedCategoryB = "transcontinental";
    /// Records left out of every mode for ExcludingLanguage.
    public const string ExcludedNameA = "place.TW";
    public const string ExcludedNameB = "place.HK";
    /// The system language (the one reported for the language code "zh") that leaves them out.
    public const int ExcludingLanguage = 6;
    public const string LabelSuffix = "_Label";
    public static readonly string[] SuffixedShapeNames = {
        "Shape_LevelEurope_Label", "Shape_LevelAsia_Label", "Shape_LevelAfrica_Label", "Shape_LevelOceania_Label"
    };
    public const string DailyAnswerOriginal = "place.CD";
    public const string DailyAnswerShown = "daily.CD";
    public const string PairValueFormat = "#,0";
    public const string PairValueTemplateKey = "PairValueTemplate";
    public const string ValuePlaceholder = "{value}";

    /// Mode 2: the farthest a partner place may lie, in map units.
    public const float MaxPartnerDistance = 1800f;
    public const float EarthRadiusKm = 6378.1f;
    public const float DegreesToRadians = 0.017453292f;
    /// Draws of one option (or partner) per record of the content before the draw gives up.
    public const int DrawsPerRecord = 32;

    public static List<Dictionary<string, string>> Records;
    public static int[] Order;
    public static int Position = -1;
    public static int CorrectIndex;
    public static string LastRecordName = "";
    public static float CorrectDistance;
    public static string SecondTargetName;
    public static float[] ComparisonValues;

    /// The centre of a map object's bounding rectangle, by the object's name; false when there is
    /// no such object.
    public delegate bool CentreLookup(string shapeName, out Vector2 centre);

    /// How mode 2 finds the centres of places: by default the map object of the name, framed as
    /// the game controller frames a target.
    public static CentreLookup ShapeCentre = MapObjectCentre;

    public static bool MapObjectCentre(string shapeName, out Vector2 centre)
    {
        centre = Vector2.zero;
        GameObject target = string.IsNullOrEmpty(shapeName) ? null : GameObject.Find(shapeName);
        if (target == null)
            return false;
        centre = GameController.TargetBounds(target.transform).center;
        return true;
    }

    static readonly Dictionary<string, string> s_NoRecord = new Dictionary<string, string>();

    /// The records of the loaded content that the current mode cannot show, with what they were
    /// checked against (the records, the mode, the loaded language and whether the map is shown).
    static readonly Dictionary<Dictionary<string, string>, bool> s_Unshowable = new Dictionary<Dictionary<string, string>, bool>();
    static List<Dictionary<string, string>> s_CheckedRecords;
    static string s_CheckedAgainst;
    static string s_RecordsSource = "";
    /// The gaps already logged this run.
    static readonly Dictionary<string, bool> s_ReportedGaps = new Dictionary<string, bool>();

    static Dictionary<string, string> Current
    {
        get
        {
            if (Records == null || Order == null || Position < 0 || Position >= Order.Length)
                return s_NoRecord;
            return Records[Order[Position]];
        }
    }

    /// The record's attribute, or null when it has none.
    public static string Attr(Dictionary<string, string> record, string name)
    {
        string text;
        return name != null && record.TryGetValue(name, out text) ? text : null;
    }

    static string AttrOrEmpty(Dictionary<string, string> record, string name)
    {
        return Attr(record, name) ?? "";
    }

    /// A number of the content ("." as decimal point); false when the text is missing or not one.
    public static bool TryParseNumber(string text, out float value)
    {
        value = 0f;
        return text != null && float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out value);
    }

    static float Number(Dictionary<string, string> record, string name)
    {
        float value;
        return TryParseNumber(Attr(record, name), out value) ? value : 0f;
    }

    /// Loads the current mode's resource, reseeding the random generator from the clock.
    public static void LoadContent()
    {
        OrvelEngine.Random.seed = GameClock.TickCount;
        int mode = GameData.CurrentMode;
        string path = mode >= 0 && mode < GameData.ModeCount ? GameData.ContentResourcePaths[mode] : null;
        TextAsset asset = path != null ? Resources.Load(path, typeof(TextAsset)) as TextAsset : null;
        s_RecordsSource = path ?? "";
        s_CheckedRecords = null;
        s_Unshowable.Clear();
        if (asset == null)
        {
            Debug.LogError("The content of mode " + mode + " (" + path + ") is missing");
            Records = new List<Dictionary<string, string>>();
        }
        else
        {
            Records = ParseRecords(asset.text, path);
        }
        PrepareOrder();
    }

    /// The records of a content document, in document order; the records read before a
    /// malformed part when the text is not well-formed XML.
    public static List<Dictionary<string, string>> ParseRecords(string xml, string sourceName)
    {
        List<Dictionary<string, string>> records = new List<Dictionary<string, string>>();
        XmlReaderSettings settings = new XmlReaderSettings();
        settings.DtdProcessing = DtdProcessing.Prohibit;
        settings.XmlResolver = null;
        settings.IgnoreComments = true;
        settings.IgnoreProcessingInstructions = true;
        try
        {
            using (XmlReader reader = XmlReader.Create(new StringReader(xml ?? ""), settings))
            {
                while (reader.Read())
                {
                    if (reader.NodeType != XmlNodeType.Element || reader.Name != ContentElementTag)
                        continue;
                    Dictionary<string, string> record = new Dictionary<string, string>();
                    if (reader.MoveToFirstAttribute())
                    {
                        do
                            record[reader.Name] = reader.Value;
                        while (reader.MoveToNextAttribute());
                        reader.MoveToElement();
                    }
                    records.Add(record);
                }
            }
        }
        catch (XmlException error)
        {
            Debug.LogError("The content " + sourceName + " is not valid XML (" + error.Message + "); " + records.Count +
                           " records were read");
        }
        return records;
    }

    /// A new order over the records (unshuffled in the daily mode) from its start.
    public static void PrepareOrder()
    {
        if (Records == null)
            return;
        int count = Records.Count;
        Position = 0;
        Order = new int[count];
        for (int i = 0; i < count; ++i)
            Order[i] = i;
        if (GameData.CurrentMode == GameData.DailyMode)
            return;
        for (int i = 0; i < count; ++i)
        {
            int j = OrvelEngine.Random.Range(i, count);
            int kept = Order[i];
            Order[i] = Order[j];
            Order[j] = kept;
        }
    }

    /// Moves to the next suitable record and returns its answer options; an empty list, with a
    /// logged error, when the content has no record that can make a question.
    public static List<string> NextQuestion()
    {
        if (Records == null || Records.Count == 0)
        {
            Debug.LogError("There is no content to ask a question from");
            return new List<string>();
        }
        LeaveOutUnshowableRecords();
        int mode = GameData.CurrentMode, level = GameData.CurrentLevel;
        bool daily = mode == GameData.DailyMode;
        int dailyIndex = daily ? DailyRecordIndex() : 0;
        if (dailyIndex < 0)
            return new List<string>();
        int attempts = 2 * Records.Count + 2;
        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            Position += 1;
            if (Order == null || Position >= Order.Length)
                PrepareOrder();
            if (daily)
                Position = (dailyIndex + attempt) % Records.Count;
            Dictionary<string, string> record = Current;
            if (!Accepts(record, mode, level))
            {
                if (daily)
                    Debug.LogError("The daily record " + Position + " is left out; the next record is asked");
                continue;
            }
            string name = AttrOrEmpty(record, AttrName);
            if (!daily && LastRecordName.Length > 0 && name == LastRecordName)
                continue;
            List<string> options;
            if (mode == 2)
                options = ComparisonOptions(record, name, level);
            else if (mode == 9)
                options = LevelOptions(record);
            else
                options = GeneralOptions(record, mode, level);
            if (options != null)
                return options;
        }
        Debug.LogError("No record of mode " + mode + " level " + level + " makes a question");
        return new List<string>();
    }

    static bool IsNone(string text)
    {
        return string.IsNullOrEmpty(text) || text == GameData.NoneMarker;
    }

    /// The attributes whose text keys the mode shows: the name, the information line, the
    /// neighbour's name and the answer when it is a text (not a picture or a number).
    static List<string> ShownTextKeyAttributes(int mode)
    {
        List<string> attributes = new List<string> {AttrName, AttrInfoKey};
        if (mode == 6)
            attributes.Add(AttrRelated);
        string answer = mode >= 0 && mode < GameData.ModeCount ? GameData.AnswerAttributes[mode] : null;
        if (!IsNone(answer) && answer != AttrShape && answer != AttrValue && !attributes.Contains(answer))
            attributes.Add(answer);
        return attributes;
    }

    /// The attributes whose map shapes the mode frames or highlights.
    static List<string> ShownShapeAttributes(int mode)
    {
        List<string> attributes = new List<string> {AttrShape};
        if (mode == 1)
            attributes.Add(AttrLabelShape);
        if (mode == 6)
            attributes.Add(AttrRelatedShape);
        return attributes;
    }

    /// Finds the records the current mode cannot show, once for the loaded records, the mode, the
    /// loaded language and the shown map: one naming a text key the language has no text for
    /// (it would show as the raw key) or a map shape the map does not have (nothing would be
    /// framed or highlighted). Without a loaded language or a shown map that part is not checked.
    static void LeaveOutUnshowableRecords()
    {
        int mode = GameData.CurrentMode;
        string language = LanguageHelper.LoadedLanguage();
        bool map = GameObject.Find(GameSceneNames.MapRoot) != null;
        string against = mode + "\n" + language + "\n" + map;
        if (s_CheckedRecords == Records && s_CheckedAgainst == against)
            return;
        s_CheckedRecords = Records;
        s_CheckedAgainst = against;
        s_Unshowable.Clear();
        List<string> keyAttributes = ShownTextKeyAttributes(mode), shapeAttributes = ShownShapeAttributes(mode);
        List<string> missingKeys = new List<string>(), missingShapes = new List<string>();
        Dictionary<string, bool> shapeFound = new Dictionary<string, bool>();
        int keyRecords = 0, shapeRecords = 0;
        foreach (Dictionary<string, string> record in Records)
        {
            bool keysShown = true, shapesShown = true;
            if (language != null)
            {
                foreach (string attribute in keyAttributes)
                {
                    string key = Attr(record, attribute);
                    if (IsNone(key) || LanguageHelper.HasText(key))
                        continue;
                    keysShown = false;
                    if (!missingKeys.Contains(key))
                        missingKeys.Add(key);
                }
            }
            if (map)
            {
                foreach (string attribute in shapeAttributes)
                {
                    string shape = WithoutLabelSuffix(Attr(record, attribute));
                    if (IsNone(shape))
                        continue;
                    bool found;
                    if (!shapeFound.TryGetValue(shape, out found))
                        shapeFound[shape] = found = GameObject.Find(shape) != null;
                    if (found)
                        continue;
                    shapesShown = false;
                    if (!missingShapes.Contains(shape))
                        missingShapes.Add(shape);
                }
            }
            keyRecords += keysShown ? 0 : 1;
            shapeRecords += shapesShown ? 0 : 1;
            if (!keysShown || !shapesShown)
                s_Unshowable[record] = true;
        }
        ReportGapOnce("the " + language + " string table has no text for", missingKeys, "keys", keyRecords);
        ReportGapOnce("the map has no object for", missingShapes, "shapes", shapeRecords);
    }

    const int ReportedNames = 5;

    /// Logs what is missing unless the same was logged before in this run.
    static void ReportGapOnce(string lacking, List<string> names, string what, int records)
    {
        if (names.Count == 0)
            return;
        string listed = string.Join(", ", names.GetRange(0, Math.Min(names.Count, ReportedNames)).ToArray());
        if (names.Count > ReportedNames)
            listed += " and " + (names.Count - ReportedNames) + " more";
        string message = "The content " + s_RecordsSource + ": " + lacking + " " + names.Count + " of the " + what +
                         " it names (" + listed + "); " + records + (records == 1 ? " record is" : " records are") +
                         " left out of mode " + GameData.CurrentMode;
        if (s_ReportedGaps.ContainsKey(message))
            return;
        s_ReportedGaps[message] = true;
        Debug.LogError(message);
    }

    /// The record of today's daily round (document order); -1, logged, when the table names none.
    static int DailyRecordIndex()
    {
        int day = Math.Min(GameClock.Now.DayOfYear, GameData.DailyRecordTable.Length);
        int index = GameData.DailyRecordTable[day - 1];
        if (index < 0 || index >= Records.Count)
        {
            Debug.LogError("The daily record table names record " + index + " of " + Records.Count + " for day " + day);
            return -1;
        }
        return index;
    }

    static int Draws
    {
        get { return DrawsPerRecord * Records.Count + DrawsPerRecord; }
    }

    /// Mode 2: the record and a partner place nearby, in random order; the larger number is right,
    /// the record on a tie. Null, logged, when the record has no partner.
    static List<string> ComparisonOptions(Dictionary<string, string> record, string name, int level)
    {
        Vector2 here;
        if (!ShapeCentre(Attr(record, AttrShape), out here))
        {
            Debug.LogError("The map object " + Attr(record, AttrShape) + " of " + name + " is missing");
            return null;
        }
        string compared = ComparedAttribute(level);
        for (int draw = 0; draw < Draws; ++draw)
        {
            Dictionary<string, string> partner = Records[OrvelEngine.Random.Range(0, Records.Count)];
            string partnerName = AttrOrEmpty(partner, AttrName);
            Vector2 there;
            if (partnerName == name || !Accepts(partner, 2, level) || !ShapeCentre(Attr(partner, AttrShape), out there) ||
                Vector2.Distance(here, there) > MaxPartnerDistance)
                continue;
            List<string> options = new List<string>();
            options.Add(name);
            int k = OrvelEngine.Random.Range(0, 2);
            options.Insert(k, partnerName);
            float own = Number(record, compared), other = Number(partner, compared);
            CorrectIndex = own < other ? k : 1 - k;
            SecondTargetName = Attr(partner, AttrShape);
            if (ComparisonValues == null)
                ComparisonValues = new float[2];
            ComparisonValues[1 - k] = own;
            ComparisonValues[k] = other;
            return options;
        }
        Debug.LogError("No place within " + MaxPartnerDistance + " of " + name + " can be compared with it");
        return null;
    }

    /// Mode 9: the six level names of mode 0, in order; the record's level is right.
    static List<string> LevelOptions(Dictionary<string, string> record)
    {
        List<string> options = new List<string>(GameData.LevelNames[0]);
        int index = options.IndexOf(AttrOrEmpty(record, AttrLevel));
        if (index >= 0)
            CorrectIndex = index;
        return options;
    }

    /// The other modes: AnswerCounts[mode] options of distinct answers, one of them the record's.
    /// Content with too few distinct answers gets fewer options (logged); null when there is no
    /// other answer at all.
    static List<string> GeneralOptions(Dictionary<string, string> record, int mode, int level)
    {
        int count = GameData.AnswerCounts[mode];
        string answerAttribute = GameData.AnswerAttributes[mode];
        string correct = AttrOrEmpty(record, answerAttribute);
        List<string> options = new List<string>();
        List<float> latitudes = new List<float>(), longitudes = new List<float>();
        List<string> shapes = new List<string>();
        for (int i = 0; i < count; ++i)
        {
            Dictionary<string, string> candidate = DrawDistinctCandidate(options, correct, answerAttribute, mode, level);
            if (candidate == null)
                break;
            options.Add(AttrOrEmpty(candidate, answerAttribute));
            latitudes.Add(Number(candidate, AttrLatitude));
            longitudes.Add(Number(candidate, AttrLongitude));
            shapes.Add(Attr(candidate, AttrShape));
        }
        if (options.Count == count)
        {
            CorrectIndex = OrvelEngine.Random.Range(0, count);
        }
        else
        {
            // Fewer other answers than options: the right one joins them instead of replacing one.
            if (options.Count + 1 < count)
                Debug.LogError("Mode " + mode + " level " + level + " has too few distinct answers besides " + correct +
                               ": " + (options.Count + 1) + " options of " + count);
            // A question needs a wrong answer besides the right one (the distance mode two places).
            if (options.Count + 1 < Math.Min(count, 2))
                return null;
            CorrectIndex = OrvelEngine.Random.Range(0, options.Count + 1);
            options.Insert(CorrectIndex, correct);
            latitudes.Insert(CorrectIndex, 0f);
            longitudes.Insert(CorrectIndex, 0f);
            shapes.Insert(CorrectIndex, null);
        }

        options[CorrectIndex] = correct;
        if (mode == 6)
        {
            options[CorrectIndex] = AttrOrEmpty(record, AttrRelated);
            shapes[CorrectIndex] = Attr(record, AttrRelatedShape);
        }
        if (mode == GameData.DailyMode && options[CorrectIndex] == DailyAnswerOriginal)
            options[CorrectIndex] = DailyAnswerShown;
        if (mode == 8)
        {
            latitudes[CorrectIndex] = Number(record, AttrLatitude);
            longitudes[CorrectIndex] = Number(record, AttrLongitude);
            shapes[CorrectIndex] = Attr(record, AttrShape);
            CorrectDistance = GreatCircleDistanceKm(latitudes[0], longitudes[0], latitudes[1], longitudes[1]);
            SecondTargetName = CorrectIndex == 0 ? shapes[1] : shapes[0];
        }
        if (mode == 6)
            SecondTargetName = shapes[CorrectIndex];
        LastRecordName = AttrOrEmpty(record, AttrName);
        return options;
    }

    /// A record whose answer differs from the right one and the options so far and that the mode
    /// accepts (in mode 6 also not a neighbour of the right answer); null after the draws ran out.
    static Dictionary<string, string> DrawDistinctCandidate(List<string> options, string correct, string answerAttribute,
                                                            int mode, int level)
    {
        for (int draw = 0; draw < Draws; ++draw)
        {
            Dictionary<string, string> candidate = Records[OrvelEngine.Random.Range(0, Records.Count)];
            string answer = AttrOrEmpty(candidate, answerAttribute);
            if (answer == correct || !Accepts(candidate, mode, level) || options.Contains(answer))
                continue;
            if (mode == 6 && IsRelatedPair(answer, correct))
                continue;
            return candidate;
        }
        return null;
    }

    static Dictionary<string, bool> s_RelatedPairs;
    static List<Dictionary<string, string>> s_RelatedPairsOf;

    /// Whether some record names the place and has the related place (mode 6: a neighbour of the
    /// right answer is no wrong answer).
    static bool IsRelatedPair(string name, string related)
    {
        if (s_RelatedPairsOf != Records)
        {
            s_RelatedPairs = new Dictionary<string, bool>();
            foreach (Dictionary<string, string> other in Records)
                s_RelatedPairs[AttrOrEmpty(other, AttrName) + "\n" + AttrOrEmpty(other, AttrRelated)] = true;
            s_RelatedPairsOf = Records;
        }
        return s_RelatedPairs.ContainsKey(name + "\n" + related);
    }

    static string ComparedAttribute(int level)
    {
        switch (level)
        {
            case 0: return AttrValue;
            case 1: return AttrValueB;
            case 2: return AttrValueC;
            default: return null;
        }
    }

    static bool Is(Dictionary<string, string> record, string attribute, string text)
    {
        return Attr(record, attribute) == text;
    }

    static bool InLevel(Dictionary<string, string> record, string attribute, int mode, int level, int allLevel)
    {
        string value = Attr(record, attribute);
        if (value == null || value == GameData.NoneMarker)
            return false;
        if (level == allLevel)
            return true;
        return GameData.HasLevel(mode, level) && value == GameData.LevelNames[mode][level];
    }

    static bool IsExcludedCategory(Dictionary<string, string> record)
    {
        string category = Attr(record, AttrCategory);
        return category == ExcludedCategoryA || category == ExcludedCategoryB;
    }

    /// Whether a record suits the mode and level and the current mode can show it. A mode
    /// outside 0-11 ends the application.
    public static bool Accepts(Dictionary<string, string> record, int mode, int level)
    {
        if (s_Unshowable.ContainsKey(record))
            return false;
        if ((int)Application.systemLanguage == ExcludingLanguage)
        {
            string name = Attr(record, AttrName);
            if (name == ExcludedNameA || name == ExcludedNameB)
                return false;
        }
        switch (mode)
        {
            case 0:
            case 4:
            case 5:
            case 6:
            case 8:
                return GameData.HasLevel(mode, level) && Is(record, AttrLevel, GameData.LevelNames[mode][level]);
            case 1:
                return AcceptsMode1(record, level);
            case 2:
            {
                if (IsExcludedCategory(record))
                    return false;
                float value;
                return GameData.HasLevel(2, level) && TryParseNumber(Attr(record, ComparedAttribute(level)), out value) &&
                       value > 0f;
            }
            case 3:
                return true;
            case 7:
                return InLevel(record, AttrLevelMode7, 7, level, 2);
            case 9:
                // A record whose level is none of the options could not be answered right.
                return !IsExcludedCategory(record) && InLevel(record, AttrLevelMode9, 9, level, 3) &&
                       Array.IndexOf(GameData.LevelNames[0], AttrOrEmpty(record, AttrLevel)) >= 0;
            case 10:
                return InLevel(record, AttrLevelMode10, 10, level, 3);
            case 11:
                return InLevel(record, AttrLevelMode11, 11, level, 3);
            default:
                Debug.LogError("Mode " + mode + " does not exist; the application ends");
                Application.Quit();
                return false;
        }
    }

    static bool AcceptsMode1(Dictionary<string, string> record, int level)
    {
        if (level == 5)
            return true;
        if (level == 0)
            return Is(record, AttrCategory, Mode1BaseCategory);
        if (level < 1 || level > 4 || !Is(record, AttrCategory, Mode1GradedCategory))
            return false;
        string[] names = GameData.LevelNames[8];
        string recordLevel = Attr(record, AttrLevel);
        if (level == 1)
            return recordLevel == names[1] || recordLevel == names[2];
        return recordLevel == names[level + 1];
    }

    /// The distance between two positions in degrees, in kilometres (haversine, single precision).
    public static float GreatCircleDistanceKm(float lat1, float lon1, float lat2, float lon2)
    {
        float dLat = (lat2 - lat1) * DegreesToRadians;
        float dLon = (lon2 - lon1) * DegreesToRadians;
        float sinLat = Mathf.Sin(dLat / 2f), sinLon = Mathf.Sin(dLon / 2f);
        float a = sinLat * sinLat + sinLon * sinLon * Mathf.Cos(lat1 * DegreesToRadians) * Mathf.Cos(lat2 * DegreesToRadians);
        // Rounding may take a past 1 for nearly opposite points, and the root of 1 - a would be NaN.
        a = Mathf.Clamp01(a);
        float c = 2f * Mathf.Atan2(Mathf.Sqrt(a), Mathf.Sqrt(1f - a));
        return EarthRadiusKm * c;
    }

    public static string GetQuestionKey()
    {
        return AttrOrEmpty(Current, AttrName);
    }

    public static string GetTargetName()
    {
        return AttrOrEmpty(Current, AttrShape);
    }

    public static string GetInfoKey()
    {
        return AttrOrEmpty(Current, AttrInfoKey);
    }

    public static string GetValueText()
    {
        return AttrOrEmpty(Current, AttrValue);
    }

    static string WithoutLabelSuffix(string shapeName)
    {
        if (shapeName != null && Array.IndexOf(SuffixedShapeNames, shapeName) >= 0)
            return shapeName.Replace(LabelSuffix, "");
        return shapeName ?? "";
    }

    /// The shape to highlight for the answer: none in mode 8, the label shape in mode 1.
    public static string GetAnswerShapeName()
    {
        int mode = GameData.CurrentMode;
        if (mode == 8)
            return "";
        return WithoutLabelSuffix(Attr(Current, mode == 1 ? AttrLabelShape : AttrShape));
    }

    public static string GetSecondTargetName()
    {
        int mode = GameData.CurrentMode;
        return mode == 2 || mode == 6 || mode == 8 ? SecondTargetName ?? "" : "";
    }

    public static string GetSecondShapeName()
    {
        return WithoutLabelSuffix(SecondTargetName);
    }

    /// The compared number of option 0 or 1 of the last mode-2 question; with the unit template
    /// from level 1 on.
    public static string GetComparisonText(int index)
    {
        if (index < 0 || index > 1 || ComparisonValues == null)
            return "";
        string number = ComparisonValues[index].ToString(PairValueFormat, CultureInfo.InvariantCulture);
        if (GameData.CurrentLevel < 1)
            return number;
        return LanguageHelper.Localize(PairValueTemplateKey).Replace(ValuePlaceholder, number);
    }

    public static int GetCorrectIndex()
    {
        return CorrectIndex;
    }

    public static float GetCorrectDistance()
    {
        return CorrectDistance;
    }
}
