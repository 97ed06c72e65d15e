#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

#include <qcoro/qcorotask.h>

namespace uvv {

class FileDialogs;

// How a dialog call ended: 0 when it showed (chosen or cancelled), else an error number with its
// source and description.
struct OpenSaveError {
    int number = 0;
    QString source;
    QString description;
    explicit operator bool() const { return number != 0; }
};

// The error raised by a cancelled dialog when CancelError is set.
inline constexpr int kCancelErrorNumber = 32755;

// The save and open file dialogs behind a set of properties: the caller sets them, shows a dialog
// and reads the chosen file back from the same properties.
class clsOpenSave {
public:
    // `dialogs` shows the dialogs; without it every dialog reads as cancelled.
    explicit clsOpenSave(FileDialogs* dialogs);

    std::int16_t FileExt() const { return fileExt_; }
    void SetFileExt(std::int16_t value) { fileExt_ = value; }
    std::int32_t hWnd() const { return hWnd_; }
    void SethWnd(std::int32_t value) { hWnd_ = value; }

    // Show the save or open dialog. Cancelled: the properties stay as they were and, with
    // CancelError set, error 32755 is given. Chosen: FileName, FileTitle, FileExt and FilterIndex
    // describe the choice. A FileName longer than MaxFileSize fails before any dialog is shown.
    // The dialog is waited for without an event loop of its own.
    QCoro::Task<OpenSaveError> ShowSave() { return show(true); }
    QCoro::Task<OpenSaveError> ShowOpen() { return show(false); }

    std::int16_t MaxFileSize() const { return maxFileSize_; }
    void SetMaxFileSize(std::int16_t value) { maxFileSize_ = value; }
    QString InitDir() const { return initDir_; }
    void SetInitDir(const QString& value) { initDir_ = value; }
    // The dialog option bits; 2 asks before an existing file is overwritten.
    std::int32_t flags() const { return flags_; }
    void Setflags(std::int32_t value) { flags_ = value; }
    // Description and pattern pairs separated by "|"; kept with a zero character for each "|" and
    // ending in two zero characters.
    QString Filter() const;
    void SetFilter(const QString& value);
    std::int16_t FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(std::int16_t value) { filterIndex_ = value; }
    QString FileTitle() const { return fileTitle_; }
    void SetFileTitle(const QString& value) { fileTitle_ = value; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& value) { fileName_ = value; }
    QString DialogTitle() const { return dialogTitle_; }
    void SetDialogTitle(const QString& value) { dialogTitle_ = value; }
    QString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& value) { defaultExt_ = value; }
    bool CancelError() const { return cancelError_; }
    void SetCancelError(bool value) { cancelError_ = value; }

    // The filter as stored, zero characters included.
    const QString& storedFilter() const { return filter_; }
    // The stored filter as the dialog's entries: "Text Files (*.txt)" for each pair.
    QStringList dialogFilters() const;

private:
    QCoro::Task<OpenSaveError> show(bool save);

    FileDialogs* dialogs_;
    std::int16_t fileExt_ = 0;
    std::int32_t hWnd_ = 0;
    std::int16_t maxFileSize_ = 260;
    QString initDir_ = QStringLiteral("/");
    std::int32_t flags_ = 0;
    QString filter_;
    std::int16_t filterIndex_ = 1;
    QString fileTitle_;
    QString fileName_;
    QString dialogTitle_;
    QString defaultExt_;
    bool cancelError_ = false;
};

}  // namespace uvv
