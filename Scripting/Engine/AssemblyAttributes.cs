// The engine module's test assemblies reach its internal members, and the vector shapes its mesh
// set-up calls.
using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("OrvelEngineTests")]
[assembly: InternalsVisibleTo("OrvelEngineGUITests")]
[assembly: InternalsVisibleTo("OrvelEngineWebTests")]
[assembly: InternalsVisibleTo("OrvelEngineSocialTests")]
[assembly: InternalsVisibleTo("OrvelUITests")]
[assembly: InternalsVisibleTo("OrvelVectorShapes")]
