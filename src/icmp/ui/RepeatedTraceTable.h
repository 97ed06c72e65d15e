#pragma once

#include "icmp/core/TraceStatistics.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace uvv {

// The rows of a repeated trace in TRLV: one row per step with the hop's address, host name and
// statistics, updated in place as probes come back, and under it one row more for every other
// address that answered at that step (a change of path).
class RepeatedTraceTable {
public:
    // Column captions of a repeated trace.
    static QStringList captions();
    // The step as the "Step" column writes it: at least two digits.
    static QString stepText(int step);

    explicit RepeatedTraceTable(QTreeWidget* table) : table_(table) {}

    void clear();
    // Records one probe at `step` and updates the step's rows. When its answer came from an
    // address not seen at this step before, gives that address's index (its row then waits for
    // its host name, setName()).
    std::optional<int> record(int step, const EchoReply& reply);
    // The host-name text of the `addressIndex`th address of `step`.
    void setName(int step, int addressIndex, const QString& name);

    const TraceStatistics& statistics() const { return statistics_; }

private:
    QTreeWidgetItem* stepRow(int step);
    void fillStatistics(int step);

    QTreeWidget* table_;
    TraceStatistics statistics_;
    // Each step's rows: the hop's own first, then one per further address.
    std::map<int, std::vector<QTreeWidgetItem*>> rows_;
};

}  // namespace uvv
