#include "icmp/ui/RepeatedTraceTable.h"

#include "icmp/ui/EchoRowIcon.h"
#include "platform/Addresses.h"

#include <QTreeWidget>

namespace uvv {

namespace {

constexpr int kStepColumn = 0;
constexpr int kAddressColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kFirstStatisticsColumn = 3;

}  // namespace

QStringList RepeatedTraceTable::captions() {
    return QStringList{QStringLiteral("Step"), QStringLiteral("IP Address"),
                       QStringLiteral("Hostname")} +
           TraceStatistics::columnCaptions();
}

QString RepeatedTraceTable::stepText(int step) {
    return QStringLiteral("%1").arg(step, 2, 10, QChar(u'0'));
}

void RepeatedTraceTable::clear() {
    table_->clear();
    statistics_.clear();
    rows_.clear();
}

// The step's own row, made the first time the step is probed: a hop that has not answered yet
// reads "*" and "Request Timed Out". Steps come in order, so a new step goes at the end.
QTreeWidgetItem* RepeatedTraceTable::stepRow(int step) {
    std::vector<QTreeWidgetItem*>& rows = rows_[step];
    if (rows.empty()) {
        auto* item = new QTreeWidgetItem(table_);
        item->setText(kStepColumn, stepText(step));
        item->setText(kAddressColumn, QStringLiteral("*"));
        item->setText(kNameColumn, QStringLiteral("Request Timed Out"));
        rows.push_back(item);
    }
    return rows.front();
}

std::optional<int> RepeatedTraceTable::record(int step, const EchoReply& reply) {
    QTreeWidgetItem* own = stepRow(step);
    const std::optional<TraceStatistics::Placement> placement = statistics_.add(step, reply);
    fillStatistics(step);
    if (!placement || !placement->newAddress) return std::nullopt;
    const QString address = AddressText(reply.Address);
    if (placement->addressIndex == 0) {
        own->setText(kAddressColumn, address);
        own->setText(kNameColumn, QString());
        return 0;
    }
    // Another address at this step: the path changed. Its row goes under the step's others.
    std::vector<QTreeWidgetItem*>& rows = rows_[step];
    const int below = table_->indexOfTopLevelItem(rows.back()) + 1;
    auto* item = new QTreeWidgetItem();
    item->setText(kStepColumn, stepText(step));
    item->setText(kAddressColumn, address);
    table_->insertTopLevelItem(below, item);
    rows.push_back(item);
    return placement->addressIndex;
}

void RepeatedTraceTable::setName(int step, int addressIndex, const QString& name) {
    const auto it = rows_.find(step);
    if (it == rows_.end() || addressIndex < 0 ||
        addressIndex >= static_cast<int>(it->second.size()))
        return;
    it->second[static_cast<std::size_t>(addressIndex)]->setText(kNameColumn, name);
}

void RepeatedTraceTable::fillStatistics(int step) {
    const TraceHop* hop = statistics_.hop(step);
    QTreeWidgetItem* own = rows_[step].front();
    if (hop == nullptr) return;
    const QStringList texts = hop->columnTexts();
    for (int i = 0; i < texts.size(); ++i) own->setText(kFirstStatisticsColumn + i, texts[i]);
    own->setIcon(0, EchoRowIcon(hop->last));
    table_->scrollToItem(own);
}

}  // namespace uvv
