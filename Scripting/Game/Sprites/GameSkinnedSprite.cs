// The game's own class over the sprite-sheet runtime's SheetSkinnedSprite, the one its scenes reference.
using OrvelSpriteSheets;

public class GameSkinnedSprite : SheetSkinnedSprite
{
}
