// The game's own class over the sprite-sheet runtime's SheetRefAnimation, the one its scenes reference.
using OrvelSpriteSheets;

public class GameRefAnimation : SheetRefAnimation
{
}
