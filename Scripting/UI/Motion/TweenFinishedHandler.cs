// Told when a tween that plays once reaches its end.
public delegate void TweenFinishedHandler(UITweener tween);
