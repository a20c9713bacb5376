public enum UIEntryFilterKind
{
    NoCheck = 0,
    WholeNumber = 1,
    DecimalNumber = 2,
    LettersAndDigits = 3,
    LowercaseHandle = 4,
    PersonName = 5,
}
