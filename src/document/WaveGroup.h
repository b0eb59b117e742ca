// The document's group: the library's signal group plus the 2048-row table
// the editor shows. Each row is a chain of painters: the head in the slot,
// linked through CWaveSignal::GetNext. An overlay added to a row becomes its
// head, so the base signal is the end of the chain.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/UpdateHint.h"
#include "document/WaveDelaysContainer.h"
#include "document/WaveLabels.h"
#include "document/WaveUndoRecorder.h"
#include "nsim/core/Group.h"
#include "platform/gfx/Geometry.h"

class CDC;
class CWaveSignal;
namespace NWave {
struct SWaveOptions;
}
class CWaveDoc;
class IWaveViewLink;
class IWaveAccessor;

namespace NSim {
class CSignal;
class SdsSignalSet;
class CQvLineBuffer;
} // namespace NSim

class CWaveGroup : public NSim::CSdsGroup
{
  public:
    static constexpr int kRowCount = 2048;
    using RowTable = std::array<CWaveSignal*, kRowCount>;
    using Time = std::int32_t;

    // Kind flags for making a signal in a row.
    enum : int
    {
        KindEditable = 1,
        KindOverlay = 4,
        KindExpression = 8,
        KindEnumerated = 16,
        KindSignalSet = 32,
        KindDataBaseKind1 = 64,
    };

    explicit CWaveGroup(IWaveAccessor* accessor);
    ~CWaveGroup() override;

    CWaveGroup(const CWaveGroup&) = delete;
    CWaveGroup& operator=(const CWaveGroup&) = delete;

    IWaveAccessor* accessor() const { return m_accessor; }
    // The handle under which the document registered this group.
    int handle() const { return GetHandle(); }
    void setHandle(int h) { SetHandle(h); }

    // --- changing the rows -------------------------------------------------
    int addPainterToRow(CWaveSignal* painter, int row, const std::string& dataName);
    // With joinSet the signal is its member before it is laid out, so it
    // stays where it was put inside the set's block.
    CWaveSignal* createSignalInRow(const std::string& name, int row, int kindFlags,
                                   const std::string& dataName, NSim::SdsSignalSet* joinSet = nullptr);
    // joinSet: the set the new one joins, at place joinAt (-1: the end),
    // before it is laid out, so that it lands inside that set's block.
    CWaveSignal* createSignalSet(const std::string& name, const std::string& memberList, int row,
                                 NSim::SdsSignalSet* joinSet = nullptr, int joinAt = -1);
    int removeFromRow(int row, CWaveSignal* painter = nullptr);
    int removeSignal(NSim::CSignal* signal);
    // Takes a painter out of its row and the library group without deleting
    // it (the undo history keeps it to put it back).
    int detachPainter(CWaveSignal* painter);
    int deleteSelectedSignals();
    void clearAll();
    int moveSelectedToRow(int row);
    int shiftRows(int fromRow, int delta);
    int closeGapAt(int row);
    void restoreTable(const RowTable& copy);
    const RowTable& rowTable() const { return m_rows; }
    int refreshRows();
    void resetSlants();
    int findFreeRow() const;
    // While counting, a full row table refuses a signal without a message
    // box per signal; endCountingRefusals gives how many were refused, so
    // one message can say it for a whole list.
    void beginCountingRefusals() { m_fullRefusals = 0; }
    int countedRefusals() const { return m_fullRefusals < 0 ? 0 : m_fullRefusals; }
    int endCountingRefusals()
    {
        const int n = m_fullRefusals < 0 ? 0 : m_fullRefusals;
        m_fullRefusals = -1;
        return n;
    }

    // --- iterating and looking up -----------------------------------------
    void beginRows(int first, int last);
    int beginClientRows(bool includeOverlays);
    CWaveSignal* nextPainter();
    CWaveSignal* rowHead(int index) const;
    CWaveSignal* firstRowHead() const;
    CWaveSignal* lastRowHead() const;
    int occupiedRange(int& first, int& last) const;
    CWaveSignal* nextSelectedRow(int& index) const;
    void selectedRowIndices(std::vector<std::uint16_t>& out) const;
    CWaveSignal* painterOfSignal(const NSim::CSignal* signal) const;
    CWaveSignal* findRowByName(const std::string& name, bool fromView);
    // The head of another row whose document (not result) signal has this
    // name, ignoring case; null when the name is free for self to take.
    CWaveSignal* documentSignalNamed(const std::string& name, const CWaveSignal* self) const;
    int rowAtY(int y) const;
    CWaveSignal* painterAtY(int y, bool useBand) const;
    CWaveSignal* nameAt(int x, int y) const;
    NSim::SdsSignalSet* parentSetAt(int row, bool skipSelected) const;
    Time findEventTime(int code);
    std::string longestName();
    int longestValueLength();
    std::string makeUniqueName(const std::string& name, bool forceNumber);
    void rowBoundaryLines(int x0, int x1, NSim::CQvLineBuffer& buffer);

    int lastUsedRow() const { return m_lastUsedRow; }
    int firstClientRow() const { return m_firstClientRow; }
    int lastClientRow() const { return m_lastClientRow; }
    // Painters of one row in chain order (head first).
    std::vector<CWaveSignal*> rowChain(int row) const;

    // --- selection and bulk settings --------------------------------------
    void deselectAll(CDC* dc = nullptr);
    void selectAll(CDC* dc = nullptr);
    void selectRange(int a, int b, CDC* dc = nullptr);
    void selectRows(const std::vector<std::uint16_t>& indices);
    void syncSelection();
    void setRadixOfSelected(int radix);
    void setMnemonicStateOfSelected(int state);
    void setGenEventModeAll(int mode);
    void reloadSimulationData(const std::vector<std::string>& names);

    // --- the document's persistent annotation objects ----------------------
    CWavevDelaysContainer& delays() { return m_delays; }
    CWaveLabelsContainer& annotations() { return m_annotations; }
    // The undo history. Does nothing until an undo history is installed.
    IWaveUndoRecorder& undo() { return *m_undo; }
    // Takes ownership; null puts the do-nothing recorder back.
    void setUndoRecorder(IWaveUndoRecorder* recorder);

    // --- callbacks of the TOC reader (also called by the editor) ----------
    // Makes the signal and its painter in row (createSignalInRow).
    NSim::CSignal* AddSignalInRow(const std::string& name, int kindFlags, int row,
                                  const std::string& dataName) override;
    int AddEdgeAnnotation(const std::string& text, Time edgeTime, NSim::CSignal* signal, Time timeOffset,
                          long yOffset, long width, long height) override;
    int AddTextAnnotation(const std::string& text, Time time, long y, long width, long height) override;
    int AddDelay(Time startTime, NSim::CSignal* first, Time endTime, NSim::CSignal* second, long number,
                 const std::string& comment) override;
    int AddMarker(Time time, const std::string& kind, const std::string& label) override;
    // Annotations and delay arrows keep times in the document's resolution too.
    bool HoldsOwnTimes() const override;

  private:
    int m_fullRefusals = -1; // counting when >= 0
    void deletePainter(CWaveSignal* painter, int row);
    void markModified();
    void broadcast(NWave::EUpdateHint hint);
    int waveSpacing() const;
    int waveHeight() const;
    NWave::SWaveOptions* options() const;
    CRect labelRect(const CWaveSignal* p) const;
    CWaveDoc* document() const;
    IWaveViewLink* viewLink() const;

    IWaveAccessor* m_accessor;
    RowTable m_rows{};
    int m_firstClientRow = 0;
    int m_lastClientRow = kRowCount;
    int m_lastUsedRow = 0;

    // iteration state
    int m_iterRow = 0;
    int m_iterEnd = -1;
    bool m_iterOverlays = true;
    std::vector<CWaveSignal*> m_iterChain;
    std::size_t m_iterPos = 0;

    CWavevDelaysContainer m_delays;
    CWaveLabelsContainer m_annotations;
    IWaveUndoRecorder* m_undo;
};
