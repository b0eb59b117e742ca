/*
 * Shows a text file read-only in a window of its own. Show is the way in: it looks for an open
 * viewer with the same path and parent, makes one if there is none, loads the file through Reload
 * and brings the window to the front. The Reload button runs the same loading step.
 */
#include "wave/LogViewer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLogViewer::CLogViewer(const QString& path, QWidget* parent) : QWidget(parent, Qt::Window), m_path(path)
{
    // Closing deletes the viewer, so a pointer returned by Show must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("logViewer");
    setWindowTitle(QFileInfo(path).fileName() + " - Log File");
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_status = new QLabel(this);
    auto* reload = new QPushButton("&Reload", this);
    auto* close = new QPushButton("&Close", this);
    connect(reload, &QPushButton::clicked, this, [this]() { Reload(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(reload);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(760, 520);
}

bool CLogViewer::Reload()
{
    QFile f(m_path);
    // On failure the text already shown stays, and the reason goes to the status label.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_status->setText(QString("Can not read %1: %2").arg(m_path, f.errorString()));
        return false;
    }
    m_text->setPlainText(QString::fromUtf8(f.readAll()));
    m_status->setText(m_path);
    return true;
}

QString CLogViewer::Text() const
{
    return m_text->toPlainText();
}

CLogViewer* CLogViewer::Show(const QString& path, QWidget* owner)
{
    // Made absolute so that a relative and a full spelling find the same window; symbolic links
    // are not resolved.
    const QString canonical = QFileInfo(path).absoluteFilePath();
    // A modal dialog blocks input to windows outside it, so the viewer becomes its child to stay
    // usable.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* parent = modal ? modal : owner;
    CLogViewer* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<CLogViewer*>(w);
            v && v->Path() == canonical && v->parentWidget() == parent)
            viewer = v;
    if (!viewer)
        viewer = new CLogViewer(canonical, parent);
    if (!viewer->Reload()) {
        // A new viewer that cannot load is not visible yet and is deleted; one already on screen
        // stays open with the error in its status label. Both cases return null.
        if (!viewer->isVisible())
            delete viewer;
        return nullptr;
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}
