#pragma once

class QWidget;

namespace uvv {

// Each function puts its page's controls onto the page frame (the frame becomes their parent and
// keeps the generated form object alive). The controls carry their names, captions, tool tips and
// layout codes; their behaviour is connected by the page controllers.
void setupWhoisPage(QWidget* frame);
void setupFingerPage(QWidget* frame);
void setupPortScannerPage(QWidget* frame);
void setupQuoteTimePage(QWidget* frame);

}  // namespace uvv
