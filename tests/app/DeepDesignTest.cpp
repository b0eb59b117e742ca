// The design browser over scopes nested far deeper than the call stack:
// filtering, collecting a scope's signals and fetching the whole path work
// without recursion.
#include "document/WaveGroup.h" // the data library before Qt's keyword macros

#include "nsim/store/SdsFile.h"
#include "wave/DesignBrowserModel.h"

#include <gtest/gtest.h>

#include <string>

TEST(DeepDesign, FilterCollectAndFetchAPathDeeperThanTheStack)
{
    constexpr int kDepth = 200000;
    std::string text = "$timescale 1 ns $end\n";
    for (int i = 0; i < kDepth; ++i)
        text += "$scope module s $end\n";
    text += "$var wire 1 ! leaf $end\n";
    for (int i = 0; i < kDepth; ++i)
        text += "$upscope $end\n";
    text += "$enddefinitions $end\n#0\n1!\n";
    NSim::CSdsFile file;
    ASSERT_TRUE(file.OpenVcdText(text, "deep.vcd")) << file.GetError();

    {
        CDesignBrowserModel m;
        m.setFiles({&file});
        EXPECT_EQ(m.setFilter("leaf"), 1u);
        const std::vector<std::string> paths = m.signalPaths({m.index(0, 0)}, true);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].size(), static_cast<std::size_t>(kDepth) * 2 + 5);
        m.setFilter("");
        EXPECT_EQ(m.signalPaths({m.index(0, 0)}, true), paths);

        // Fetch every level down to the leaf, then let the model go.
        QModelIndex at = m.index(0, 0);
        for (int i = 0; i < kDepth; ++i) {
            if (m.canFetchMore(at))
                m.fetchMore(at);
            at = m.index(0, 0, at);
            ASSERT_TRUE(at.isValid()) << i;
        }
        m.fetchMore(at);
        EXPECT_EQ(m.rowCount(at), 1);
    }
}
