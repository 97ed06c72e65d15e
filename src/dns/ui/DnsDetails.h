#pragma once

#include "dns/core/DnsResolver.h"

#include <QDialog>

#include "ui_DNSDetails.h"

namespace uvv {

// The read-only details of one DNS record. The texts can be selected and copied, not changed.
class DnsDetails : public QDialog {
    Q_OBJECT

public:
    explicit DnsDetails(const DnsRecord& record, QWidget* parent = nullptr);

    const Ui::DNSDetails& form() const { return ui; }

private:
    Ui::DNSDetails ui;
};

}  // namespace uvv
