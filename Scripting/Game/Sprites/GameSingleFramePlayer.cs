// The game's own class over the sprite-sheet runtime's SheetSingleFramePlayer, the one its scenes reference.
using OrvelSpriteSheets;

public class GameSingleFramePlayer : SheetSingleFramePlayer
{
}
