// The toolkit's tests reach its test-only switches.
using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("OrvelUITests")]
