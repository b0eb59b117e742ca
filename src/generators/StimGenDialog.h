// Common ground of the generator dialogs: every parameter is a text member,
// number fields are filtered on every change, messages carry the feature's
// caption, and the generator's member list is carried through unchanged.
#pragma once

#include <string>

#include "platform/ui/Dialog.h"

class CWaveGroup;
class IWaveAccessor;

class CStimGenDialog : public CDialog
{
  public:
    static constexpr const char* kCaption = "Stimulus Generation";

    CStimGenDialog(UINT templateId, IWaveAccessor* accessor, CWnd* parent);

    std::string generatorLabel;
    std::string signalName;
    // The member list of the generator's signal, passed to temporary generators.
    std::string signalNameList;

    // A time, count or offset text as a number.
    static long DecValue(const std::string& text) { return Dec(text); }

  protected:
    // Shows the members, quietly.
    BOOL OnInitDialog() override;
    // Members to controls without the change handlers reacting to it.
    void Show();
    // Controls to members.
    void Read() { UpdateData(TRUE); }
    // True while the dialog itself writes its controls.
    bool Quiet() const { return m_quiet; }

    // The typing filter: keeps what the radix allows and the caret where
    // the user had it (one back when a character was dropped).
    void Filter(int id, std::string& member, const std::string& radix, int isSigned);
    // Filters field id on each change in the radix *radix, then runs after
    // (may be empty). useOption: signed as the editor option says, else signed.
    void FilterOnChange(int id, std::string& member, const std::string* radix = &kDec, bool useOption = false,
                        Handler after = Handler());
    static const std::string kDec;

    int ErrorBox(const std::string& text) { return MessageBox(text, kCaption, MB_OK | MB_ICONERROR); }
    int InfoBox(const std::string& text) { return MessageBox(text, kCaption, MB_OK | MB_ICONINFORMATION); }

    // "Decimal Number Display" is "Signed".
    bool SignedOption() const;
    CWaveGroup* Group() const;
    IWaveAccessor* Accessor() const { return m_accessor; }
    static long GlobalCycleTime();
    static long Dec(const std::string& text);

    // Shows the count line with count.
    void ShowCount(int staticId, unsigned long count);
    void ShowControl(int id, bool show);

  private:
    IWaveAccessor* m_accessor;
    bool m_quiet = false;
};
