// Log: the game's info / warning / error lines.
// Every line goes to stderr, to an optional log file, and to any captures (tests and the
// scenario runner read the log through a capture). The file's lines start with the local time
// to the millisecond; the terminal and the file get the words of rich-text lines without
// their colour tags, captures the line as it was written. Depends on nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dd {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

/// Writes an info line.
void info(std::string_view text);
/// Writes a warning line.
void warning(std::string_view text);
/// Writes an error line.
void error(std::string_view text);
/// Writes a line at the given level.
void write(LogLevel level, std::string_view text);

/// True when text holds rich-text tags (<color=...>, </color>, <b>, <i>, <size=...>).
bool hasMarkup(std::string_view text);
/// The text without its rich-text tags; other angle brackets stay.
std::string withoutMarkup(std::string_view text);

/// Size at which the log file is rotated (1 MB).
inline constexpr std::uintmax_t kDefaultFileLimit = 1024 * 1024;

/// Appends every later line to the file at path (created if missing); empty path closes it.
/// A file that reaches the limit is renamed to path.1 (replacing the previous one) and a
/// fresh file starts, so the log never grows past about twice the limit.
bool openFile(const std::string& path);
/// Changes the rotation size of the log file (0 restores the default).
void setFileLimit(std::uintmax_t bytes);
/// Turns the echo to stderr on or off (on by default; tests switch it off).
void setEcho(bool on);
/// Echo only lines at or above this level to stderr.
void setEchoLevel(LogLevel level);

/// Every line since the capture started, oldest first; the capture ends when this dies.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    /// True when some captured line contains text.
    bool contains(std::string_view text) const;
    /// Number of captured lines containing text.
    int count(std::string_view text) const;
    /// Number of captured lines at this level.
    int countLevel(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    friend void write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace log
}  // namespace dd
