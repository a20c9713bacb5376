// The scripting handles the bridge passes around: with this runtime a managed object, class,
// array, string or type is the runtime's own pointer, and a scripting type is the class.
#pragma once

#include <cstdint>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
typedef struct _MonoArray MonoArray;
typedef struct _MonoString MonoString;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoClassField MonoClassField;
typedef struct _MonoImage MonoImage;
typedef struct _MonoType MonoType;
typedef struct _MonoReflectionType MonoReflectionType;
typedef struct _MonoException MonoException;
typedef struct MonoVTable MonoVTable;

typedef MonoObject* ScriptingObjectPtr;
typedef MonoClass* ScriptingClassPtr;
typedef MonoArray* ScriptingArrayPtr;
typedef MonoString* ScriptingStringPtr;
typedef MonoClass* ScriptingTypePtr;
typedef MonoMethod* ScriptingRuntimeMethodPtr;
typedef MonoClassField* ScriptingFieldPtr;
typedef MonoImage* ScriptingImagePtr;
typedef MonoException* ScriptingExceptionPtr;
/// A GC handle of the runtime (0 = none).
typedef uint32_t ScriptingGCHandle;

struct ScriptingMethod;
typedef ScriptingMethod* ScriptingMethodPtr;

/// Instance IDs name engine objects in reports; 0 = none.
typedef int ScriptingInstanceID;
