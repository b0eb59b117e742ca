// Owner of one modal dialog of class T, made with the instance's accessor and
// a parent window (the waveform window unless the caller gives another).
#pragma once

class CWnd;
class IWaveAccessor;

namespace NWave {

template <class T> class CDialogWrapper
{
  public:
    CDialogWrapper(IWaveAccessor* accessor, CWnd* parent) : m_dialog(new T(accessor, parent)) {}
    ~CDialogWrapper() { delete m_dialog; }
    CDialogWrapper(const CDialogWrapper&) = delete;
    CDialogWrapper& operator=(const CDialogWrapper&) = delete;

    T* operator->() const { return m_dialog; }
    T& operator*() const { return *m_dialog; }
    T* get() const { return m_dialog; }

  private:
    T* m_dialog;
};

} // namespace NWave
