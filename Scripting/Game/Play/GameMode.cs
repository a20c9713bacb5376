// The twelve game modes, named as GameData's mode name keys name them; member i stands for mode i.
public enum GameMode
{
    Country = 0,
    MarkedPlace = 1,
    Larger = 2,
    DailyWord = 3,
    Outline = 4,
    Area = 5,
    Neighbour = 6,
    Territory = 7,
    Distance = 8,
    Continent = 9,
    BareOutline = 10,
    Capital = 11
}
