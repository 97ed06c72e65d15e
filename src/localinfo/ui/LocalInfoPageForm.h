#pragma once

class QWidget;

namespace uvv {

// Puts the localhost information page's controls (LILV, LIRefresh, NetBiosButton) onto the page
// frame; the frame keeps the generated form object alive. Behaviour is connected by the page
// controller.
void setupLocalInfoPage(QWidget* frame);

}  // namespace uvv
