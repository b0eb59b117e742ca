// Hostile dumps: scopes nested far deeper than the call stack allows must be
// read, walked and freed without recursion.
#include "nsim/store/SdsBrowseNode.h"
#include "nsim/store/SdsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kDepth = 200000;

std::string deepDump()
{
    std::string text = "$timescale 1 ns $end\n";
    text.reserve(static_cast<std::size_t>(kDepth) * 40);
    for (int i = 0; i < kDepth; ++i)
        text += "$scope module s $end\n";
    text += "$var wire 1 ! leaf $end\n";
    for (int i = 0; i < kDepth; ++i)
        text += "$upscope $end\n";
    text += "$enddefinitions $end\n#0\n1!\n#10\n0!\n";
    return text;
}

} // namespace

TEST(DeepScopes, ReadWalkedAndFreedWithoutRecursion)
{
    auto file = std::make_unique<NSim::CSdsFile>();
    ASSERT_TRUE(file->OpenVcdText(deepDump(), "deep.vcd")) << file->GetError();
    const NSim::SdsBrowseNode* root = file->GetSignalTree();
    ASSERT_NE(root, nullptr);

    const NSim::SdsBrowseNode* n = root;
    int depth = 0;
    while (n->GetScopeCount() == 1) {
        n = n->GetScope(0);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    ASSERT_EQ(n->GetSignals().size(), 1u);
    EXPECT_EQ(n->GetFullPath().size(), static_cast<std::size_t>(kDepth) * 2);

    std::vector<std::string> signals;
    EXPECT_EQ(root->GetDisplayList(signals, "", NSim::kBrowseSignals, 10), 1u);
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].size(), static_cast<std::size_t>(kDepth) * 2 + 5);
    EXPECT_EQ(signals[0].substr(signals[0].size() - 7), "/s/leaf");

    // The scope walk stops at the maximum, however deep the tree goes.
    std::vector<std::string> scopes;
    EXPECT_EQ(root->GetDisplayList(scopes, "", NSim::kBrowseScopes | NSim::kBrowseTreeLines, 3), 3u);
    EXPECT_EQ(scopes[2], "    + /s/s");

    const_cast<NSim::SdsBrowseNode*>(root)->SetExpanded(0, 1);
    file.reset(); // the destructor must not recurse either
}
