// Type trees of script fields: the nodes each field kind adds under a script component's root.
#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Serialization/TransferScriptFields.h"
#include "Runtime/Mono/tests/ScriptFieldTestSupport.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"

namespace {

// Builds the type tree of a fixture script and compares its text description with literals, either
// whole or in fragments. The TreeOf overloads open a root node, let the script field pass add
// children to it, close it and describe the result; the overload taking a class name makes a new
// instance first. Each line of a description gives a node's name, type, byte size and flags,
// indented by two spaces per level, with -1 as the size of a node whose length is not fixed.
// Changing a field's order, type or flags in a fixture therefore means changing the literals here.
std::string TreeOf(ScriptingObjectPtr instance, ScriptingClassPtr klass)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginNode("Base", "MonoBehaviour", nullptr, 0);
    // The class is passed separately because the instance may be null and then could not supply
    // it.
    TransferScriptFieldsTypeTree(transfer, instance, klass, nullptr);
    transfer.EndNode();
    return DescribeTypeTree(tree);
}

std::string TreeOf(const char* className)
{
    ScriptingClassPtr klass = GetScriptFieldFixture(className);
    // Reported without stopping, since a fatal assertion cannot be used in a function that returns
    // a value; the name tells which fixture was not found.
    EXPECT_NE(nullptr, klass) << className;
    return TreeOf(NewScriptingObject(klass), klass);
}

TEST(ScriptFieldTypeTreeTest, EveryFieldKindAddsItsNodes)
{
    GetFixtureMonoManager();
    // Fixed sizes are the sums of the children: offset is 3 floats or 12, matrix 16 floats or 64,
    // box two vectors of 12 or 24. Arrays are -1 even when their elements are fixed, and every
    // node around one becomes -1 too, up to the root. In this literal 0x8000 appears on exactly
    // those nodes that have a node with 0x4000 somewhere below them. A list of a nested class
    // carries the class name as its type and calls its elements Generic Mono, while lists of
    // strings or bytes are called vector.
    const char* const expected =
        "Base MonoBehaviour -1 0x8000\n"
        "  count int 4 0x800\n"
        "  offset Vector3f 12 0x200800\n"
        "    x float 4 0x200800\n"
        "    y float 4 0x200800\n"
        "    z float 4 0x200800\n"
        "  toggles vector -1 0x8900\n"
        "    Array Array -1 0x4900 array\n"
        "      size int 4 0x900\n"
        "      data UInt8 1 0x900\n"
        "  flag UInt8 1 0x4900\n"
        "  title string -1 0x8800\n"
        "    Array Array -1 0x4801 array\n"
        "      size int 4 0x801\n"
        "      data char 1 0x801\n"
        "  tint ColorRGBA 16 0x200800\n"
        "    r float 4 0x200801\n"
        "    g float 4 0x200801\n"
        "    b float 4 0x200801\n"
        "    a float 4 0x200801\n"
        "  packed ColorRGBA 4 0x800 v2\n"
        "    rgba unsigned int 4 0x801\n"
        "  matrix Matrix4x4f 64 0x800\n"
        "    e00 float 4 0x800\n    e01 float 4 0x800\n    e02 float 4 0x800\n    e03 float 4 0x800\n"
        "    e10 float 4 0x800\n    e11 float 4 0x800\n    e12 float 4 0x800\n    e13 float 4 0x800\n"
        "    e20 float 4 0x800\n    e21 float 4 0x800\n    e22 float 4 0x800\n    e23 float 4 0x800\n"
        "    e30 float 4 0x800\n    e31 float 4 0x800\n    e32 float 4 0x800\n    e33 float 4 0x800\n"
        "  box AABB 24 0x800\n"
        "    m_Center Vector3f 12 0x200800\n"
        "      x float 4 0x200800\n      y float 4 0x200800\n      z float 4 0x200800\n"
        "    m_Extent Vector3f 12 0x200800\n"
        "      x float 4 0x200800\n      y float 4 0x200800\n      z float 4 0x200800\n"
        "  mask BitField 4 0x800 v2\n"
        "    m_Bits unsigned int 4 0x400801\n"
        "  area Rectf 16 0x800 v2\n"
        "    x float 4 0x800\n    y float 4 0x800\n    width float 4 0x800\n    height float 4 0x800\n"
        "  buddy PPtr<$TypeTreeScript> 8 0x800\n"
        "    m_FileID int 4 0x801\n"
        "    m_PathID int 4 0x801\n"
        "  items Item -1 0x8800\n"
        "    Array Array -1 0x8800 array\n"
        "      size int 4 0x800\n"
        "      data Generic Mono -1 0x8800\n"
        "        count int 4 0x800\n"
        "        label string -1 0x8800\n"
        "          Array Array -1 0x4801 array\n"
        "            size int 4 0x801\n"
        "            data char 1 0x801\n"
        "  point Point 8 0x800\n"
        "    x int 4 0x800\n"
        "    y int 4 0x800\n"
        "  names vector -1 0x8800\n"
        "    Array Array -1 0x8800 array\n"
        "      size int 4 0x800\n"
        "      data string -1 0x8800\n"
        "        Array Array -1 0x4801 array\n"
        "          size int 4 0x801\n"
        "          data char 1 0x801\n";
    // The whole text is compared, so a node that is added, lost or moved fails the test. The
    // instance has had no explicit constructor call, yet its lists and strings must still show
    // their full element layout.
    EXPECT_EQ(expected, TreeOf("TypeTreeScript"));
}

TEST(ScriptFieldTypeTreeTest, ScriptWithoutFieldsHasTheRootAlone)
{
    GetFixtureMonoManager();
    EXPECT_EQ("Base MonoBehaviour 0 0x0\n", TreeOf("EmptyScript"));
    // With a null instance the root stays empty as well, although TypeTreeScript has fields: the
    // pass adds nothing without an object.
    EXPECT_EQ("Base MonoBehaviour 0 0x0\n", TreeOf(nullptr, GetScriptFieldFixture("TypeTreeScript")));
}

TEST(ScriptFieldTypeTreeTest, ListOfNestedClassHasTheSameNodesWhetherNullEmptyOrFull)
{
    ScriptingClassPtr klass = GetScriptFieldFixture("TypeTreeScript");
    ScriptingObjectPtr withNull = NewScriptingObject(klass);
    ScriptingObjectPtr constructed = NewScriptingObject(klass);
    // This call is the only difference between the two objects. The layout has to depend on the
    // class alone, or two objects of one script would describe their data differently.
    RunDefaultConstructor(constructed);
    EXPECT_EQ(TreeOf(withNull, klass), TreeOf(constructed, klass));
}

// These checks look for fragments, so other fields of the fixtures may change freely, but the
// lines inside one fragment must follow each other without a gap.
TEST(ScriptFieldTypeTreeTest, EngineTypesOfCommonFieldsHaveTheirNativeLayouts)
{
    GetFixtureMonoManager();
    // Nested classes, their bases first; a script class's reference names that class.
    const std::string nesting = TreeOf("NestingScript");
    // baseValue standing ahead of name is what shows that the base class's fields come first. The
    // fragment ends at the string node, whose children the whole-tree test already covers.
    EXPECT_NE(std::string::npos, nesting.find("  item DerivedItem -1 0x8800\n"
                                              "    baseValue int 4 0x800\n"
                                              "    name string -1 0x8800\n"));
    // One element is two ints, 8 bytes, and still the list is -1. Nothing below it has 0x4000, so
    // its flags stay at 0x800, unlike the 0x8800 on the items list of TypeTreeScript.
    EXPECT_NE(std::string::npos, nesting.find("  points Point -1 0x800\n"
                                              "    Array Array -1 0x800 array\n"
                                              "      size int 4 0x800\n"
                                              "      data Generic Mono 8 0x800\n"
                                              "        x int 4 0x800\n"
                                              "        y int 4 0x800\n"));
    const std::string references = TreeOf("ReferenceScript");
    // The dollar sign precedes the name of a script class; a reference to a native type, such as
    // PPtr<Texture2D> in the style layout, is written without it.
    EXPECT_NE(std::string::npos, references.find("  other PPtr<$ReferenceScript> 8 0x800\n"));
    EXPECT_NE(std::string::npos, references.find("  anyBehaviour PPtr<$MonoBehaviour> 8 0x800\n"));
    // A list of references is called vector, not after its element class as a list of nested
    // objects is. The 8 bytes are the file and path ids, 4 each.
    EXPECT_NE(std::string::npos, references.find("  others vector -1 0x800\n"
                                                 "    Array Array -1 0x800 array\n"
                                                 "      size int 4 0x800\n"
                                                 "      data PPtr<$ReferenceScript> 8 0x800\n"));
}

}

namespace {

// The tree is long, so it is checked in pieces. Several pieces begin with the last node of one
// group and end with the first of the next, which pins the order of the groups without listing
// every node.
TEST(ScriptFieldTypeTreeTest, NativeBackedClassesHaveTheirNativeLayouts)
{
    GetFixtureMonoManager();
    const std::string tree = TreeOf("NativeBackedScript");
    // A Keyframe is four floats, 16 bytes. The two infinity modes come after the key array, and
    // the whole tree is printed if this first fragment is not found.
    EXPECT_NE(std::string::npos, tree.find("  curve AnimationCurve -1 0x800 v2\n"
                                           "    m_Curve vector -1 0x801\n"
                                           "      Array Array -1 0x801 array\n"
                                           "        size int 4 0x801\n"
                                           "        data Keyframe 16 0x801\n"
                                           "          time float 4 0x801\n"
                                           "          value float 4 0x801\n"
                                           "          inSlope float 4 0x801\n"
                                           "          outSlope float 4 0x801\n"
                                           "    m_PreInfinity int 4 0x801\n"
                                           "    m_PostInfinity int 4 0x801\n"))
        << tree;
    // The 66 bytes are 8 packed colours of 4, 8 colour times and 8 alpha times of 2 each, and two
    // counts of 1: 32 + 16 + 16 + 2.
    EXPECT_NE(std::string::npos, tree.find("  gradient GradientNEW 66 0x8800\n"
                                           "    key0 ColorRGBA 4 0x801 v2\n"
                                           "      rgba unsigned int 4 0x801\n"
                                           "    key1 ColorRGBA 4 0x801 v2\n"));
    // Ties the last packed colour to the first colour time, so no other node can stand between
    // them.
    EXPECT_NE(std::string::npos, tree.find("      rgba unsigned int 4 0x801\n"
                                           "    ctime0 UInt16 2 0x801\n"));
    EXPECT_NE(std::string::npos, tree.find("    ctime7 UInt16 2 0x801\n"
                                           "    atime0 UInt16 2 0x801\n"));
    // Runs from the last alpha time over the end of the gradient into the next two fields, so the
    // counts must close the gradient. A style state is a reference of 8 and a colour of 16,
    // together 24.
    EXPECT_NE(std::string::npos, tree.find("    atime7 UInt16 2 0x801\n"
                                           "    m_NumColorKeys UInt8 1 0x801\n"
                                           "    m_NumAlphaKeys UInt8 1 0x4801\n"
                                           "  offsets RectOffset 16 0x800\n"
                                           "    m_Left int 4 0x800\n"
                                           "    m_Right int 4 0x800\n"
                                           "    m_Top int 4 0x800\n"
                                           "    m_Bottom int 4 0x800\n"
                                           "  style GUIStyle -1 0x8800\n"
                                           "    m_Name string -1 0xc800\n"
                                           "      Array Array -1 0x4801 array\n"
                                           "        size int 4 0x801\n"
                                           "        data char 1 0x801\n"
                                           "    m_Normal GUIStyleState 24 0x800\n"
                                           "      m_Background PPtr<Texture2D> 8 0x800\n"
                                           "        m_FileID int 4 0x801\n"
                                           "        m_PathID int 4 0x801\n"
                                           "      m_TextColor ColorRGBA 16 0x200800\n"
                                           "        r float 4 0x200801\n"));
    EXPECT_NE(std::string::npos, tree.find("    m_OnFocused GUIStyleState 24 0x800\n"));
    // Reaches from the overflow to the field after the style, which fixes m_StretchHeight as the
    // style's last node. Where two bools stand together, only the second carries 0x4000.
    EXPECT_NE(std::string::npos, tree.find("    m_Overflow RectOffset 16 0x800\n"
                                           "      m_Left int 4 0x800\n"
                                           "      m_Right int 4 0x800\n"
                                           "      m_Top int 4 0x800\n"
                                           "      m_Bottom int 4 0x800\n"
                                           "    m_Font PPtr<Font> 8 0x800\n"
                                           "      m_FileID int 4 0x801\n"
                                           "      m_PathID int 4 0x801\n"
                                           "    m_FontSize int 4 0x800\n"
                                           "    m_FontStyle int 4 0x800\n"
                                           "    m_Alignment int 4 0x800\n"
                                           "    m_WordWrap bool 1 0x800\n"
                                           "    m_RichText bool 1 0x4800\n"
                                           "    m_TextClipping int 4 0x800\n"
                                           "    m_ImagePosition int 4 0x800\n"
                                           "    m_ContentOffset Vector2f 8 0x200800\n"
                                           "      x float 4 0x200800\n"
                                           "      y float 4 0x200800\n"
                                           "    m_FixedWidth float 4 0x800\n"
                                           "    m_FixedHeight float 4 0x800\n"
                                           "    m_StretchWidth bool 1 0x800\n"
                                           "    m_StretchHeight bool 1 0x4800\n"
                                           "  styles vector -1 0x8800\n"
                                           "    Array Array -1 0x8800 array\n"
                                           "      size int 4 0x800\n"
                                           "      data GUIStyle -1 0x8800\n"));
}

}
