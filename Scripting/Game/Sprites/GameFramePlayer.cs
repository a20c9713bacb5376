// The game's own class over the sprite-sheet runtime's SheetFramePlayer, the one its scenes reference.
using OrvelSpriteSheets;

public class GameFramePlayer : SheetFramePlayer
{
}
