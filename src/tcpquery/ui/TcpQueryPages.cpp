#include "TcpQueryPages.h"

#include "shell/ui/Icons.h"
#include "ui_FingerPage.h"
#include "ui_PortScannerPage.h"
#include "ui_QuoteTimePage.h"
#include "ui_WhoisPage.h"

#include <QObject>

#include <memory>

namespace uvv {

namespace {

// A child of the frame that owns the generated form object, so both go with the frame.
template <class Form>
class FormHolder : public QObject {
public:
    explicit FormHolder(QWidget* frame) : QObject(frame), form_(std::make_unique<Form>()) {
        form_->setupUi(frame);
    }

private:
    std::unique_ptr<Form> form_;
};

template <class Form>
void applyForm(QWidget* frame) {
    if (frame == nullptr) return;
    new FormHolder<Form>(frame);
}

}  // namespace

void setupWhoisPage(QWidget* frame) { applyForm<Ui::WhoisPage>(frame); }

void setupFingerPage(QWidget* frame) { applyForm<Ui::FingerPage>(frame); }

void setupPortScannerPage(QWidget* frame) { applyForm<Ui::PortScannerPage>(frame); }

void setupQuoteTimePage(QWidget* frame) {
    // The query buttons show the "go" picture from the shared resources.
    icons::ensureResources();
    applyForm<Ui::QuoteTimePage>(frame);
}

}  // namespace uvv
