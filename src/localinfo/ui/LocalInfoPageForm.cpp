#include "LocalInfoPageForm.h"

#include "ui_LocalInfoPage.h"

#include <QObject>

#include <memory>

namespace uvv {

namespace {

// A child of the frame that owns the generated form object, so both go with the frame.
class LocalInfoFormHolder : public QObject {
public:
    explicit LocalInfoFormHolder(QWidget* frame)
        : QObject(frame), form_(std::make_unique<Ui::LocalInfoPage>()) {
        form_->setupUi(frame);
    }

private:
    std::unique_ptr<Ui::LocalInfoPage> form_;
};

}  // namespace

void setupLocalInfoPage(QWidget* frame) {
    if (frame == nullptr) return;
    new LocalInfoFormHolder(frame);
}

}  // namespace uvv
