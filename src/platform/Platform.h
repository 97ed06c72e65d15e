#pragma once

#include <QString>

namespace uvv {

class Prompts;
class FileDialogs;
class DocumentOpener;
class NameResolver;
class IcmpService;
class ClockSetter;
class SystemFacts;

// Every service that would block, open a modal window or touch the machine, gathered in one
// place so that tests can replace each of them. Non-owning.
struct Platform {
    Prompts* prompts = nullptr;
    FileDialogs* fileDialogs = nullptr;
    DocumentOpener* documents = nullptr;
    NameResolver* resolver = nullptr;
    IcmpService* icmp = nullptr;
    ClockSetter* clock = nullptr;
    SystemFacts* facts = nullptr;
    // The per-user settings store file (INI).
    QString settingsFile;
};

}  // namespace uvv
