// The single-pass recursive-descent reader behind SheetJson.Decode. Every loop consumes at least
// one character per turn and every nesting level is counted, so no text hangs it or overflows
// the stack.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace OrvelSpriteSheets
{
    public sealed class SheetJsonParser : IDisposable
    {
        const string kWordBreaks = " \t\n\r{}[],:\"";
        const int kEndOfText = -1;
        const int kHexDigitsOfEscape = 4;

        StringReader reader;
        int depth;

        public SheetJsonParser(string text)
        {
            reader = new StringReader(text);
        }

        public void Dispose()
        {
            if (reader != null)
                reader.Dispose();
            reader = null;
        }

        int Peek()
        {
            return reader.Peek();
        }

        char Read()
        {
            return (char)reader.Read();
        }

        bool AtEnd
        {
            get { return reader.Peek() == kEndOfText; }
        }

        static bool IsWhitespace(int c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        }

        public void SkipWhitespace()
        {
            while (!AtEnd && IsWhitespace(Peek()))
                reader.Read();
        }

        public string NextWord()
        {
            StringBuilder word = new StringBuilder();
            while (!AtEnd && kWordBreaks.IndexOf((char)Peek()) < 0)
                word.Append(Read());
            return word.ToString();
        }

        public SheetJsonToken NextToken()
        {
            SkipWhitespace();
            if (AtEnd)
                return SheetJsonToken.None;
            char c = (char)Peek();
            switch (c) {
            case '{':
                return SheetJsonToken.ObjectOpen;
            case '[':
                return SheetJsonToken.ListOpen;
            case '}':
                reader.Read();
                return SheetJsonToken.ObjectClose;
            case ']':
                reader.Read();
                return SheetJsonToken.ListClose;
            case ',':
                reader.Read();
                return SheetJsonToken.Comma;
            case '"':
                return SheetJsonToken.String;
            case ':':
                return SheetJsonToken.Colon;
            }
            if (c == '-' || (c >= '0' && c <= '9'))
                return SheetJsonToken.Number;
            switch (NextWord()) {
            case "false":
                return SheetJsonToken.False;
            case "true":
                return SheetJsonToken.True;
            case "null":
                return SheetJsonToken.Null;
            }
            return SheetJsonToken.None;
        }

        public object ParseValue()
        {
            return ParseByToken(NextToken());
        }

        public object ParseByToken(SheetJsonToken token)
        {
            switch (token) {
            case SheetJsonToken.ObjectOpen:
                return ParseObject();
            case SheetJsonToken.ListOpen:
                return ParseArray();
            case SheetJsonToken.String:
                return ParseString();
            case SheetJsonToken.Number:
                return ParseNumber();
            case SheetJsonToken.True:
                return true;
            case SheetJsonToken.False:
                return false;
            }
            return null;
        }

        void Enter()
        {
            if (++depth > SheetJson.MaximumNesting)
                throw new SheetJsonException(SheetTexts.kNestedTooDeep);
        }

        /// Reads the entries of an object or a list, up to `close`, one nesting level down; each
        /// entry is read by `readEntry` from its first token. False where the text ends first or an
        /// entry fails.
        bool ParseEntries(SheetJsonToken close, Func<SheetJsonToken, bool> readEntry)
        {
            Enter();
            reader.Read();
            while (true) {
                SheetJsonToken token = NextToken();
                if (token == SheetJsonToken.Comma)
                    continue;
                if (token == SheetJsonToken.None || token == close || !readEntry(token)) {
                    depth--;
                    return token == close;
                }
            }
        }

        public Dictionary<string, object> ParseObject()
        {
            Dictionary<string, object> table = new Dictionary<string, object>(StringComparer.Ordinal);
            bool complete = ParseEntries(SheetJsonToken.ObjectClose, token => {
                string key = ParseString();
                if (NextToken() != SheetJsonToken.Colon)
                    return false;
                reader.Read();
                table[key] = ParseValue();
                return true;
            });
            return complete ? table : null;
        }

        public List<object> ParseArray()
        {
            List<object> list = new List<object>();
            bool complete = ParseEntries(SheetJsonToken.ListClose, token => {
                // A colon is never consumed as an element: the list could not end.
                if (token == SheetJsonToken.Colon)
                    throw new SheetJsonException(SheetTexts.kColonInList);
                list.Add(ParseByToken(token));
                return true;
            });
            return complete ? list : null;
        }

        public string ParseString()
        {
            reader.Read();
            StringBuilder text = new StringBuilder();
            while (!AtEnd) {
                char c = Read();
                if (c == '"')
                    break;
                if (c != '\\') {
                    text.Append(c);
                    continue;
                }
                if (AtEnd)
                    break;
                c = Read();
                switch (c) {
                case '"':
                case '\\':
                case '/':
                    text.Append(c);
                    break;
                case 'b':
                    text.Append('\b');
                    break;
                case 'f':
                    text.Append('\f');
                    break;
                case 'n':
                    text.Append('\n');
                    break;
                case 'r':
                    text.Append('\r');
                    break;
                case 't':
                    text.Append('\t');
                    break;
                case 'u':
                    text.Append(ReadEscapedUnit());
                    break;
                }
            }
            return text.ToString();
        }

        char ReadEscapedUnit()
        {
            int unit = 0;
            for (int i = 0; i < kHexDigitsOfEscape; i++) {
                int digit = AtEnd ? -1 : HexValue(Read());
                if (digit < 0)
                    throw new SheetJsonException(SheetTexts.kBadEscape);
                unit = unit * 16 + digit;
            }
            return (char)unit;
        }

        static int HexValue(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        // A word with an exponent reads as the float it writes: read as an integer it would not
        // parse and give 0 (1e5 as 0), a plainly wrong size or scale.
        public object ParseNumber()
        {
            string word = NextWord();
            if (word.IndexOf('.') >= 0 || word.IndexOf('e') >= 0 || word.IndexOf('E') >= 0) {
                double real;
                if (!double.TryParse(word, NumberStyles.Float, CultureInfo.InvariantCulture, out real))
                    real = 0.0;
                return real;
            }
            long integer;
            if (!long.TryParse(word, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out integer))
                integer = 0L;
            return integer;
        }
    }
}
