// The wave document of one editor instance: owns the group, stands for one
// TOC file on disk, connects result files and keeps the host's document
// informed (title, path, modified flag, view updates).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/UpdateHint.h"

class CDocument;
class CObject;
class CView;
class CWaveGroup;
class CWaveSignal;
class IWaveAccessor;
class IWaveGeneratorEditor;
namespace NSim {
class CStimGen;
class SdsSignalSet;
} // namespace NSim
class IWaveViewLink;

class CWaveDoc
{
  public:
    // View update hints, by the names the document's callers use.
    using Hint = NWave::EUpdateHint;
    static constexpr Hint HintRedrawAll = Hint::RedrawAll;
    static constexpr Hint HintRedrawAllFit = Hint::RedrawAllFit;
    static constexpr Hint HintBrowserClosed = Hint::BrowserClosed;
    static constexpr Hint HintTocLoaded = Hint::TocLoaded;
    static constexpr Hint HintDropSelection = Hint::DropSelection;
    static constexpr Hint HintAnnotations = Hint::Annotations;
    static constexpr Hint HintExpressions = Hint::Expressions;
    static constexpr Hint HintNone = Hint::None;

    explicit CWaveDoc(IWaveAccessor* accessor);
    virtual ~CWaveDoc();

    CWaveDoc(const CWaveDoc&) = delete;
    CWaveDoc& operator=(const CWaveDoc&) = delete;

    virtual void onHook(void*) {}
    virtual int open(const std::string& path);
    virtual int openOrCreate(const std::string& path);
    virtual void closeData();
    virtual void setTitle(const std::string& text);

    CWaveGroup* group() const { return m_group; }
    IWaveAccessor* accessor() const { return m_accessor; }
    void setHostDocument(CDocument* doc);
    CDocument* hostDocument() const { return m_hostDocument; }
    // The waveform window's link (null until the window is set up).
    IWaveViewLink* viewLink() const { return m_viewLink; }
    void setViewLink(IWaveViewLink* link) { m_viewLink = link; }

    int newDocument();
    int saveDocument(const std::string& path);
    void save();
    void saveAs();
    int writeToc(const std::string& path);
    int openToc(const std::string& path);
    int readToc(const std::string& path);

    int connectDataFile(const std::string& path, int fileType, int colour);
    int connectDataFiles(const std::vector<std::string>& paths);
    void closeDataFile();
    // 1 when a file was chosen and connected.
    int openDataFile();
    void loadCompanionList(const std::string& dataPath);
    void writeCompanionList();
    // The companion list's name for a document or result file path.
    static std::string companionListName(const std::string& path);
    // "Unable to open file to write:" with the path and the system's reason.
    static std::string writeFailureText(const std::string& path, const std::string& reason);

    // The editor's records appended to a TOC file after the library's body.
    void writeTocRecords(std::FILE* file);

    // Signal list file (reader errors come back as text).
    int writeSignalList(const std::string& path, int firstRow, int lastRow);
    int readSignalList(const std::string& path, int startRow, int* count, std::string* error, bool countOnly,
                       const std::vector<std::string>* dataNames);
    void openSignalList();
    void saveSignalList();

    std::string getPathName() const;
    // The composed title (see setTitle); not shown anywhere by itself.
    const std::string& title() const { return m_title; }
    void setModified(bool flag);
    void updateAllViews(CView* sender, NWave::EUpdateHint hint, CObject* object = nullptr);

    void editTimeOptions();
    // Runs the document's custom generator scripts off this thread, with
    // progress and Cancel when they take long, on one fresh budget; one
    // message names the generators that were stopped and why.
    void runDocumentScripts();
    // File > Export Testbench: asks for language, range, module and file,
    // writes the stimulus and tells where. 1 when a file was written.
    int exportTestbench();
    // Whether any stimulus signal could be exported.
    bool hasStimulus() const;

    // Commands that go to the document or through it.
    void onAddSignal();
    void onAddExpression();
    void onBrowseSignal();
    void onToolsTraceback();
    // Generator type codes 0..12.
    void onGenerator(int type);
    bool CreateGenerator(int type);
    bool EditGenerator(NSim::CStimGen* gen, int readOnly);
    bool EditGeneratorAt(CWaveSignal* painter, long time);
    // Takes ownership; the generator commands do nothing without one.
    void setGeneratorEditor(IWaveGeneratorEditor* editor);
    bool hasGeneratorEditor() const { return m_generators != nullptr; }

    // Signal creation and one signal's definition (SignalCreation.cpp).
    // Row -1: the free row. Returns the last painter made, or null.
    // With joinSet every new signal becomes its member.
    CWaveSignal* addStimulusSignals(int row, NSim::SdsSignalSet* joinSet = nullptr);
    void addExpressionSignal();
    void applySignalProperties();
    void traceBack();
    // The text of the last expression that failed to compile.
    const std::string& lastExpression() const { return m_lastExpression; }
    // Hands a file to the host's viewer (kind "none": plain text); 0 when
    // the host cannot show it.
    int showFile(const std::string& path, const std::string& kind, int flags);

  private:
    int readSignalListLines(const std::string& path, int startRow, int* count, std::string& err,
                            bool countOnly, const std::vector<std::string>* dataNames);

    CWaveGroup* m_group;
    IWaveAccessor* m_accessor;
    CDocument* m_hostDocument = nullptr;
    IWaveViewLink* m_viewLink = nullptr;
    std::string m_title;
    std::string m_lastExpression;
    IWaveGeneratorEditor* m_generators = nullptr;
};

namespace NWave {
// Starts the simulator's replay of the group's current data base (or of the
// replay file already set); 1 when there was a file to replay.
int startReplay(CWaveGroup* group);
} // namespace NWave
