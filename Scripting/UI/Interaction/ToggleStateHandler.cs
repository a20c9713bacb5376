// Told of a toggle's new state.
public delegate void ToggleStateHandler(bool state);
