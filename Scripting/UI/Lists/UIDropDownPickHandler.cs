/// Receives the entry a drop-down list announces.
public delegate void UIDropDownPickHandler(string entry);
