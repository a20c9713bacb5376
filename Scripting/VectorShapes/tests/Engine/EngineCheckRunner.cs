// The script component of the engine-check level: runs the engine checks of the class named by
// the environment variable ORVEL_SHAPE_CHECKS, one after another, printing "check <name> passed"
// or "check <name> FAILED: <why>" per check and a closing "shape checks: N passed, N failed"
// line, then ends the player.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine;

namespace OrvelVectorShapesTests
{
    public class EngineCheckRunner : MonoBehaviour
    {
        const string kSelectionVariable = "ORVEL_SHAPE_CHECKS";
        const string kNamespacePrefix = "OrvelVectorShapesTests.";

        void Start()
        {
            StartCoroutine(RunAll());
        }

        IEnumerator RunAll()
        {
            string selected = Environment.GetEnvironmentVariable(kSelectionVariable);
            Type type = selected != null ? Type.GetType(kNamespacePrefix + selected) : null;
            int passed = 0, failed = 0;
            if (type == null)
            {
                Console.WriteLine("check selection FAILED: no check class named '" + selected + "'");
                ++failed;
            }
            else
            {
                var methods = new List<MethodInfo>();
                foreach (MethodInfo method in type.GetMethods(BindingFlags.Public | BindingFlags.Instance))
                {
                    if (method.GetCustomAttributes(typeof(EngineCheckAttribute), false).Length > 0)
                        methods.Add(method);
                }
                methods.Sort((a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
                foreach (MethodInfo method in methods)
                {
                    var checks = (EngineChecks)Activator.CreateInstance(type);
                    Exception failure = null;
                    object result = null;
                    try
                    {
                        result = method.Invoke(checks, null);
                    }
                    catch (TargetInvocationException e)
                    {
                        failure = e.InnerException;
                    }
                    var steps = result as IEnumerator;
                    while (failure == null && steps != null)
                    {
                        object current = null;
                        bool more = false;
                        try
                        {
                            more = steps.MoveNext();
                            if (more)
                                current = steps.Current;
                        }
                        catch (Exception e)
                        {
                            failure = e;
                        }
                        if (!more)
                            break;
                        yield return current;
                    }
                    checks.CleanUp();
                    yield return null;
                    string name = type.Name + "." + method.Name;
                    if (failure == null)
                    {
                        ++passed;
                        Console.WriteLine("check " + name + " passed");
                    }
                    else
                    {
                        ++failed;
                        Console.WriteLine("check " + name + " FAILED: " + failure.GetType().Name + ": " +
                                          failure.Message.Replace('\n', ' ') + " at " +
                                          (failure.StackTrace ?? "").Replace('\n', ' '));
                    }
                }
            }
            Console.WriteLine("shape checks: " + passed + " passed, " + failed + " failed");
            Application.Quit();
        }
    }
}
