/*
 * Checks that readFileText and readFileBytes return a file's exact content, respect a byte limit,
 * explain a failure and can read a pipe. Each test works in a scratch folder that the fixture
 * makes before it and removes after it.
 */
#include "engine/core/read_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class ReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("shamble-read-file-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(ReadFile, ReadsEveryByteAsItIs) {
  std::string bytes(200000, '\0');
  // Gives byte values 0 to 250, so zeros and bytes above 127 are covered.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  // Text-mode reading could alter this pair on some platforms.
  bytes[10] = '\r';
  bytes[11] = '\n';
  fs::path file = write("all.bin", bytes);
  std::optional<std::string> text = readFileText(file);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, bytes);
  std::optional<std::vector<std::uint8_t>> read = readFileBytes(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
}

TEST_F(ReadFile, StopsAtTheLimit) {
  fs::path file = write("long.txt", "0123456789");
  EXPECT_EQ(readFileText(file, 4), "0123");
  EXPECT_EQ(readFileText(file, 10), "0123456789");
  EXPECT_EQ(readFileText(file, 99), "0123456789");
  EXPECT_EQ(readFileText(file, 0), "");
  EXPECT_EQ(readFileText(write("empty.txt", "")), "");
}

TEST_F(ReadFile, MissingFileSaysWhy) {
  std::string why;
  EXPECT_FALSE(readFileBytes(dir_ / "none.bin", 100, &why));
  EXPECT_EQ(why, "cannot be read");
  why.clear();
  EXPECT_FALSE(readFileText(dir_, 100, &why)) << "a folder is no file";
  EXPECT_FALSE(why.empty());
}

TEST_F(ReadFile, ReadsAPipeToItsEnd) {
  fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes(150000, 'x');
  // Opening a pipe waits for the other end, so the writer needs its own thread.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
  std::optional<std::string> text = readFileText(fifo);
  // Join before asserting: a failed ASSERT returns at once, and destroying a joinable thread ends
  // the program.
  writer.join();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), bytes.size());
}

}  // namespace
}  // namespace engine::testing
