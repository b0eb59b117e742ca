// The wave document of one editor instance: owns the group, stands for one
// TOC file on disk, connects result files and keeps the host's document
// informed (title, path, modified flag, view updates).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class CDocument;
class CObject;
class CView;
class CWaveGroup;
class IWaveAccessor;

class CWaveDoc
{
  public:
    // View update hints.
    enum : int
    {
        HintRedrawAll = -2,
        HintRedrawAllFit = -3,
        HintBrowserClosed = -4,
        HintTocLoaded = -5,
        HintDropSelection = -6,
        HintAnnotations = -8,
        HintExpressions = -10,
        HintNone = -12,
    };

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
    void openDataFile();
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
    void updateAllViews(CView* sender, long hint, CObject* object = nullptr);

    void editOptions();
    void editTimeOptions();

    // Commands that go to the document or through it.
    void onAddSignal();
    void onAddExpression();
    void onBrowseSignal();
    void onToolsTraceback();
    // Generator type codes 0..12.
    void onGenerator(int type);

  private:
    CWaveGroup* m_group;
    IWaveAccessor* m_accessor;
    CDocument* m_hostDocument = nullptr;
    std::string m_title;
};
