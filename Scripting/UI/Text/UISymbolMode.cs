// How symbols inside a text are drawn: not recognised, white with the text's alpha, or in the
// current text colour.
public enum UISymbolMode
{
    Off = 0,
    Untinted = 1,
    Tinted = 2,
}
