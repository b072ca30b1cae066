#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace dd::log {
namespace {

// Pieces of one written line: time, level, the words between rich-text tags, the newline.
constexpr std::size_t kMaxPieces = 24;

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
void writeAll(int fd, std::string_view* parts, std::size_t count) {
    iovec pieces[kMaxPieces];
    for (std::size_t i = 0; i < count; ++i) pieces[i] = {const_cast<char*>(parts[i].data()), parts[i].size()};
    ssize_t done;
    do {
        done = ::writev(fd, pieces, static_cast<int>(count));
    } while (done < 0 && errno == EINTR);
    if (done < 0) return;
    // A short write (a nearly full disk): the rest goes piece by piece.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t skip = std::min(static_cast<std::size_t>(done), parts[i].size());
        parts[i].remove_prefix(skip);
        done -= static_cast<ssize_t>(skip);
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view part = parts[i];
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

// "2027-01-04 18:58:25.123 " in local time, into a buffer of the caller's.
std::string_view stamp(char (&buf)[32]) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    const int m = std::snprintf(buf + n, sizeof buf - n, ".%03d ", static_cast<int>(now.tv_nsec / 1000000));
    return {buf, n + static_cast<std::size_t>(std::max(0, m))};
}

}  // namespace

namespace {
// The length of the rich-text tag at the start of rest, or 0 when it starts with none.
std::size_t tagAt(std::string_view rest) {
    for (std::string_view tag : {"</color>", "<b>", "</b>", "<i>", "</i>", "</size>"})
        if (rest.substr(0, tag.size()) == tag) return tag.size();
    if (rest.rfind("<color=", 0) == 0 || rest.rfind("<size=", 0) == 0) {
        const std::size_t close = rest.find('>');
        if (close != std::string_view::npos) return close + 1;
    }
    return 0;
}

// Calls part(words) for each run of text between tags, in order; allocates nothing.
template <class F>
void forEachWords(std::string_view text, F&& part) {
    std::size_t from = 0;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        const std::size_t n = tagAt(text.substr(i));
        if (!n) continue;
        if (i > from) part(text.substr(from, i - from));
        from = i + n;
        i = from - 1;
    }
    if (from < text.size()) part(text.substr(from));
}
}  // namespace

bool hasMarkup(std::string_view text) {
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1))
        if (tagAt(text.substr(i))) return true;
    return false;
}

std::string withoutMarkup(std::string_view text) {
    std::string out;
    forEachWords(text, [&](std::string_view w) { out += w; });
    return out;
}

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(text)});
    const bool echo = s.echo && level >= s.echoLevel;
    if (!echo && s.fd < 0) return;
    // Rich-text colours are for the game's own labels; the terminal and the file get the words.
    std::string_view parts[kMaxPieces];
    std::size_t count = 0;
    char buf[32];
    parts[count++] = s.fd >= 0 ? stamp(buf) : std::string_view();
    parts[count++] = prefix(level);
    std::size_t words = 0;
    bool overflow = false;
    forEachWords(text, [&](std::string_view w) {
        words += w.size();
        if (count < kMaxPieces - 1) parts[count++] = w;
        else overflow = true;
    });
    std::string joined;  // only for a line of more tags than pieces
    if (overflow) {
        joined = withoutMarkup(text);
        count = 2;
        parts[count++] = joined;
        words = joined.size();
    }
    parts[count++] = "\n";
    if (echo) {
        for (std::size_t i = 1; i < count; ++i) std::cerr.write(parts[i].data(), static_cast<std::streamsize>(parts[i].size()));
    }
    if (s.fd >= 0) {
        if (s.written >= s.limit) rotate(s);
        const std::size_t bytes = parts[0].size() + parts[1].size() + words + 1;
        writeAll(s.fd, parts, count);
        s.written += bytes;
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
