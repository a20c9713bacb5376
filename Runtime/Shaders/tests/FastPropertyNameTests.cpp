// A property name is stored as its string and read back as this run's ID of that string; the IDs
// and keyword indices given out outlast the shader system's clean-up.
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Transfer/TypeTree.h"

#include <gtest/gtest.h>

namespace {
// Writes a name, forgets all names, then reads it back, so the result can come only from the
// stored string and not from a stored number.
TEST(FastPropertyNameTest, TransfersAsItsNameAndReadsThisRunsID)
{
    FastPropertyName written("_Shininess");
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(kTransferNoFlags);
    writer.SetCacheWriter(sink);
    writer.Transfer(written, "first");
    writer.GetCachedWriter().FinishWriting();
    // "_Shininess" has 10 characters, padded to 12, and the length word adds 4, which makes 16
    // bytes.
    EXPECT_EQ(4u + 12u, bytes.size()) << "a length word and the name padded to 4";

    CleanupShaderPropertyNames();
    // Takes an ID between the clean-up and the read. The name read back is then interned right
    // after it, hence other + 1 below.
    const ShaderPropertyID other = GetShaderPropertyID("_SomethingElse");
    FastPropertyName read;
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    reader.Transfer(read, "first");
    reader.GetCachedReader().End();
    EXPECT_STREQ("_Shininess", read.GetName());
    EXPECT_EQ(other + 1, read.index) << "the name is interned anew in this run";
}

// The open "Base" node is the root of the tree, so the transferred name appears as its single
// child, which in turn holds the string.
TEST(FastPropertyNameTest, TypeTreeHoldsOneStringNode)
{
    FastPropertyName name("_MainTex");
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginNode("Base", "Test", nullptr, 0);
    transfer.Transfer(name, "first");
    transfer.EndNode();
    ASSERT_EQ(1u, tree.children.size());
    const TypeTree& node = *tree.children.front();
    EXPECT_EQ("first", node.name);
    EXPECT_EQ("FastPropertyName", node.type);
    ASSERT_EQ(1u, node.children.size());
    EXPECT_EQ("name", node.children.front()->name);
    EXPECT_EQ("string", node.children.front()->type);
}

// A default-made name is invalid yet still has printable text. Built-in names are told apart by
// kind, and "_Color" shows that an ordinary property is none of them.
TEST(FastPropertyNameTest, KindsOfIDs)
{
    EXPECT_FALSE(FastPropertyName().IsValid());
    EXPECT_STREQ("<noninit>", FastPropertyName().GetName());
    EXPECT_TRUE(FastPropertyName("_Time").IsBuiltinVector());
    EXPECT_TRUE(FastPropertyName("_World2Shadow").IsBuiltinMatrix());
    EXPECT_TRUE(FastPropertyName("white").IsBuiltinTexture());
    EXPECT_EQ(kShaderTexWhite, FastPropertyName("white").BuiltinIndex());
    EXPECT_FALSE(FastPropertyName("_Color").IsBuiltin());
}

// Render loops keep property names and keyword indices in function statics made once per process;
// a clean-up (each scene's class clean-up) must not let them name something else afterwards.
TEST(FastPropertyNameTest, TheShaderSystemsCleanUpKeepsTheIDsGivenOutAndSwitchesKeywordsOff)
{
    InitQuelmarGlobals();
    const FastPropertyName kept("_KeptAcrossCleanUp");
    const int keyword = GetShaderKeywordIndex("KEPT_ACROSS_CLEAN_UP");
    // Switched on before the clean-up, so that the empty keyword set checked at the end proves the
    // clean-up cleared it.
    ActiveShaderKeywords().Enable(keyword);
    CleanupQuelmarGlobals();
    InitQuelmarGlobals();

    // A new name and a new keyword are asked for first. If numbering started over after the
    // clean-up, they would receive the kept numbers and the two inequality checks would fail.
    const FastPropertyName later("_FirstAfterCleanUp");
    const int laterKeyword = GetShaderKeywordIndex("FIRST_AFTER_CLEAN_UP");
    EXPECT_NE(later.index, kept.index);
    EXPECT_STREQ("_KeptAcrossCleanUp", kept.GetName());
    // Asking for the old name again must find the old entry rather than make a second one.
    EXPECT_EQ(kept.index, FastPropertyName("_KeptAcrossCleanUp").index);
    EXPECT_NE(laterKeyword, keyword);
    EXPECT_EQ(keyword, GetShaderKeywordIndex("KEPT_ACROSS_CLEAN_UP"));
    EXPECT_TRUE(ActiveShaderKeywords().IsEmpty()) << "no keyword stays on into the next scene";
    CleanupQuelmarGlobals();
}
}  // namespace
