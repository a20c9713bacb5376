// The scanner of the shader language: a longest-match scanner with nine modes. A keyword can
// change the mode so that the words that may follow it are read as values of their own.
// Keywords ignore letter case. Comments are dropped; "#line", "#warning" and "#error" are
// handled here. Each lexer owns a copy of its text, so any length is fine and lexers are
// independent of each other. A NUL byte outside comments and directives ends the input.
#pragma once

#include "Runtime/Shaders/Parser/ShaderTokens.h"

#include <cstddef>
#include <vector>

class ShaderErrors;

/// How a syntax error names the token it met: a keyword or value by its word, a name, string,
/// property name or number with its text, a character quoted, or the end of the text.
EngineString DescribeShaderToken(const ShaderToken& token);
/// How a syntax error names what it expected of a token code: "'{'", "a quoted string", "'Pass'".
EngineString DescribeShaderTokenCode(int code);

enum ShaderLexMode {
    kLexInitial = 0,
    kLexTextureStage,
    kLexFogBlock,
    kLexColorMaterialArg,
    kLexStencilBlock,
    kLexTexGenArg,
    kLexBindArg,
    kLexCompareArg,
    kLexColorMaskArg,
    kLexModeCount
};

class ShaderLexer {
public:
    /// The text need not be terminated. Messages go to `errors`.
    ShaderLexer(const char* text, size_t length, ShaderErrors& errors);

    /// Reads the next token into `token` and returns its code; 0 at the end of input (and after
    /// a lexer error, from then on).
    int Lex(ShaderToken& token);
    int GetLine() const { return m_Line; }
    ShaderLexMode GetMode() const { return m_Mode; }
    /// "Parse error: %s" at the current line.
    void ReportParseError(const char* text);

private:
    char At(size_t offset) const { return m_Position + offset < m_Text.size() ? m_Text[m_Position + offset] : '\0'; }
    void AdvanceLine();
    size_t MatchKeyword(int& rule) const;
    size_t MatchColorMask(int& value) const;
    size_t MatchBracketName() const;
    size_t MatchNumber() const;
    size_t MatchIdentifier() const;
    size_t MatchLineDirective() const;
    bool StartsWithWord(const char* word) const;
    void SkipBlockComment();
    /// Handles "#warning" and "#error"; false when the scan must end.
    bool ReadMessageDirective(size_t wordLength, bool warning);
    void ReadLineDirective(size_t length);

    std::vector<char> m_Text;
    size_t m_Position = 0;
    int m_Line = 1;
    ShaderLexMode m_Mode = kLexInitial;
    bool m_Finished = false;
    ShaderErrors& m_Errors;
};
