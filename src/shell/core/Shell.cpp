#include "shell/core/Shell.h"

#include "platform/Platform.h"

namespace uvv {

void Shell::RequestStop() {
    state().StopRequested = true;
    stopSignal().raise();
}

QCoro::Task<> Shell::PauseUnlessStopped(double seconds) {
    co_await PauseSeconds(seconds, &stopSignal(), EndsOn::Stop);
}

QCoro::Task<> Shell::tell(QString text, MessageIcon icon, QString caption) {
    Prompts* prompts = platform().prompts;
    if (prompts == nullptr || closing()) co_return;
    co_await prompts->message(std::move(text), icon, std::move(caption));
}

QCoro::Task<bool> Shell::ask(QString text, MessageIcon icon, QString caption) {
    Prompts* prompts = platform().prompts;
    if (prompts == nullptr || closing()) co_return false;
    co_return co_await prompts->askYesNo(std::move(text), icon, std::move(caption));
}

}  // namespace uvv
