// The driver of picture-making runs answers everything at once and says what it answered.
#include "wave/HeadlessUiDriver.h"

#include "document/WaveTimeOptionDlg.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Raises message boxes and dialogs through their ordinary calls while a CHeadlessUiDriver exists,
// then checks both the returned answer and the lines the driver passed to its callback. The driver
// is never handed to those calls, so it must be constructed before them.
TEST(HeadlessUi, MessageBoxesTakeTheirDefaultAnswerAndAreTold)
{
    std::vector<std::string> lines;
    CHeadlessUiDriver driver([&](const std::string& l) { lines.push_back(l); });
    struct Case
    {
        UINT type;
        int answer;
    };
    // Without a default-button flag the first button answers, so MB_YESNOCANCEL gives IDYES;
    // MB_DEFBUTTON2 moves the answer to the second, IDNO or IDCANCEL here.
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, IDOK},      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},      {MB_YESNOCANCEL, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO}, {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxMessageBox("Question", c.type), c.answer) << c.type;
    ASSERT_EQ(lines.size(), std::size(cases));
    // Line breaks of the text become spaces: one line per message.
    lines.clear();
    AfxMessageBox("Unable to open file:\n\n/no/such.vcd\n", MB_ICONSTOP);
    ASSERT_EQ(lines.size(), 1u);
    // The double break became a single space and the trailing one left nothing behind.
    EXPECT_EQ(lines[0], "pellivar-wave: Pellivar Wave: Unable to open file: /no/such.vcd");
}

TEST(HeadlessUi, DialogsAndFileDialogsAreCancelled)
{
    std::vector<std::string> lines;
    CHeadlessUiDriver driver([&](const std::string& l) { lines.push_back(l); });
    CWaveTimeOptionDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CFileDialog files(TRUE, "vcd", nullptr, OFN_FILEMUSTEXIST, "Verilog Files (*.vcd)|*.vcd||", nullptr);
    EXPECT_EQ(files.DoModal(), IDCANCEL);
    EXPECT_TRUE(files.GetPathName().empty());
    // One line per dialog; being fatal, this check also guards the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("cancelled"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("cancelled"), std::string::npos) << lines[1];
}
