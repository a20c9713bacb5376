// The fill order of a grid layout.
public enum UIGridAxis
{
    /// Cells go right, wrapping downward.
    RowsFirst = 0,
    /// Cells go down, wrapping to the right.
    ColumnsFirst = 1,
}
