// The game's own class over the sprite-sheet runtime's SheetSprite, the one its scenes reference.
using OrvelSpriteSheets;

public class GameSprite : SheetSprite
{
}
