/// Called for each typed character with the text so far: the character to insert, possibly
/// changed, or 0 to refuse it.
public delegate char UICharCheck(string textSoFar, char ch);
