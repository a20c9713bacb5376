// The twelve game modes by what their questions ask; member i stands for mode i (the order of
// GameData's mode tables).
public enum GameMode
{
    Countries = 0,
    Capitals = 1,
    Comparison = 2,
    DailyWord = 3,
    Pictures = 4,
    Values = 5,
    Neighbours = 6,
    Territories = 7,
    Distance = 8,
    Outlines = 9,
    Silhouettes = 10,
    CapitalCities = 11
}
