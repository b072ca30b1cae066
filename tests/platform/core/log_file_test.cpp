// The log file stays bounded: a run that logs past the limit, or a start on a file already past
// it, rotates it to .1 (one earlier file kept) and goes on in a fresh file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

TEST(LogFile, StaysWithinTwoLimitsAndKeepsThePreviousFile) {
    log::setEcho(false);
    std::string tmpl = (fs::temp_directory_path() / "dd_log_file_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path file = fs::path(tmpl) / "dadsday.log";
    log::setFileLimit(4096);

    // A run that logs far past the limit: the files together never pass two limits.
    ASSERT_TRUE(log::openFile(file.string()));
    for (int i = 0; i < 2000; ++i) log::info("football load " + std::to_string(i) + " ......................................");
    log::openFile("");
    ASSERT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_LE(fs::file_size(file), 4096u + 200);
    EXPECT_LE(fs::file_size(file.string() + ".1"), 4096u + 200);
    std::ifstream last(file);
    std::string all((std::istreambuf_iterator<char>(last)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("football load 1999 "), std::string::npos) << "the newest lines are in the current file";

    // A start on a file already past the limit begins a fresh one.
    {
        std::ofstream big(file, std::ios::trunc);
        big << std::string(10000, 'x') << "\n";
    }
    ASSERT_TRUE(log::openFile(file.string()));
    log::info("a new run");
    log::openFile("");
    EXPECT_LT(fs::file_size(file), 100u);
    EXPECT_GE(fs::file_size(file.string() + ".1"), 10000u);

    log::setFileLimit(0);
    fs::remove_all(tmpl);
}

// Each line of the file starts with its local time; rich-text colours reach the file and the
// terminal as plain words, while captures (and so the scenario runner) see the line as written.
TEST(LogFile, LinesAreTimeStampedAndWithoutColourTags) {
    log::setEcho(false);
    std::string tmpl = (fs::temp_directory_path() / "dd_log_stamp_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path file = fs::path(tmpl) / "dadsday.log";
    log::Capture capture;
    ASSERT_TRUE(log::openFile(file.string()));
    log::info("<color=#c3ff44>Place GK Pos = (1, 0, 2)</color>");
    log::warning("a <b>bold</b> <size=20>move</size>, 3 < 4 and <not a tag>");
    log::openFile("");
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // "2027-01-04 18:58:25.123 " then the line.
    ASSERT_GE(first.size(), 24u);
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(first[i]))) << first;
    EXPECT_EQ(first.substr(4, 1) + first.substr(7, 1) + first.substr(10, 1) + first.substr(13, 1) + first.substr(16, 1) + first.substr(19, 1), "-- ::.");
    EXPECT_EQ(first.substr(24), "Place GK Pos = (1, 0, 2)");
    EXPECT_EQ(second.substr(24), "Warning: a bold move, 3 < 4 and <not a tag>");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].text, "<color=#c3ff44>Place GK Pos = (1, 0, 2)</color>");
    EXPECT_EQ(log::withoutMarkup("<color=red>open <color=#fff no end"), "open <color=#fff no end");
    fs::remove_all(tmpl);
}

}  // namespace
}  // namespace dd
