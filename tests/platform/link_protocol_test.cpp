/*
 * Checks the byte format of the link between programs and the choice of the folder its socket
 * lives in. A frame is a four-byte length, high byte first, followed by a body; the encoders build
 * whole frames, FrameReader cuts a byte stream back into bodies, and the decoders take a body
 * without its length. The folder tests run RuntimeDirFrom over a session folder, a temporary
 * folder and a home, in that order of preference, and change owners and modes between calls to see
 * which one is passed over.
 */
#include "platform/link_protocol.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/runtime_dir.h"
#include "support/test_support.h"

namespace vorn::platform::link {
namespace {

// Drops the four length bytes, as the decoders expect.
std::string Body(const std::string& frame) { return frame.substr(4); }

TEST(LinkProtocol, RequestsAndRepliesReadBackAsWritten) {
  // The data holds a line break, a NUL and bytes that are not valid UTF-8. The explicit length 6
  // keeps the literal from ending at the NUL.
  const Request poke{Operation::Poke, "frmMAIN", "txtDDE", std::string("\nA\0B\x82\xa0", 6)};
  const std::string frame = EncodeRequest(poke);
  // The body is the letter P, "frmMAIN" and a NUL, "txtDDE" and a NUL, then 6 bytes of data: 1 + 8
  // + 7 + 6 = 22, or 0x16.
  EXPECT_EQ(frame.substr(0, 4), std::string("\0\0\0\x16", 4));
  EXPECT_EQ(frame.size(), 4 + RequestBodySize(poke));
  const auto back = DecodeRequest(Body(frame));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->op, Operation::Poke);
  EXPECT_EQ(back->topic, "frmMAIN");
  EXPECT_EQ(back->item, "txtDDE");
  EXPECT_EQ(back->data, poke.data);

  // A Request carries no data, so what the caller put there is left out of the frame.
  EXPECT_EQ(Body(EncodeRequest({Operation::Request, "frmMAIN", "txtID", "ignored"})),
            std::string("RfrmMAIN\0txtID\0", 15));
  const auto reply = DecodeReply(Body(EncodeReply({false, "unknown item"})));
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  EXPECT_EQ(reply->data, "unknown item");
}

TEST(LinkProtocol, MalformedBodiesAreRefused) {
  // In order: an empty body, an unknown operation, no NUL at all, an empty topic, an empty item,
  // an item without its closing NUL, and a Request with data after the item.
  for (const std::string& body : {std::string(), std::string("X"), std::string("Pabc"),
                                 std::string("P\0txtDDE\0", 9), std::string("PfrmMAIN\0\0", 10),
                                 std::string("PfrmMAIN\0txtDDE", 15),
                                 std::string("RfrmMAIN\0txtID\0extra", 20)}) {
    EXPECT_FALSE(DecodeRequest(body)) << body;
  }
  EXPECT_FALSE(DecodeReply(""));
  EXPECT_FALSE(DecodeReply("Zx"));
}

TEST(LinkProtocol, FramesAreCollectedAcrossReadsAndOversizeIsRefused) {
  const std::string one = EncodeRequest({Operation::Poke, "t", "i", "first"});
  // P, "t", NUL, "i" and NUL take 5 bytes, so this body is exactly kMaxBody long and must still be
  // accepted.
  const std::string two = EncodeRequest({Operation::Poke, "t", "i", std::string(kMaxBody - 5, 'x')});
  const std::string stream = one + two;
  FrameReader reader;
  std::string body;
  std::vector<std::string> bodies;
  // A byte at a time, then in two halves: the same frames either way.
  for (size_t i = 0; i < one.size(); ++i) {
    reader.Feed(stream.substr(i, 1));
    while (reader.Next(body) == FrameReader::Status::Frame) bodies.push_back(body);
  }
  reader.Feed(stream.substr(one.size()));
  while (reader.Next(body) == FrameReader::Status::Frame) bodies.push_back(body);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(DecodeRequest(bodies[0])->data, "first");
  EXPECT_EQ(bodies[1].size(), kMaxBody);

  FrameReader oversize;
  oversize.Feed(std::string("\0\x01\0\x01", 4));  // 64 KiB and one byte
  // The length alone is enough for the refusal; no byte of the body has been fed.
  EXPECT_EQ(oversize.Next(body), FrameReader::Status::TooLarge);
}

TEST(LinkProtocol, NamesIgnoreAsciiCase) {
  EXPECT_TRUE(SameName("frmMAIN", "FRMmain"));
  EXPECT_FALSE(SameName("frmMAIN", "frmMAIN2"));
}

TEST(RuntimeDir, TheSessionFolderOrAPrivateFolderOfOurOwn) {
  testing::TempDir session;
  chmod(session.path().c_str(), 0700);
  EXPECT_EQ(RuntimeDirFrom(session.path().c_str(), "/tmp", {}).dir, session.path());

  testing::TempDir temp;
  // An empty session path counts as none, so the folder is made below the temporary one, under a
  // name that holds the user's id.
  const RuntimeDirResult made = RuntimeDirFrom("", temp.path(), {});
  ASSERT_TRUE(made.dir) << made.error;
  EXPECT_EQ(*made.dir, temp / ("vornbook-" + std::to_string(getuid())));
  struct stat st {};
  ASSERT_EQ(lstat(made.dir->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(RuntimeDirFrom(nullptr, temp.path(), {}).dir);  // found again

  // A folder found with wider access is refused, not repaired, and with no home given there is no
  // further choice.
  chmod(made.dir->c_str(), 0755);
  EXPECT_FALSE(RuntimeDirFrom(nullptr, temp.path(), {}).dir);

  testing::TempDir other;
  // A link under the expected name is refused even though it leads to a folder the user owns.
  std::filesystem::create_directory_symlink(temp.path(), other / ("vornbook-" + std::to_string(getuid())));
  const RuntimeDirResult linked = RuntimeDirFrom(nullptr, other.path(), {});
  EXPECT_FALSE(linked.dir);
  EXPECT_NE(linked.error.find("not a folder of its own"), std::string::npos);
}

// A session folder that is not the user's own is checked as the fallback is; a fallback
// another user made first leads to a folder in the home.
TEST(RuntimeDir, AFakedOrSquattedFolderIsPassedOver) {
  testing::TempDir temp;
  testing::TempDir home;
  const std::filesystem::path in_home = home / ".cache" / "vornbook-run";
  const std::filesystem::path shared = temp / ("vornbook-" + std::to_string(getuid()));

  testing::TempDir world_writable;  // as XDG_RUNTIME_DIR=/tmp would be
  // The user owns this folder, so it is the mode alone that rules it out.
  chmod(world_writable.path().c_str(), 01777);
  const RuntimeDirResult open = RuntimeDirFrom(world_writable.path().c_str(), temp.path(), home.path());
  EXPECT_EQ(open.dir, shared);

  if (getuid() != 0) GTEST_SKIP() << "another user's folders need root to make";
  testing::TempDir foreign;
  // Here the mode is right and the owner is wrong, so both have to be checked.
  chmod(foreign.path().c_str(), 0700);
  ASSERT_EQ(chown(foreign.path().c_str(), 12345, 12345), 0);
  EXPECT_EQ(RuntimeDirFrom(foreign.path().c_str(), temp.path(), home.path()).dir, shared);

  // The calls above have already made this folder; giving it away imitates another user who was
  // there first.
  ASSERT_EQ(chown(shared.c_str(), 12345, 12345), 0);  // squatted
  const RuntimeDirResult moved = RuntimeDirFrom(nullptr, temp.path(), home.path());
  ASSERT_TRUE(moved.dir) << moved.error;
  EXPECT_EQ(*moved.dir, in_home);
  struct stat st {};
  ASSERT_EQ(lstat(in_home.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ASSERT_EQ(chown(in_home.c_str(), 12345, 12345), 0);
  const RuntimeDirResult none = RuntimeDirFrom(nullptr, temp.path(), home.path());
  EXPECT_FALSE(none.dir);
  // With both choices gone the error gives the reason for each, in the order they were tried.
  EXPECT_EQ(none.error, shared.string() + ": owned by another user; " + in_home.string() +
                            ": owned by another user");
}

TEST(RuntimeDir, OneTagPerProgramFolder) {
  testing::TempDir a;
  testing::TempDir b;
  // Two spellings of one folder must give the same tag, or the same program would be taken for
  // two.
  EXPECT_EQ(ProgramDirTag("x-", a.path()), ProgramDirTag("x-", a.path() / "."));
  EXPECT_NE(ProgramDirTag("x-", a.path()), ProgramDirTag("x-", b.path()));
  // The prefix "x-" is 2 characters long and the part derived from the folder is 16, whatever the
  // length of the path.
  EXPECT_EQ(ProgramDirTag("x-", a.path()).size(), 2u + 16u);
}

}  // namespace
}  // namespace vorn::platform::link
