// Told when a spring reaches its target.
public delegate void SpringFinishedHandler(SpringPosition spring);
