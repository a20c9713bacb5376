// The game's own class over the sprite-sheet runtime's SheetFrameAnimation, the one its scenes reference.
using OrvelSpriteSheets;

public class GameFrameAnimation : SheetFrameAnimation
{
}
