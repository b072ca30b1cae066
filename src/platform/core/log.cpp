/*
 * Sends each line to the captures, then to stderr, then to the open log file, all reached through
 * one shared state object. The info, warning and error calls funnel into write, which rotates the
 * file once its byte count has reached the limit. openFile seeds that count from the size already
 * on disk, so the limit holds across runs. A Capture registers itself while it lives, and write
 * appends to its lines directly.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace dd::log {
namespace {

struct LogState {
    std::vector<Capture*> captures;
    std::ofstream file;
    std::string path;
    std::uintmax_t written = 0;             // bytes in the current file
    std::uintmax_t limit = kDefaultFileLimit;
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

// The file has reached its limit: it becomes PATH.1 (replacing the one before) and a fresh
// file starts, so the log never holds more than two limits' worth.
void rotate(LogState& s) {
    // Closed first because some platforms refuse to rename an open file.
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    // After a failed rename the old text is still at path. Append mode puts each write at the
    // current end of the file, so writing restarts at byte 0 once the file is cut to nothing
    // below.
    s.file.open(s.path, ec ? std::ios::app : std::ios::trunc);
    s.written = 0;
    if (ec) {
        std::filesystem::resize_file(s.path, 0, ec);
    }
}

}  // namespace

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(text)});
    if (s.echo && level >= s.echoLevel) {
        std::cerr << prefix(level) << text << '\n';
    }
    if (s.file.is_open()) {
        // Checked before writing, so a line is never split: with a limit of 100 and 95 bytes
        // written, a 20-byte line takes the file to 115 and the next line rotates it.
        if (s.written >= s.limit) rotate(s);
        s.file << prefix(level) << text << '\n';
        s.file.flush();
        s.written += std::char_traits<char>::length(prefix(level)) + text.size() + 1;
    }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

bool openFile(const std::string& path) {
    LogState& s = state();
    if (s.file.is_open()) s.file.close();
    s.path = path;
    s.written = 0;
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    s.written = ec ? 0 : size;
    if (s.file.is_open() && s.written >= s.limit) rotate(s);
    return s.file.is_open();
}

void setFileLimit(std::uintmax_t bytes) { state().limit = bytes > 0 ? bytes : kDefaultFileLimit; }

void setEcho(bool on) { state().echo = on; }
void setEchoLevel(LogLevel level) { state().echoLevel = level; }

Capture::Capture() { state().captures.push_back(this); }
Capture::~Capture() {
    auto& v = state().captures;
    // The list holds raw pointers that write follows, so a capture must leave it before its memory
    // goes.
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
