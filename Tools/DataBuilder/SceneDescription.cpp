// Tokenizer and recursive-descent parser of the data builder's text format.
#include "Tools/DataBuilder/SceneDescription.h"

#include <cctype>
#include <cstdlib>

namespace {

// Turns the text of a scene description into files, objects and nested values. Parser works with
// one current token: Advance replaces it, and each parsing method starts on the first token of its
// construct and, when it succeeds, leaves the token after it current. The first failure is kept in
// m_Error and ends the parse, even when it arose while a token was being read and not in a grammar
// rule. ParseSceneDescription is the way in; the SceneValue functions at the end create, find and
// copy the nested lists and structures the parser fills.
enum TokenKind { kEnd, kIdentifier, kNumber, kString, kPunctuation };

// For a string, text holds the contents without the quotes and with escapes resolved. The default
// kind kEnd also stands for a token that could not be read, which makes the parsing loops stop.
struct Token {
    TokenKind kind = kEnd;
    std::string text;
    int line = 1;
};

class Parser {
public:
    // Loads the first token, since Parse expects one to be current. An error in that token is
    // already in m_Error when Parse starts, and Parse then returns false without reading on.
    Parser(const std::string& text, const SceneTextFileReader& readTextFile) : m_Text(text), m_ReadTextFile(readTextFile)
    {
        Advance();
    }

    // Reads file sections until the text ends. On failure, out keeps the sections completed before
    // the error. Objects belong to the file named last before them; a token that starts no object
    // ends the section and must then be the keyword file.
    bool Parse(SceneDescription& out)
    {
        while (m_Token.kind != kEnd && m_Error.empty())
        {
            if (!IsKeyword("file"))
                return Fail("expected 'file'");
            Advance();
            if (m_Token.kind != kString)
                return Fail("expected the file's name in quotes after 'file'");
            SceneFile file;
            file.path = m_Token.text;
            file.line = m_Token.line;
            Advance();
            while (IsKeyword("object") && m_Error.empty())
            {
                SceneObject object;
                if (!ParseObject(object))
                    return false;
                file.objects.push_back(std::move(object));
            }
            out.files.push_back(std::move(file));
        }
        // A bad character or string yields a kEnd token, which ends the loop just like the real
        // end of the text; only m_Error tells the two apart.
        return m_Error.empty();
    }

    const std::string& GetError() const { return m_Error; }

private:
    // Reads one object: number, class name, suffixes, then fields up to the next file or object
    // keyword or the end. The number must be a whole decimal from 1 to INT32_MAX, so 0, 1.5 and
    // 0x10 are refused.
    bool ParseObject(SceneObject& object)
    {
        object.line = m_Token.line;
        Advance();
        if (m_Token.kind != kNumber || !ParseInteger(m_Token.text, object.pathID) || object.pathID <= 0)
            return Fail("expected a positive object number after 'object'");
        Advance();
        if (m_Token.kind != kIdentifier)
            return Fail("expected a class name after the object number");
        object.className = m_Token.text;
        Advance();
        if (!ParseObjectSuffixes(object))
            return false;
        object.fields.kind = SceneValue::kStruct;
        object.fields.line = object.line;
        // A field whose name is no identifier ("field of view") is written in quotes.
        while ((m_Token.kind == kIdentifier && !IsKeyword("file") && !IsKeyword("object")) || m_Token.kind == kString)
        {
            // Since the unquoted words file and object end the field list, a field with such a
            // name has to be written in quotes. The line is noted now because a later message
            // about this path would otherwise name the line of the token reached by then.
            std::vector<std::string> path = {m_Token.text};
            const int line = m_Token.line;
            Advance();
            while (IsPunctuation('.'))
            {
                Advance();
                if (m_Token.kind != kIdentifier && m_Token.kind != kString)
                    return Fail("expected a field name after '.'");
                path.push_back(m_Token.text);
                Advance();
                // Each part is a structure around the value: the parts count towards its nesting.
                if (path.size() > size_t(kMaximumNesting))
                    return Fail("the field path has more than " + std::to_string(kMaximumNesting) + " parts", line);
            }
            if (!IsPunctuation('='))
                return Fail("expected '=' after the field name");
            Advance();
            SceneValue value;
            // The value starts as deep as its path puts it: for a.b.c = [1] the list is at depth 2
            // and its item at depth 3. Dotted and braced nesting thus share one limit.
            if (!ParseValue(value, int(path.size()) - 1))
                return false;
            if (!Assign(object.fields, path, 0, std::move(value), line))
                return false;
        }
        // Catches an error met while reading the token after the last value, which ended the loop
        // without a failure of its own.
        return m_Error.empty();
    }

    // resource("path") and a source file after the class name, each at most once.
    bool ParseObjectSuffixes(SceneObject& object)
    {
        static const struct {
            const char* keyword;
            SceneObjectSource::Kind kind;
        } kSources[] = {{"image", SceneObjectSource::kImage},
                        {"sound", SceneObjectSource::kSound},
                        {"font", SceneObjectSource::kFont},
                        {"primitive", SceneObjectSource::kPrimitive}};
        // A suffix is its keyword and '('; a field of that name is followed by '='.
        while (m_Token.kind == kIdentifier && PeekPunctuation('('))
        {
            if (IsKeyword("resource"))
            {
                const int line = m_Token.line;
                Advance();
                std::string path;
                if (!ParseQuotedArgument("resource", path))
                    return false;
                // An empty resourcePath means that no path was given yet. That holds because an
                // empty path is refused just below.
                if (!object.resourcePath.empty())
                    return Fail("the object has two resource paths", line);
                if (path.empty())
                    return Fail("a resource path is not empty", line);
                object.resourcePath = path;
                continue;
            }
            SceneObjectSource::Kind kind = SceneObjectSource::kNone;
            const char* keyword = nullptr;
            for (const auto& source : kSources)
                if (IsKeyword(source.keyword))
                {
                    kind = source.kind;
                    keyword = source.keyword;
                }
            // Another word before '(' is left current and is no error here. ParseObject then takes
            // it for a field name and reports the missing '='.
            if (kind == SceneObjectSource::kNone)
                return true;
            SceneObjectSource& source = object.source;
            const int line = m_Token.line;
            if (source.kind != SceneObjectSource::kNone)
                return Fail("the object is made from two files", line);
            Advance();
            if (!IsPunctuation('('))
                return Fail(std::string("expected '(' after '") + keyword + "'");
            Advance();
            if (m_Token.kind != kString)
                return Fail(std::string("expected the ") + (kind == SceneObjectSource::kPrimitive ? "shape" : "file") +
                            " name in quotes after '" + keyword + "('");
            source.path = m_Token.text;
            Advance();
            if (kind == SceneObjectSource::kFont)
            {
                if (!IsPunctuation(','))
                    return Fail("expected ',' and the size in pixels after the file name of a font");
                Advance();
                // Whole decimal numbers only: 12.5 and 0x10 fail in ParseInteger, while 0 and
                // sizes above the limit fail in the comparisons. The cast to int below depends on
                // this range.
                int64_t size = 0;
                if (m_Token.kind != kNumber || !ParseInteger(m_Token.text, size) || size <= 0 || size > kMaximumFontSize)
                    return Fail("a font's size is a whole number of pixels from 1 to " + std::to_string(kMaximumFontSize));
                source.size = int(size);
                Advance();
            }
            if (!IsPunctuation(')'))
                return Fail(std::string("expected ')' after the ") + keyword + "'s file");
            // Set only after the closing parenthesis, as a kind other than kNone is what marks the
            // object as having a source already.
            source.kind = kind;
            source.line = line;
            // A primitive's shape is generated, not read.
            if (kind != SceneObjectSource::kPrimitive && !ReadFile(keyword, source.path, source.data, line))
                return false;
            // The token after ')' is read last, so that a file that can not be read is reported
            // ahead of an error in the text behind it.
            Advance();
        }
        return true;
    }

    // keyword("text"): the text, with the token after ')' current.
    bool ParseQuotedArgument(const char* keyword, std::string& out)
    {
        if (!IsPunctuation('('))
            return Fail(std::string("expected '(' after '") + keyword + "'");
        Advance();
        if (m_Token.kind != kString)
            return Fail(std::string("expected the path in quotes after '") + keyword + "('");
        out = m_Token.text;
        Advance();
        if (!IsPunctuation(')'))
            return Fail(std::string("expected ')' after the path of '") + keyword + "'");
        Advance();
        return true;
    }

    // Builds the construct as it was written, such as image("a.png"), to open the message with.
    // The contents go straight into the caller's string. Without a reader, constructs that name a
    // file fail while the rest of the format still parses.
    bool ReadFile(const char* keyword, const std::string& path, std::string& contents, int line)
    {
        const std::string value = std::string(keyword) + "(\"" + path + "\")";
        if (!m_ReadTextFile)
            return Fail(value + " can not be read: the description was not read from a file", line);
        std::string reason;
        if (!m_ReadTextFile(path, contents, reason))
            return Fail(value + ": " + reason, line);
        return true;
    }

    // Stores the value under the dotted path, making structures on the way.
    bool Assign(SceneValue& target, const std::vector<std::string>& path, size_t at, SceneValue value, int line)
    {
        // A structure that exists already is extended: a.b = 1 and then a.c = 2 give one structure
        // a with two fields. A second value for the last part, or a path that leads through
        // something other than a structure, as in a = 1 and then a.b = 2, is refused as given
        // twice.
        for (auto& field : target.MutableFields())
            if (field.first == path[at])
            {
                if (at + 1 == path.size() || field.second.kind != SceneValue::kStruct)
                    return Fail("the field '" + path[at] + "' is given twice", line);
                return Assign(field.second, path, at + 1, std::move(value), line);
            }
        SceneValue::Fields& fields = target.MutableFields();
        if (at + 1 == path.size())
        {
            fields.emplace_back(path[at], std::move(value));
            return true;
        }
        SceneValue inner;
        inner.kind = SceneValue::kStruct;
        inner.line = line;
        fields.emplace_back(path[at], std::move(inner));
        // The reference to the new field stays valid during the recursion, because the deeper
        // calls add to that structure's own fields and not to this container. Each call uses up
        // one part of the path, so the depth is bounded by the path's length.
        return Assign(fields.back().second, path, at + 1, std::move(value), line);
    }

    // Reads one value of whatever kind its first token announces, calling itself for list items
    // and structure fields. The depth test comes first and so bounds the recursion here, and with
    // it that of CloneSceneValue on parsed values.
    bool ParseValue(SceneValue& value, int depth)
    {
        value.line = m_Token.line;
        if (depth > kMaximumNesting)
            return Fail("values are nested too deeply");
        if (m_Token.kind == kNumber)
        {
            value.kind = SceneValue::kNumber;
            // The spelling is kept beside the double, which can not hold each large whole number:
            // 9007199254740993 would come back as 9007199254740992.
            value.text = m_Token.text;
            value.number = std::strtod(m_Token.text.c_str(), nullptr);
            Advance();
            return true;
        }
        if (m_Token.kind == kString)
        {
            value.kind = SceneValue::kString;
            value.text = m_Token.text;
            Advance();
            return true;
        }
        // Only the bare words are booleans; "true" in quotes was taken as a string above.
        if (IsKeyword("true") || IsKeyword("false"))
        {
            value.kind = SceneValue::kBool;
            value.boolean = IsKeyword("true");
            Advance();
            return true;
        }
        if (IsKeyword("null"))
        {
            value.kind = SceneValue::kNull;
            Advance();
            return true;
        }
        if (IsKeyword("ref"))
            return ParseReference(value);
        if (IsKeyword("text"))
            return ParseTextFile(value, "text");
        if (IsKeyword("bytes"))
            return ParseTextFile(value, "bytes");
        if (IsPunctuation('['))
        {
            value.kind = SceneValue::kList;
            Advance();
            // The bracket is tested again after each comma, so [1, 2,] with a trailing comma is
            // accepted, and so is an empty list. At the end of the text ParseValue fails with
            // "expected a value", which ends the loop.
            while (!IsPunctuation(']'))
            {
                SceneValue item;
                if (!ParseValue(item, depth + 1))
                    return false;
                value.MutableItems().push_back(std::move(item));
                if (IsPunctuation(','))
                    Advance();
                else if (!IsPunctuation(']'))
                    return Fail("expected ',' or ']' in a list");
            }
            Advance();
            return true;
        }
        if (IsPunctuation('{'))
        {
            value.kind = SceneValue::kStruct;
            Advance();
            while (!IsPunctuation('}'))
            {
                // Quoted like a field of the object when it is no identifier ("scalar[0]").
                if (m_Token.kind != kIdentifier && m_Token.kind != kString)
                    return Fail("expected a field name in a structure");
                const std::string name = m_Token.text;
                // Checked before the value is parsed, so the message carries the line of the
                // repeated name. Names in braces are single parts: {a.b: 1} fails at the '.',
                // where a ':' must stand.
                if (value.FindField(name) != nullptr)
                    return Fail("the field '" + name + "' is given twice");
                Advance();
                if (!IsPunctuation(':'))
                    return Fail("expected ':' after a field name in a structure");
                Advance();
                SceneValue field;
                if (!ParseValue(field, depth + 1))
                    return false;
                value.MutableFields().emplace_back(name, std::move(field));
                if (IsPunctuation(','))
                    Advance();
                else if (!IsPunctuation('}'))
                    return Fail("expected ',' or '}' in a structure");
            }
            Advance();
            return true;
        }
        return Fail("expected a value");
    }

    // Accepts ref(12) and ref("file", 12). Only the second form fills value.text; referencePathID
    // is a whole number from 1 to INT32_MAX in both.
    bool ParseReference(SceneValue& value)
    {
        value.kind = SceneValue::kReference;
        Advance();
        if (!IsPunctuation('('))
            return Fail("expected '(' after 'ref'");
        Advance();
        if (m_Token.kind == kString)
        {
            value.text = m_Token.text;
            Advance();
            if (!IsPunctuation(','))
                return Fail("expected ',' after the file name of a reference");
            Advance();
        }
        if (m_Token.kind != kNumber || !ParseInteger(m_Token.text, value.referencePathID) || value.referencePathID <= 0)
            return Fail("expected a positive object number in a reference");
        Advance();
        if (!IsPunctuation(')'))
            return Fail("expected ')' after a reference");
        Advance();
        return true;
    }

    // text("file") and bytes("file"): the file's contents as a string.
    bool ParseTextFile(SceneValue& value, const char* keyword)
    {
        const int line = m_Token.line;
        const std::string name = keyword;
        Advance();
        if (!IsPunctuation('('))
            return Fail("expected '(' after '" + name + "'");
        Advance();
        if (m_Token.kind != kString)
            return Fail("expected the file name in quotes after '" + name + "('");
        const std::string path = m_Token.text;
        Advance();
        if (!IsPunctuation(')'))
            return Fail("expected ')' after the file name of a " + name);
        // Both keywords give the same kind of value, and the keyword only shows in messages. The
        // contents bypass the tokenizer, so quotes, backslashes and line breaks in the file need
        // no escaping.
        value.kind = SceneValue::kString;
        if (!ReadFile(keyword, path, value.text, line))
            return false;
        Advance();
        return true;
    }

    // The whole text must be decimal digits with an optional sign: strtoll stops at the '.' of
    // 12.5, the x of 0x1F and the e of 1e3, and the rest makes the call fail. Numbers too long for
    // long long come back as its limits, which the INT32 range refuses as well. On failure out is
    // not written.
    static bool ParseInteger(const std::string& text, int64_t& out)
    {
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (end == nullptr || *end != '\0' || value > INT32_MAX || value < INT32_MIN)
            return false;
        out = value;
        return true;
    }

    // Keywords are not reserved by the tokenizer: they are identifiers compared by text where the
    // grammar asks for them. A quoted word is a kString token and never matches.
    bool IsKeyword(const char* keyword) const { return m_Token.kind == kIdentifier && m_Token.text == keyword; }
    bool IsPunctuation(char c) const { return m_Token.kind == kPunctuation && m_Token.text[0] == c; }
    /// Whether the next token is the punctuation c.
    bool PeekPunctuation(char c) const
    {
        // m_Position already stands behind the current token, so the search starts there on a
        // copy. Neither the token nor the line count changes, and the end of the text gives false.
        size_t position = m_Position;
        while (position < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[position])))
            ++position;
        return position < m_Text.size() && m_Text[position] == c;
    }

    // Keeps the first message only, since later ones are mostly consequences of it. Returns false
    // so that callers can return its result directly. A line of 0 means that of the current token.
    bool Fail(const std::string& message, int line = 0)
    {
        if (m_Error.empty())
            m_Error = "line " + std::to_string(line ? line : m_Token.line) + ": " + message;
        return false;
    }

    // Reads the next token into m_Token and moves m_Position behind it. At the end of the text the
    // token stays kEnd, however often this is called.
    void Advance()
    {
        SkipSpaceAndComments();
        m_Token = Token();
        // Set before anything can fail below, because Fail takes its line from the current token.
        m_Token.line = m_Line;
        if (m_Position >= m_Text.size())
            return;
        const char c = m_Text[m_Position];
        // The casts to unsigned char here and below are needed because the character functions are
        // undefined for negative values, which a plain char can hold for bytes outside ASCII.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
        {
            const size_t start = m_Position;
            while (m_Position < m_Text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_Text[m_Position])) || m_Text[m_Position] == '_'))
                ++m_Position;
            m_Token.kind = kIdentifier;
            m_Token.text = m_Text.substr(start, m_Position - start);
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+')
        {
            // Takes everything that could belong to a number and lets strtod judge the whole. So
            // 12abc is one bad number and not 12 followed by a name, and a sign is taken inside
            // only after e or E, which keeps 1e-5 in one piece.
            const size_t start = m_Position++;
            while (m_Position < m_Text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_Text[m_Position])) || m_Text[m_Position] == '.' ||
                    ((m_Text[m_Position] == '-' || m_Text[m_Position] == '+') &&
                     (m_Text[m_Position - 1] == 'e' || m_Text[m_Position - 1] == 'E'))))
                ++m_Position;
            m_Token.text = m_Text.substr(start, m_Position - start);
            char* end = nullptr;
            std::strtod(m_Token.text.c_str(), &end);
            if (end == nullptr || *end != '\0')
                Fail("'" + m_Token.text + "' is not a number");
            // A leading zero reads as octal in C: refused rather than guessed.
            const size_t digits = m_Token.text[0] == '-' || m_Token.text[0] == '+' ? 1 : 0;
            // Looks at the first digit after a sign: 007 and -012 are refused, while 0, 0.5 and
            // 0x10 pass because no digit follows their zero. The size test keeps the index inside
            // the text.
            if (m_Token.text.size() > digits + 1 && m_Token.text[digits] == '0' &&
                std::isdigit(static_cast<unsigned char>(m_Token.text[digits + 1])))
                Fail("'" + m_Token.text + "' has a leading zero: write decimal numbers without one, hexadecimal ones "
                     "with 0x");
            m_Token.kind = kNumber;
            return;
        }
        if (c == '"')
        {
            ReadString();
            return;
        }
        if (std::string("=[]{}(),:.").find(c) != std::string::npos)
        {
            m_Token.kind = kPunctuation;
            m_Token.text = std::string(1, c);
            ++m_Position;
            return;
        }
        Fail(std::string("unexpected character '") + c + "'");
        // Jumping to the end makes each later token kEnd, so the parsing loops finish instead of
        // stumbling over the rest.
        m_Position = m_Text.size();
    }

    // Reads from the opening quote to the closing one. The token becomes kString only at the very
    // end, so after either failure it is still kEnd.
    void ReadString()
    {
        ++m_Position;
        std::string text;
        while (m_Position < m_Text.size() && m_Text[m_Position] != '"')
        {
            char c = m_Text[m_Position++];
            if (c == '\n')
            {
                // Stopping at the line's end keeps a forgotten quote from swallowing the following
                // lines, and the message names the line where the string began.
                Fail("a string does not end on its line");
                return;
            }
            if (c == '\\' && m_Position < m_Text.size())
            {
                const char escaped = m_Text[m_Position++];
                c = escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            }
            text += c;
        }
        if (m_Position >= m_Text.size())
        {
            Fail("a string does not end");
            return;
        }
        ++m_Position;
        m_Token.kind = kString;
        m_Token.text = text;
    }

    void SkipSpaceAndComments()
    {
        while (m_Position < m_Text.size())
        {
            const char c = m_Text[m_Position];
            // Has its own branch ahead of isspace, which is true for a line break too and would
            // skip it uncounted. A comment stops in front of its line break, so that this branch
            // counts it on the next turn.
            if (c == '\n')
            {
                ++m_Line;
                ++m_Position;
            }
            else if (std::isspace(static_cast<unsigned char>(c)))
                ++m_Position;
            else if (c == '#')
                while (m_Position < m_Text.size() && m_Text[m_Position] != '\n')
                    ++m_Position;
            else
                break;
        }
    }

    // This and the reader are references, so the caller's text and reader must live as long as the
    // parser.
    const std::string& m_Text;
    const SceneTextFileReader& m_ReadTextFile;
    size_t m_Position = 0;
    int m_Line = 1;
    Token m_Token;
    // Empty as long as nothing has failed; the loops and final results test it, so a message must
    // never be empty.
    std::string m_Error;
};

} // namespace

// A value without a list answers with one shared empty list, so callers can loop over the items
// without asking for the kind first.
const SceneValue::List& SceneValue::Items() const
{
    static const List s_None;
    return m_Items != nullptr ? *m_Items : s_None;
}

const SceneValue::Fields& SceneValue::GetFields() const
{
    static const Fields s_None;
    return m_Fields != nullptr ? *m_Fields : s_None;
}

// The list is created on first use, so numbers, strings and the like carry none. The kind is not
// changed here; whoever fills the list has to set it.
SceneValue::List& SceneValue::MutableItems()
{
    if (m_Items == nullptr)
        m_Items.reset(new List());
    return *m_Items;
}

SceneValue::Fields& SceneValue::MutableFields()
{
    if (m_Fields == nullptr)
        m_Fields.reset(new Fields());
    return *m_Fields;
}

// Compares names in the order the fields were added and returns the first match. A value without
// fields gives null, whatever its kind.
const SceneValue* SceneValue::FindField(const std::string& name) const
{
    for (const auto& field : GetFields())
        if (field.first == name)
            return &field.second;
    return nullptr;
}

// Clears out before parsing and overwrites error in either case, so nothing of an earlier call
// remains. After a failure, out can hold the files read before the error and is not a complete
// description.
bool ParseSceneDescription(const std::string& text, SceneDescription& out, std::string& error,
                           const SceneTextFileReader& readTextFile)
{
    out = SceneDescription();
    Parser parser(text, readTextFile);
    const bool parsed = parser.Parse(out);
    error = parser.GetError();
    return parsed && error.empty();
}

// Makes a deep copy: children are cloned one by one into containers of the copy's own, so changing
// one tree leaves the other as it was. Members are copied by name, so one added to SceneValue has
// to be added here too, or copies lose it.
SceneValue CloneSceneValue(const SceneValue& value)
{
    SceneValue copy;
    copy.kind = value.kind;
    copy.boolean = value.boolean;
    copy.line = value.line;
    copy.number = value.number;
    copy.text = value.text;
    copy.referencePathID = value.referencePathID;
    // An empty list gets no container in the copy, which reads the same because Items() then gives
    // the shared empty one.
    if (value.kind == SceneValue::kList)
        for (const SceneValue& item : value.Items())
            copy.MutableItems().push_back(CloneSceneValue(item));
    if (value.kind == SceneValue::kStruct)
        for (const auto& field : value.GetFields())
            copy.MutableFields().emplace_back(field.first, CloneSceneValue(field.second));
    return copy;
}

// The names are worded for use in messages. The switch has no default, so a compiler can warn when
// a new kind lacks a case; the return after it covers values outside the enumeration.
const char* SceneValueKindName(SceneValue::Kind kind)
{
    switch (kind)
    {
    case SceneValue::kNumber:
        return "number";
    case SceneValue::kString:
        return "string";
    case SceneValue::kBool:
        return "boolean";
    case SceneValue::kNull:
        return "null";
    case SceneValue::kReference:
        return "reference";
    case SceneValue::kList:
        return "list";
    case SceneValue::kStruct:
        return "structure";
    }
    return "value";
}
