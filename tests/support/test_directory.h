// Test fixture: a fresh temporary working directory, left again afterwards.
// Each folder has a name of its own (the test's name and a random part), so
// that test runs side by side on one machine never share or remove each
// other's folders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace kestrovan::testing_support {

class TestDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = unique_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static void write(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }

  // Creates a folder "kestrovan-test-<name>-<random>" in the temporary
  // folder that did not exist before: create_directory tells whether this
  // call made it, so a name another run took is never used.
  static std::filesystem::path unique_folder(const std::string& name) {
    static std::mt19937_64 generator{std::random_device{}()};
    for (;;) {
      std::ostringstream candidate;
      candidate << "kestrovan-test-" << name << "-" << std::hex << generator();
      std::filesystem::path folder = std::filesystem::temp_directory_path() / candidate.str();
      if (std::filesystem::create_directory(folder)) return folder;
    }
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace kestrovan::testing_support
