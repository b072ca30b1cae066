#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace dd::log {
namespace {

struct LogState {
    std::vector<Capture*> captures;
    std::ofstream file;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "Warning: ";
        case LogLevel::Error: return "Error: ";
    }
    return "";
}

}  // namespace

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(text)});
    if (s.echo && level >= s.echoLevel) {
        std::cerr << prefix(level) << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << prefix(level) << text << '\n';
        s.file.flush();
    }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

bool openFile(const std::string& path) {
    LogState& s = state();
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void setEcho(bool on) { state().echo = on; }
void setEchoLevel(LogLevel level) { state().echoLevel = level; }

Capture::Capture() { state().captures.push_back(this); }
Capture::~Capture() {
    auto& v = state().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

int Capture::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

int Capture::countLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace dd::log
