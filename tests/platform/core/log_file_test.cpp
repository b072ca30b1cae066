// The log file stays bounded: a run that logs past the limit, or a start on a file already past
// it, rotates it to .1 (one earlier file kept) and goes on in a fresh file.
#include <gtest/gtest.h>
#include <stdlib.h>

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

}  // namespace
}  // namespace dd
