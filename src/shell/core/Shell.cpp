#include "shell/core/Shell.h"

#include "shell/core/Waits.h"

namespace uvv {

void Shell::RequestStop() {
    state().StopRequested = true;
    emit stop_.raised();
}

void Shell::PauseUnlessStopped(double seconds) {
    if (state().StopRequested) return;
    PauseSeconds(seconds, &stop_, &StopSignal::raised);
}

}  // namespace uvv
