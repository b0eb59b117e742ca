#pragma once
// A UI driver for tests: every dialog, message box, file dialog and popup
// menu must have been announced, in the order they come; each is answered
// as announced and recorded. Anything else is reported as a failure through
// the handler the test installs (typically gtest's ADD_FAILURE), and so are
// announcements left over when the driver is verified or destroyed.
#include "platform/ui/UiDriver.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CDialog;
class CWnd;

// Hands a running dialog to a test script: the controls are the real widgets
// and each action goes through them, so the dialog's own handlers and checks run.
class CDialogScript
{
  public:
    explicit CDialogScript(CDialog& dialog) : m_dialog(dialog) {}

    CDialog& Dialog() { return m_dialog; }
    bool IsOpen() const;

    // Moves the focus to the control (the one that had it loses it).
    void Focus(int id);
    // Focuses an edit (or editable combo box) and replaces its text as typing would.
    void SetText(int id, const std::string& text);
    std::string GetText(int id) const;
    // Focuses and clicks a button, check box or radio button.
    void Click(int id);
    // Selects an item of a list box or combo box by index, or by its exact text.
    void Select(int id, int index);
    void Select(int id, const std::string& text);
    // Drops a combo box's list down and closes it again.
    void DropDown(int id);
    // Double-clicks an item of a list box.
    void DoubleClick(int id, int index);
    // Presses Enter / Escape in the dialog.
    void PressOK();
    void PressCancel();

    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    bool IsChecked(int id) const;
    int ItemCount(int id) const;
    std::vector<std::string> Items(int id) const;

  private:
    CDialog& m_dialog;
};

class CScriptedUiDriver : public IUiDriver
{
  public:
    using FailureHandler = std::function<void(const std::string&)>;
    using DialogScript = std::function<void(CDialogScript&)>;

    struct MessageBoxRecord
    {
        std::string text;
        std::string caption;
        UINT type = 0;
        int answer = 0;
    };
    struct PopupItemRecord
    {
        UINT id = 0;
        std::string text;
        bool separator = false, enabled = true, checked = false;
        std::vector<PopupItemRecord> items;
    };
    struct PopupRecord
    {
        std::vector<PopupItemRecord> items;
        UINT flags = 0;
        int x = 0, y = 0;
        UINT chosen = 0;
    };
    struct DialogRecord
    {
        std::string caption;
        UINT templateId = 0;
        INT_PTR result = 0;
    };

    // Installs itself as the UI driver; the destructor verifies and restores the previous one.
    explicit CScriptedUiDriver(FailureHandler onFailure = {});
    ~CScriptedUiDriver() override;
    CScriptedUiDriver(const CScriptedUiDriver&) = delete;
    CScriptedUiDriver& operator=(const CScriptedUiDriver&) = delete;

    void SetFailureHandler(FailureHandler onFailure) { m_fail = std::move(onFailure); }

    // A modal dialog with this caption (or template id); the script runs after
    // OnInitDialog and must end it (PressOK/PressCancel or a button that ends it).
    void ExpectDialog(const std::string& caption, DialogScript script);
    void ExpectDialog(UINT templateId, DialogScript script);
    // A message box with exactly this text (empty: any text) and the answer to give.
    void ExpectMessageBox(const std::string& text, int answer);
    void ExpectMessageBox(int answer) { ExpectMessageBox(std::string(), answer); }
    // A file dialog answered with these paths (filter index 0: keep the offered one).
    void ExpectFileDialog(std::vector<std::string> paths, DWORD filterIndex = 0);
    void ExpectFileDialog(const std::string& path, DWORD filterIndex = 0)
    {
        ExpectFileDialog(std::vector<std::string>{path}, filterIndex);
    }
    void ExpectFileDialogCancel() { ExpectFileDialog(std::vector<std::string>{}); }
    // A popup menu answered with this command id (0: dismissed) or item text ("&" ignored).
    void ExpectPopupMenu(UINT chosenId);
    void ExpectPopupMenu(const std::string& itemText);

    // What was shown, in order.
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_boxes; }
    const std::vector<CFileDialogRequest>& FileDialogs() const { return m_files; }
    const std::vector<PopupRecord>& PopupMenus() const { return m_popups; }
    const std::vector<DialogRecord>& Dialogs() const { return m_dialogs; }

    // Announcements not used yet.
    size_t Pending() const { return m_expected.size(); }
    // Reports every announcement left and forgets them; true when none was left.
    bool Verify();

    INT_PTR RunModalDialog(CDialog& dialog) override;
    int MessageBox(const CMessageBoxRequest& request) override;
    bool FileDialog(CFileDialogRequest& request) override;
    UINT TrackPopupMenu(const CPopupMenuRequest& request) override;

  private:
    enum class Kind
    {
        Dialog,
        MessageBox,
        FileDialog,
        Popup
    };
    struct Expectation
    {
        Kind kind;
        std::string text; // caption, message text, popup item text
        UINT id = 0;      // template id, popup command id
        DialogScript script;
        int answer = 0;
        std::vector<std::string> paths;
        DWORD filterIndex = 0;
    };
    static const char* kindName(Kind k);
    std::string describe(const Expectation& e) const;
    void fail(const std::string& what);
    bool take(Kind kind, Expectation& out, const std::string& shown);

    FailureHandler m_fail;
    IUiDriver* m_previous = nullptr;
    std::deque<Expectation> m_expected;
    std::vector<MessageBoxRecord> m_boxes;
    std::vector<CFileDialogRequest> m_files;
    std::vector<PopupRecord> m_popups;
    std::vector<DialogRecord> m_dialogs;
};
