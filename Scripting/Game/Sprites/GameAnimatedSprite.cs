// The game's own class over the sprite-sheet runtime's SheetAnimatedSprite, the one its scenes reference.
using OrvelSpriteSheets;

public class GameAnimatedSprite : SheetAnimatedSprite
{
}
