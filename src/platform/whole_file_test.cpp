/*
 * Tests the size-limited reads on real files, sparse files and pipes: sizes at and around the
 * limit, refusal by size before any byte is read, counting from the current position, streams
 * stopped one byte past the limit, TextLines and read_text_file, and size_limit_text.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/line_reader.h"
#include "support/test_directory.h"

namespace kestrovan::platform {
namespace {

using testing_support::TestDirectory;

class WholeFileTest : public TestDirectory {
 protected:
  // A file of `size` bytes that takes no room on disk (ftruncate).
  static void sparse(const std::string& name, std::uintmax_t size) {
    write(name, "");
    std::filesystem::resize_file(name, size);
  }
};

TEST_F(WholeFileTest, ReadsAFileUpToItsLimitAndRefusesOneByteMore) {
  constexpr std::size_t kLimit = 70000;  // beyond one read's buffer
  struct Row {
    std::size_t size;
    WholeRead read;
  };
  for (const Row& row : {Row{0, WholeRead::kRead}, Row{kLimit - 1, WholeRead::kRead},
                         Row{kLimit, WholeRead::kRead}, Row{kLimit + 1, WholeRead::kTooLarge}}) {
    const std::string bytes(row.size, 'b');
    write("file", bytes);
    // Starts out non-empty so that each row also shows content being replaced: the bytes on
    // success, empty on refusal.
    std::string content = "earlier";
    EXPECT_EQ(read_file_within("file", kLimit, content), row.read) << row.size;
    EXPECT_EQ(content, row.read == WholeRead::kRead ? bytes : "") << row.size;
  }
  std::string content = "earlier";
  // A missing file also leaves content empty, since read_file_within clears it before opening.
  EXPECT_EQ(read_file_within("missing", kLimit, content), WholeRead::kCannotOpen);
  EXPECT_EQ(content, "");
  std::filesystem::create_directory("folder");
  EXPECT_EQ(read_file_within("folder", kLimit, content), WholeRead::kCannotOpen);
}

// A file of gigabytes is refused by its size: not one byte of it is read.
TEST_F(WholeFileTest, RefusesAHugeFileBeforeReadingIt) {
  // Three gibibytes, far beyond the 16 MiB limit used below, but the file is sparse and takes no
  // disk space.
  sparse("huge", std::uintmax_t{3} << 30);
  std::FILE* file = std::fopen("huge", "rb");
  ASSERT_NE(file, nullptr);
  std::string content;
  EXPECT_EQ(read_rest_within(file, 16 * kMebibyte, content), WholeRead::kTooLarge);
  // Position 0 and a small capacity show that the refusal came from the size alone: nothing was
  // read or reserved.
  EXPECT_EQ(std::ftell(file), 0L);
  EXPECT_EQ(content.capacity() < kMebibyte, true);
  std::fclose(file);
}

// What remains of a file counts, from where it stands.
TEST_F(WholeFileTest, CountsTheRestOfAFileFromItsPosition) {
  write("file", "head:" + std::string(100, 'r'));
  std::FILE* file = std::fopen("file", "rb");
  ASSERT_NE(file, nullptr);
  // Skipping the 5-byte head leaves exactly 100 bytes, equal to the limit, so the read succeeds
  // only because the position is counted.
  ASSERT_EQ(std::fseek(file, 5, SEEK_SET), 0);
  std::string content;
  EXPECT_EQ(read_rest_within(file, 100, content), WholeRead::kRead);
  EXPECT_EQ(content, std::string(100, 'r'));
  std::fclose(file);
}

// A stream has no size to look at: it is refused at the first byte beyond
// the limit. (What the pipe holds stays within its buffer: no writer waits.)
TEST_F(WholeFileTest, StopsAStreamAtTheFirstByteBeyondTheLimit) {
  struct Row {
    std::size_t written;
    WholeRead read;
  };
  // Rows around the limit of 10000: 10001 is the smallest refused, and 10000 and below are read
  // whole.
  for (const Row& row : {Row{20000, WholeRead::kTooLarge}, Row{10001, WholeRead::kTooLarge},
                         Row{10000, WholeRead::kRead}, Row{3, WholeRead::kRead}}) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string bytes(row.written, 'p');
    ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Closing the write end lets fread reach the end of the stream once the written bytes are
    // taken.
    close(ends[1]);
    std::FILE* stream = fdopen(ends[0], "rb");
    ASSERT_NE(stream, nullptr);
    std::string content;
    EXPECT_EQ(read_rest_within(stream, 10000, content), row.read) << row.written;
    EXPECT_EQ(content, row.read == WholeRead::kRead ? bytes : "") << row.written;
    std::fclose(stream);
  }
}

TEST_F(WholeFileTest, TextLinesOfAFileBeyondTheLimitAreNone) {
  write("small", "a\nb\n");
  write("large", "a\nb\nc\n");
  for (const char* name : {"small", "large"}) {
    std::FILE* file = std::fopen(name, "rb");
    ASSERT_NE(file, nullptr);
    // TextLines reads the file when it is built, so the file may be closed before next is called.
    // The limit of 4 admits the 4 bytes of small and refuses the 6 of large.
    TextLines lines(file, 4);
    std::fclose(file);
    std::string line;
    const bool large = std::string(name) == "large";
    EXPECT_EQ(lines.too_large(), large) << name;
    EXPECT_EQ(lines.next(80, line), !large) << name;
  }
  std::string text;
  // The 6-byte file is refused at a limit of 5 and read at 6: the limit is inclusive.
  EXPECT_EQ(read_text_file("large", 5, text), WholeRead::kTooLarge);
  EXPECT_EQ(read_text_file("large", 6, text), WholeRead::kRead);
  EXPECT_EQ(text, "a\nb\nc\n");
}

TEST(SizeLimitText, WholeMebibytesOrBytes) {
  EXPECT_EQ(size_limit_text(kMebibyte), "1 MiB");
  EXPECT_EQ(size_limit_text(16 * kMebibyte), "16 MiB");
  EXPECT_EQ(size_limit_text(1000), "1000 bytes");
  EXPECT_EQ(size_limit_text(kMebibyte + 1), "1048577 bytes");
}

}  // namespace
}  // namespace kestrovan::platform
