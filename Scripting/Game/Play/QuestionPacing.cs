// The pace of a timed round: each right answer leaves the next question a little less time,
// down to a floor.
public static class QuestionPacing
{
    public const float FirstQuestionTime = 10f;
    /// Once the time is this short it shrinks no further.
    public const float ShortestQuestionTime = 0.25f;
    public const float TimeKeptPerRightAnswer = 0.99f;

    /// The time of the next question after a right answer.
    public static float AfterRightAnswer(float questionTime)
    {
        return questionTime > ShortestQuestionTime ? questionTime * TimeKeptPerRightAnswer : questionTime;
    }
}
