// Marks objects for the game's own lookups; it has no data and does nothing.
using OrvelEngine;

public class GameSpriteMarker : MonoBehaviour
{
}
