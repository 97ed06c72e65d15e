#pragma once

#include "shell/core/SettingsStore.h"

#include <cstdint>

class QWidget;

namespace uvv {

// Fills the page controls of `window` (found by object name) and the five remembered lists from
// the store. Run once at start-up.
void LoadSettings(QWidget* window, SettingsStore& store);

// Writes the page controls, the five lists and the page to reopen to the store (not yet to disk:
// see SettingsStore::flush). Run once at shut-down.
void SaveSettings(QWidget* window, std::int16_t lastButton, SettingsStore& store);

}  // namespace uvv
