/// Receives the text of a submitted entry.
public delegate void UISubmitCallback(string text);
