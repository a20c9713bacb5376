// How the device reaches the internet, as Application.internetReachability answers.
namespace OrvelEngine
{
    public enum InternetReachability
    {
        NotReachable = 0,
        ReachableViaCellular = 1,
        ReachableViaLocalNetwork = 2
    }
}
