// Told when a play of the animation player has run every played state to its end.
public delegate void AnimationFinishedHandler(ActiveAnimation player);
