#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace dd::log {
namespace {

struct LogState {
    std::vector<Capture*> captures;
    // A plain descriptor opened close-on-exec, so a program the game starts (the browser for a
    // link) never inherits the log open for writing.
    int fd = -1;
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

// The log is the player's own: readable by its user alone.
int openPrivate(const std::string& path, int extra) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | extra, 0600);
    struct stat st{};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 077)) ::fchmod(fd, st.st_mode & 0700);
    return fd;
}

void closeFile(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

// Writes the pieces of one line in order, without building it in memory (frames that log must
// not allocate).
void writeAll(int fd, std::string_view a, std::string_view b, std::string_view c) {
    iovec pieces[3] = {{const_cast<char*>(a.data()), a.size()},
                       {const_cast<char*>(b.data()), b.size()},
                       {const_cast<char*>(c.data()), c.size()}};
    ssize_t done;
    do {
        done = ::writev(fd, pieces, 3);
    } while (done < 0 && errno == EINTR);
    if (done < 0) return;
    // A short write (a nearly full disk): the rest goes piece by piece.
    for (std::string_view* part : {&a, &b, &c}) {
        const std::size_t skip = std::min(static_cast<std::size_t>(done), part->size());
        part->remove_prefix(skip);
        done -= static_cast<ssize_t>(skip);
    }
    for (std::string_view part : {a, b, c}) {
        while (!part.empty()) {
            const ssize_t n = ::write(fd, part.data(), part.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;  // a full disk: the line is lost, the game goes on
            part.remove_prefix(static_cast<std::size_t>(n));
        }
    }
}

// The file has reached its limit: it becomes PATH.1 (replacing the one before) and a fresh
// file starts, so the log never holds more than two limits' worth.
void rotate(LogState& s) {
    closeFile(s);
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.fd = openPrivate(s.path, O_TRUNC);
    s.written = 0;
}

}  // namespace

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(text)});
    if (s.echo && level >= s.echoLevel) {
        std::cerr << prefix(level) << text << '\n';
    }
    if (s.fd >= 0) {
        if (s.written >= s.limit) rotate(s);
        const std::string_view head = prefix(level);
        writeAll(s.fd, head, text, "\n");
        s.written += head.size() + text.size() + 1;
    }
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

bool openFile(const std::string& path) {
    LogState& s = state();
    closeFile(s);
    s.path = path;
    s.written = 0;
    if (path.empty()) return true;
    s.fd = openPrivate(path, 0);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    s.written = ec ? 0 : size;
    if (s.fd >= 0 && s.written >= s.limit) rotate(s);
    return s.fd >= 0;
}

void setFileLimit(std::uintmax_t bytes) { state().limit = bytes > 0 ? bytes : kDefaultFileLimit; }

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
