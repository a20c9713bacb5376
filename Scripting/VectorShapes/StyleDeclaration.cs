// One property and value pair of a style attribute.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class StyleDeclaration : ScriptableObject
    {
        public string property = "";
        public string value = "";

        public static StyleDeclaration Create()
        {
            return CreateInstance(typeof(StyleDeclaration)) as StyleDeclaration;
        }
    }
}
