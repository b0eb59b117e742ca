#pragma once
// A read-only window showing a text file the editor names (the comparison
// log), with Reload to read it again after another run.
#include <QWidget>

class QLabel;
class QPlainTextEdit;

class CLogViewer : public QWidget
{
    Q_OBJECT
  public:
    explicit CLogViewer(const QString& path, QWidget* parent = nullptr);

    const QString& Path() const { return m_path; }
    // Reads the file again; false (with the reason shown) when it cannot.
    bool Reload();
    QString Text() const;

    // Shows path in a viewer: the one already showing it, else a new one.
    // While a modal dialog runs, the viewer opens over it so that it can be
    // used at once. Null when the file cannot be read.
    static CLogViewer* Show(const QString& path, QWidget* owner);

  private:
    QString m_path;
    QLabel* m_status;
    QPlainTextEdit* m_text;
};
