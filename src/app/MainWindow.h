#pragma once

#include "shell/core/Shell.h"
#include "shell/core/ShellState.h"
#include "platform/Platform.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QComboBox;
class QPushButton;

namespace Ui {
class VADIDArod;
}

namespace uvv {

class DnsResolver;
class HelpWindow;
class DnsAddressTool;
class LayoutEngine;
class clsOpenSave;
class Page;
class PingTraceroute;
class SettingsStore;
struct PingTarget;
struct SweepServices;

// What the main window is given: the platform seams and the makers of the objects it owns.
struct AppServices {
    Platform platform;
    // Creates the DNS resolver component's query object.
    std::function<std::unique_ptr<DnsResolver>()> makeDnsResolver;
    // Shows a dialog modally and gives its result at once (tests); unset, the dialog opens modal
    // to the window and is waited for.
    std::function<int(QDialog&)> runModal;
    // Ends the event loop once the window's close has stopped every run and written the settings.
    std::function<void()> quit;
    // Ends the process when a run has not ended within its time after the close.
    std::function<void()> endProcess;
};

// The main window: tool bar, nine tool pages, shared controls and status bar. It owns the state
// the tools share and implements the shell every page is given; it keeps the pages in a list and
// asks them, and knows none of their controls.
class VADIDArod : public QMainWindow, public Shell {
    Q_OBJECT

public:
    explicit VADIDArod(AppServices services, QWidget* parent = nullptr);
    ~VADIDArod() override;

    // Shell
    void SetStatusText(const QString& text) override;
    void BeginActivity() override;
    QCoro::Task<> ActivityTick() override;
    QCoro::Task<> EndActivity() override;
    void BlinkActivity() override;
    void FinishActivity() override;
    void SelectCurrentButton() override;
    QCoro::Task<int> runModal(QDialog& dialog) override;
    ShellState& state() override { return state_; }
    Platform& platform() override { return services_.platform; }

    // Switches to a tool-bar index: a page 1..9, the About box (11) or the help file (13).
    void SelectTool(int index);
    // Rebuilds the columns of the current page's result table.
    void SetupResultColumns();
    // Shows the user guide in the help window; false when it is missing or cannot be read.
    bool OpenHelpFile();
    // Saves the report of the page in front to a file the user picks.
    QCoro::Task<> SaveToFile_Click();

    // Gives the shown window the size, position and maximised state stored at the last close,
    // kept wholly on a screen.
    void restorePlace();

    QString statusText() const;
    QPushButton* defaultButton() const { return defaultButton_; }
    // The page at a tool-bar index 1..9, or nullptr.
    Page* page(int index) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupPages();
    // What the IP scanner's parallel sweep uses of the machine.
    SweepServices scannerServices() const;
    // Shows the page in front as the checked tool-bar button.
    void checkFrontPage();
    // Tab runs through the page's inputs, its buttons, its results, the shared buttons and the
    // tool bar.
    void applyTabOrder(const Page& front);
    // The page whose tool key is `key`, or nullptr.
    Page* pageWithKey(const QString& key) const;
    QCoro::Task<> manageHosts();
    QCoro::Task<> showAbout();
    void load();
    // Enables or disables the controls a run must not start: the tool bar, Save, the host lists.
    void setShellControlsEnabled(bool enabled);
    // The close: every run is stopped and every open box closed; once the runs have ended (or
    // their time is up) the settings are written once and the event loop ends.
    void beginClose();
    QCoro::Task<> finishClose(bool runsEnded);
    void shutDown();
    // Stores the window's size, position and maximised state.
    void savePlace();
    void updateClock();
    // Swaps the two activity lights.
    void blinkLights();
    QWidget* frame(int page) const;

    std::unique_ptr<Ui::VADIDArod> ui_;
    AppServices services_;
    ShellState state_;
    std::unique_ptr<DnsResolver> dnsResolver_;
    std::unique_ptr<DnsAddressTool> dnsAddressTool_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<LayoutEngine> layout_;
    // The save dialog, created on first use and kept for the life of the window.
    std::unique_ptr<clsOpenSave> openSave_;
    // The format of the last save, offered first by the next (stored as "ReportFormat").
    int reportFilterIndex_ = 1;
    std::unique_ptr<PingTraceroute> echoEngine_;
    std::unique_ptr<PingTarget> pingTarget_;
    // The nine pages in tool-bar order; each is a child of the window.
    std::vector<Page*> pages_;
    std::array<QLabel*, 3> statusPanels_{};
    QTimer clockTimer_;
    QPushButton* defaultButton_ = nullptr;
    // The help window, made on first use; a child of the window.
    HelpWindow* help_ = nullptr;
    bool shutDown_ = false;
    bool closing_ = false;
    bool saving_ = false;
    // Why the settings could not be written at the close, told before the program ends.
    QString settingsFailure_;
    bool closed_ = false;
    // Ends the process if a run has not ended this long after the close.
    QTimer closeDeadline_;
    // The tool-bar index of the page in front.
    int frontPage_ = 1;
    // How the shared host box and its line edit take the focus where the box is in front.
    Qt::FocusPolicy hostFocusPolicy_ = Qt::StrongFocus;
    Qt::FocusPolicy hostEditFocusPolicy_ = Qt::StrongFocus;
};

// Start-up: creates, loads, shows and captions the main window.
std::unique_ptr<VADIDArod> StartApplication(AppServices services);

}  // namespace uvv
