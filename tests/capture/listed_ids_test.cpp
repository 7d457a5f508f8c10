// What a threaded read learns of the list: an answer is what was added or nothing, never more,
// whoever asks while the one thread adds.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "capture/listed_ids.h"
#include "ledger/id_index.h"

namespace vorn::capture {
namespace {

using Known = ListedIds::Known;

// As a read adds an ID: with the hash its entry carries.
void Add(ListedIds& listed, std::string_view id, bool with_handle) {
  listed.Add(id, ledger::IdIndex::HashOf(id), with_handle);
}

TEST(ListedIds, AnIdIsListedAndItsHandleOnlyEverComes) {
  ListedIds listed;
  EXPECT_EQ(listed.Find("ID100001"), Known::Nothing);
  Add(listed, "ID100001", false);
  Add(listed, "AB", true);
  EXPECT_EQ(listed.Find("ID100001"), Known::Listed);
  EXPECT_EQ(listed.Find("AB"), Known::ListedWithHandle);
  // Only the bytes of the ID count: neither a shorter nor a longer one is the same.
  EXPECT_EQ(listed.Find("A"), Known::Nothing);
  EXPECT_EQ(listed.Find("ABC"), Known::Nothing);
  EXPECT_EQ(listed.Find("ID10000"), Known::Nothing);
  Add(listed, "ID100001", true);
  EXPECT_EQ(listed.Find("ID100001"), Known::ListedWithHandle);
  Add(listed, "ID100001", false);
  EXPECT_EQ(listed.Find("ID100001"), Known::ListedWithHandle);
}

TEST(ListedIds, AnIdItCannotKeepIsNeverKnown) {
  ListedIds listed;
  // A NUL at either end, within, or among eight bytes.
  const std::string with_nul[] = {std::string("AB\0", 3), std::string("\0AB", 3), std::string("A\0B", 3),
                                  std::string("ID10\0001", 8), std::string("ID10000\0", 8)};
  for (const std::string& id : {std::string(), std::string("ID1000012"), with_nul[0], with_nul[1],
                                with_nul[2], with_nul[3], with_nul[4]}) {
    Add(listed, id, true);
    EXPECT_EQ(listed.Find(id), Known::Nothing) << id.size();
  }
  EXPECT_EQ(listed.Find("AB"), Known::Nothing);
  // Bytes with the high bit set are bytes like any other.
  for (const std::string id : {"\x82\xa0", "ID\xff\x80\x81\x01\x7f"}) {
    Add(listed, id, false);
    EXPECT_EQ(listed.Find(id), Known::Listed) << id;
  }
}

// Half full, it adds no new ID; those it has still take their handles.
TEST(ListedIds, AFullTableKeepsWhatItHas) {
  ListedIds listed(8);
  for (const char* id : {"A1", "A2", "A3", "A4", "A5"}) Add(listed, id, false);
  for (const char* id : {"A1", "A2", "A3", "A4"}) EXPECT_EQ(listed.Find(id), Known::Listed) << id;
  EXPECT_EQ(listed.Find("A5"), Known::Nothing);
  Add(listed, "A2", true);
  EXPECT_EQ(listed.Find("A2"), Known::ListedWithHandle);
}

// While one thread adds IDs, the others see each either not yet or as it was added: an ID added
// without a handle never has one, and one never added is never seen.
TEST(ListedIds, ThoseWhoAskWhileOneAddsAreNeverToldMore) {
  constexpr int kIds = 20000;
  const auto id = [](int k) { return "ID" + std::to_string(k); };
  ListedIds listed;
  std::atomic<bool> done = false;
  std::atomic<int> wrong = 0;
  std::vector<std::thread> askers;
  for (int t = 0; t < 3; ++t) {
    askers.emplace_back([&, t] {
      while (!done.load()) {
        for (int k = t; k < 2 * kIds; k += 7) {
          const Known known = listed.Find(id(k));
          // Odd IDs are added without a handle, IDs from kIds on never.
          if ((k >= kIds && known != Known::Nothing) || (k % 2 == 1 && known == Known::ListedWithHandle)) ++wrong;
        }
      }
    });
  }
  for (int k = 0; k < kIds; ++k) Add(listed, id(k), k % 2 == 0);
  done = true;
  for (std::thread& asker : askers) asker.join();
  EXPECT_EQ(wrong.load(), 0);
  for (int k = 0; k < kIds; ++k) {
    ASSERT_EQ(listed.Find(id(k)), k % 2 == 0 ? Known::ListedWithHandle : Known::Listed) << k;
  }
}

}  // namespace
}  // namespace vorn::capture
