// The view as a picture file: PNG, or PDF and SVG drawn by the same painter
// as vectors, crisp at any zoom.
#include "document/WaveGroup.h" // before Qt headers: Qt defines "signals"
#include "host/WaveManager.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <filesystem>

#include "display/WaveWindow.h"
#include "document/WaveDoc.h"
#include "host/WaveManagerImpl.h"
#include "nsim/util/FileUtil.h"
#include "nsim/util/StringUtil.h"
#include "platform/gfx/DC.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/wnd/CmdTarget.h"

namespace NWave {

// The extension picks the output device, and one shared lambda does the drawing for all of them,
// so a change to the picture belongs in the lambda and not in a branch.
bool CWaveManager::exportPicture(const std::string& path, std::string& error)
{
    CWaveWindow* w = m_impl->getWaveWindow();
    if (!w) {
        error = "there is no waveform view to export";
        return false;
    }
    const CSize size = w->PictureSize();
    // Lower-cased so that "PDF" and "pdf" reach the same branch.
    const std::string ext = NSim::toLowerAscii(NSim::getFileExtension(path));
    const QString file = QString::fromStdString(path);
    const QString title = QStringLiteral("Pellivar Wave");
    // Needs a painter that has already begun on its device; the caller also ends it, since the
    // file is complete only after that.
    auto draw = [&](QPainter& painter) {
        CDC dc;
        dc.AttachPainter(&painter, true);
        dc.SetKeepColour(true); // a picture of the screen, not a printed page
        w->DrawPicture(&dc, size);
    };
    if (ext == "svg") {
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setSize(QSize(size.cx, size.cy));
        // With the view box equal to the size, one drawing unit is one picture pixel.
        svg.setViewBox(QRect(0, 0, size.cx, size.cy));
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) {
            error = path + ": cannot be written";
            return false;
        }
        // An SVG has no background of its own, so without this the picture would be transparent
        // where nothing is drawn.
        painter.fillRect(QRect(0, 0, size.cx, size.cy), Qt::white);
        draw(painter);
        return painter.end();
    }
    if (ext == "pdf") {
        QPdfWriter pdf(file);
        pdf.setResolution(96);
        // The page size is in points, 72 to the inch, while the picture counts 96 pixels to the
        // inch: 960 pixels make 720 points. Together with the resolution of 96 set above, painter
        // units equal picture pixels.
        pdf.setPageSize(QPageSize(QSizeF(size.cx * 72.0 / 96.0, size.cy * 72.0 / 96.0), QPageSize::Point));
        // Margins would shrink the paintable area below the picture size.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(title);
        QPainter painter;
        if (!painter.begin(&pdf)) {
            error = path + ": cannot be written";
            return false;
        }
        draw(painter);
        return painter.end();
    }
    // A path without an extension is written as PNG under the name given, which is why the save
    // below names the format explicitly.
    if (ext == "png" || ext.empty()) {
        QImage image(size.cx, size.cy, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter painter(&image);
            draw(painter);
        }
        if (!image.save(file, "PNG")) {
            error = path + ": cannot be written";
            return false;
        }
        return true;
    }
    error = path + ": unknown picture format (use .png, .pdf or .svg)";
    return false;
}

void CWaveManager::onFileExportPicture()
{
    // Offered beside the document, under its name.
    std::string initial;
    if (CWaveDoc* doc = m_impl->getDocument()) {
        // The suggestion stays empty unless the document has a name in an existing directory:
        // /data/run.x offers /data/run.png. The error code makes a failed directory check count as
        // false instead of throwing.
        const std::filesystem::path p(doc->getPathName());
        std::error_code ec;
        if (p.has_stem() && p.has_parent_path() && std::filesystem::is_directory(p.parent_path(), ec))
            initial = (p.parent_path() / p.stem()).string() + ".png";
    }
    CFileDialog dlg(FALSE, "png", initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "PNG Pictures (*.png)|*.png|PDF Documents (*.pdf)|*.pdf|SVG Drawings (*.svg)|*.svg||",
                    m_impl->getWaveWindow());
    dlg.m_ofn.lpstrTitle = "Export Picture";
    if (dlg.DoModal() != IDOK)
        return;
    std::string path = dlg.GetPathName();
    // The chosen filter gives the format when the name has no extension of its own.
    if (NSim::getFileExtension(path).empty()) {
        static const char* exts[] = {"png", "pdf", "svg"};
        // The filter index counts from 1, so the array must keep the order of the filter string
        // above: 2 gives "pdf". An index outside 1 to 3 falls back to "png".
        const DWORD i = dlg.m_ofn.nFilterIndex;
        path += std::string(".") + exts[i >= 1 && i <= 3 ? i - 1 : 0];
    }
    std::string error;
    if (!exportPicture(path, error))
        AfxMessageBox(error, MB_ICONSTOP);
}

void CWaveManager::onFileExportPictureUpdateUI(CCmdUI* ui)
{
    if (ui)
        ui->Enable(m_impl->getWaveWindow() ? TRUE : FALSE);
}

} // namespace NWave
