#include "dns/ui/DnsDetails.h"

#include "dns/core/RecordTexts.h"
#include "shell/core/VisibleText.h"
#include "shell/ui/DesignScale.h"

#include <QFontDatabase>

namespace uvv {

DnsDetails::DnsDetails(const DnsRecord& record, QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    ScaleDesignGeometry(this);  // the design geometry grows with the window font
    // The hex dump lines up only in a fixed-pitch font.
    ui.txtData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui.txtData->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(ui.OKButton, &QPushButton::clicked, this, &QDialog::accept);

    const int type = record.Type;
    const int cls = record.Class;
    // A server's texts show every control character they hold.
    ui.txtName->setText(ShowControls(record.Name));
    ui.txtType->setText(TypeDescription(type).isEmpty()
                            ? TypeText(type)
                            : TypeMnemonic(type) + QStringLiteral(" - ") + TypeDescription(type));
    ui.txtClass->setText(ClassMnemonic(cls) + QStringLiteral(" - ") + ClassDescription(cls));
    ui.txtTTL->setText(QString::number(record.TTL) + QStringLiteral("s (") + TtlText(record.TTL) +
                       QStringLiteral(")"));
    // Lines of the data text are joined by CR LF; the box wants plain line feeds. The
    // presentation format has one field per line here.
    QString data = RecordDetailText(record);
    data.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui.txtData->setPlainText(ShowControls(data, u"\n"));
    for (QLineEdit* box : {ui.txtName, ui.txtType, ui.txtClass, ui.txtTTL}) box->setCursorPosition(0);
}

}  // namespace uvv
