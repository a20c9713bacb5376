// The game's own class over the sprite-sheet runtime's SheetFrameStill, the one its scenes reference.
using OrvelSpriteSheets;

public class GameFrameStill : SheetFrameStill
{
}
