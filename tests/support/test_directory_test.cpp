#include "support/test_directory.h"

#include <filesystem>

namespace kestrovan::testing_support {
namespace {

namespace fs = std::filesystem;

// The fixture driven by hand, as two runs of one test would drive it.
class DrivenDirectory : public TestDirectory {
 public:
  using TestDirectory::SetUp;
  using TestDirectory::TearDown;
  using TestDirectory::write;
  void TestBody() override {}
};

TEST(TestDirectory, TwoRunsOfOneTestGetFoldersOfTheirOwn) {
  const fs::path start = fs::current_path();
  DrivenDirectory first, second;
  first.SetUp();
  const fs::path first_folder = fs::current_path();
  DrivenDirectory::write("mine", "first");
  second.SetUp();
  const fs::path second_folder = fs::current_path();
  EXPECT_NE(first_folder, second_folder);
  // The second run neither emptied nor removed the first one's folder.
  EXPECT_TRUE(fs::exists(first_folder / "mine"));
  second.TearDown();
  EXPECT_EQ(fs::current_path(), first_folder);
  first.TearDown();
  EXPECT_EQ(fs::current_path(), start);
  EXPECT_FALSE(fs::exists(first_folder));
  EXPECT_FALSE(fs::exists(second_folder));
}

}  // namespace
}  // namespace kestrovan::testing_support
